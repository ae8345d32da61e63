// Tables the library only reads may be const: layer sizes, link origins,
// the tables of net::init and the vectors of a new pattern.
#include <ruzoduvuz/link.h>
#include <ruzoduvuz/mlp.h>
#include <ruzoduvuz/net.h>
#include <ruzoduvuz/pat.h>

#include <gtest/gtest.h>

namespace {

const int sizes[] = {2, 3, 1};

TEST(ConstTables, LayerSizes)
{
    net<double, double> n("n", 3, sizes);
    EXPECT_EQ(n.nu(), 6);
    n.pmc("m", 2, sizes + 1);
    EXPECT_EQ(n.nu(), 4);

    mlp<double, double> m("m", 3, sizes);
    EXPECT_EQ(m.nu(), 6);
    m.init("m", 2, sizes);
    EXPECT_EQ(m.nc(), 2);
    EXPECT_EQ(m.couch()[1], 3);
}

TEST(ConstTables, LinkOriginsAndInitTables)
{
    const int origins[] = {0, 1};
    const neur_link<double> list(2, 2, origins);
    EXPECT_EQ(list.le()[1].org(), 1);

    const int targets[] = {2};
    const int counts[] = {2};
    const int* const org[] = {origins};
    net<double, double> n("n", 3, 2, 1, 2, 1, 2, targets, counts, org);
    EXPECT_EQ(n.l()[0].ta(), 2);
    EXPECT_EQ(n.l()[0].le()[1].org(), 1);
}

TEST(ConstTables, PatternVectors)
{
    pat<double> p("p", 0, 2, 1);
    const double in[] = {0.5, -1};
    const double out[] = {2};
    p.add(in, out);
    EXPECT_EQ(p.vi()[0][1], -1);
    EXPECT_EQ(p.vo()[0][0], 2);
}

}  // namespace
