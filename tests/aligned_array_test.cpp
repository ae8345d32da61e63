// Arrays the inner loops read start on a 64-byte boundary however they were
// made: link element arrays made, copied, grown and shrunk, the kernels'
// centres and widths; the bench's offset moves them, and only by what it
// may.
#include <ruzoduvuz/gaussian.h>
#include <ruzoduvuz/link.h>
#include <ruzoduvuz/net.h>

#include "util/aligned_array.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

std::uintptr_t past_boundary(const void* p)
{
    return reinterpret_cast<std::uintptr_t>(p) % ruzoduvuz::array_alignment;
}

TEST(AlignedArrays, ListsAndKernelsStartOnABoundary)
{
    int sizes[] = {3, 5, 2};
    net<double, double> n("aligned", 3, sizes);
    const net<double, double> copy(n);
    n.l()[0].add(1, 0.5);  // grown
    n.l()[1].del(2);        // shrunk
    for (const net<double, double>* each : {static_cast<const net<double, double>*>(&n), &copy})
        for (int i = 0; i < each->nac(); ++i)
            EXPECT_EQ(past_boundary(each->l()[i].le()), 0u) << i;
    neur_link<double> list(0, 7);
    const neur_link<double> assigned = list;
    EXPECT_EQ(past_boundary(list.le()), 0u);
    EXPECT_EQ(past_boundary(assigned.le()), 0u);
    for (const bool single : {true, false}) {
        const Gaussian g(3, single);
        const Gaussian empty(0, single);
        for (const Gaussian* k : {&g, &empty}) {
            ASSERT_NE(k->center, nullptr);
            EXPECT_EQ(past_boundary(k->center), 0u);
            EXPECT_EQ(past_boundary(k->sigma), 0u);
        }
    }
}

TEST(AlignedArrays, AnOffsetMovesLaterArraysOnly)
{
    const auto made = ruzoduvuz::make_aligned_array<double>(5);
    const struct {
        std::size_t asked, got;
    } cases[] = {{16, 16}, {56, 56}, {8, 8}, {12, 0}, {64, 0}, {200, 0}, {0, 0}};
    for (const auto& c : cases) {
        ruzoduvuz::set_array_offset(c.asked);
        const auto later = ruzoduvuz::make_aligned_array<double>(5);
        const neur_link<double> list(0, 3);
        EXPECT_EQ(past_boundary(later.get()), c.got) << c.asked;
        EXPECT_EQ(past_boundary(list.le()), c.got) << c.asked;
        EXPECT_EQ(later[4], 0.0);
    }
    ruzoduvuz::set_array_offset(0);
    EXPECT_EQ(past_boundary(made.get()), 0u);
    EXPECT_EQ(ruzoduvuz::make_aligned_array<double>(0), nullptr);
}

}  // namespace
