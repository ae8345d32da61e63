// Gaussian kernels and the structure of Gaussian networks: arrays, copies,
// kernel-list editing and the random initialisers.
#include <ruzoduvuz/gaussnet.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

// Kernels are reached by reference, read-only through a const network.
static_assert(std::is_same_v<decltype(std::declval<GaussNet&>().gauss(0)), Gaussian&>);
static_assert(
    std::is_same_v<decltype(std::declval<const GaussNet&>().gauss(0)), const Gaussian&>);

// Both helpers below and the tests that call srand themselves share this value. That is what lets
// draws() foretell, value by value, what a library call sees.
constexpr unsigned seed = 12345;

// The next n values rand() gives after srand(seed), masked as the library
// draws them.
std::vector<int> draws(int n)
{
    // The generator is left n values on, so a caller has to call srand(seed) again before it runs
    // the code whose draws it wants to compare with this list.
    std::srand(seed);
    std::vector<int> r(n);
    // The mask keeps 0 to 32767, so a division by 32767 reaches both ends of a range.
    for (int& v : r)
        v = std::rand() & 0x7FFF;
    return r;
}

// How many rand() values f consumes, starting from srand(seed).
int draws_consumed(const std::function<void()>& f)
{
    // The sequence is run twice from the same seed. First f takes its values and one more is
    // noted, then the replay looks for the noted value, and its index is the count. If f takes 3
    // values, the noted one is the fourth and the replay meets it at k = 3. f must not call srand
    // itself, and the values before the noted one must differ from it.
    std::srand(seed);
    f();
    // The whole value is kept, without the mask, since cutting it to 15 bits would make a chance
    // match earlier in the replay more likely.
    const int next = std::rand();
    std::srand(seed);
    for (int k = 0; k < 64; ++k)
        if (std::rand() == next)
            return k;
    // Reached when f took 64 values or more. No expected count is negative, so the caller's
    // comparison then fails.
    return -1;
}

TEST(Gaussian, DefaultHasNoArraysAndSingleWidth)
{
    Gaussian g;
    EXPECT_EQ(g.dim, 0u);
    EXPECT_EQ(g.center, nullptr);
    EXPECT_EQ(g.sigma, nullptr);
    EXPECT_TRUE(g.singleSigma);
    // With no arrays there is nothing to fill: the initialisers must neither write through the
    // null pointers nor use up random values, which would shift the draws of whatever comes after.
    EXPECT_EQ(draws_consumed([&] {
                  g.randInit(0, 1, 0, 1);
                  g.randInitSigma(0, 1);
                  g.randInitCenter(0, 1);
              }),
              0);
    EXPECT_EQ(g.center, nullptr);
}

TEST(Gaussian, InitAllocatesOneOrDimWidths)
{
    Gaussian g(3, false);
    EXPECT_EQ(g.dim, 3u);
    EXPECT_FALSE(g.singleSigma);
    ASSERT_NE(g.center, nullptr);
    ASSERT_NE(g.sigma, nullptr);
    // Three centre coordinates and three widths make 6 draws.
    EXPECT_EQ(draws_consumed([&] { g.randInit(0, 1, 0, 1); }), 6);

    // A second init replaces arrays that are already there. The draws now follow the new shape:
    // two coordinates and one shared width make 3.
    g.init(2, true);
    EXPECT_EQ(g.dim, 2u);
    EXPECT_TRUE(g.singleSigma);
    EXPECT_EQ(draws_consumed([&] { g.randInit(0, 1, 0, 1); }), 3);
    EXPECT_EQ(draws_consumed([&] { g.randInitSigma(0, 1); }), 1);
    EXPECT_EQ(draws_consumed([&] { g.randInitCenter(0, 1); }), 2);
}

TEST(Gaussian, ZeroDimensionKeepsArrays)
{
    // A shared width does not depend on the dimension, so dimension 0 still has one to draw (0 +
    // 1), while widths per coordinate come to 0 + 0. This differs from a default kernel, which has
    // no arrays at all.
    Gaussian single(0, true);
    EXPECT_NE(single.center, nullptr);
    EXPECT_EQ(draws_consumed([&] { single.randInit(0, 1, 0, 1); }), 1);
    EXPECT_EQ(draws_consumed([&] { single.randInitCenter(0, 1); }), 0);

    Gaussian perCoordinate(0, false);
    EXPECT_EQ(draws_consumed([&] { perCoordinate.randInit(0, 1, 0, 1); }), 0);
}

TEST(Gaussian, ClearKeepsTheKindOfWidth)
{
    // Built with false because a default kernel has singleSigma true: a clear that went back to
    // the default state would show in the last check.
    Gaussian g(4, false);
    g.clear();
    EXPECT_EQ(g.dim, 0u);
    EXPECT_EQ(g.center, nullptr);
    EXPECT_EQ(g.sigma, nullptr);
    EXPECT_FALSE(g.singleSigma);
}

TEST(Gaussian, RandInitDrawsCentresThenWidthsInOrder)
{
    const std::vector<int> r = draws(4);
    Gaussian g(2, false);
    // draws(4) has moved the generator on, so it is seeded again to make the library meet the same
    // four values.
    std::srand(seed);
    g.randInit(-1, 3, 5, 0.5);
    // Each value is lo + (hi - lo) * r / 32767, here with hi - lo = 3 - (-1) = 4. The comparison
    // is exact, so the expression has to round as the library's does: dividing before multiplying
    // could change the last bit.
    EXPECT_EQ(g.center[0], -1 + 4.0 * r[0] / 32767);
    EXPECT_EQ(g.center[1], -1 + 4.0 * r[1] / 32767);
    // Reversed bounds: the difference is negative, the values lie between.
    EXPECT_EQ(g.sigma[0], 5 + (0.5 - 5) * r[2] / 32767);
    EXPECT_EQ(g.sigma[1], 5 + (0.5 - 5) * r[3] / 32767);
    for (int k = 0; k < 2; ++k) {
        // The extremes of r give the bounds themselves: r = 0 gives 5 and r = 32767 gives 5 - 4.5
        // = 0.5, so both ends are allowed.
        EXPECT_GE(g.sigma[k], 0.5);
        EXPECT_LE(g.sigma[k], 5);
    }
}

TEST(Gaussian, EqualBoundsGiveTheBound)
{
    Gaussian g(3, false);
    // No seed is needed: hi - lo is 0, so whatever is drawn the result is exactly the lower bound.
    g.randInit(0.25, 0.25, 7, 7);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(g.center[k], 0.25);
        EXPECT_EQ(g.sigma[k], 7);
    }
}

TEST(Gaussian, CopiesAreDeep)
{
    Gaussian g(2, false);
    g.center[0] = 1;
    g.center[1] = 2;
    g.sigma[0] = 3;
    g.sigma[1] = 4;

    Gaussian copy(g);
    // The target starts with another dimension and the other kind of width, so the assignment has
    // to replace its arrays and its flag, not just overwrite the values.
    Gaussian assigned(5, true);
    assigned = g;
    for (Gaussian* c : {&copy, &assigned}) {
        EXPECT_EQ(c->dim, 2u);
        EXPECT_FALSE(c->singleSigma);
        EXPECT_NE(c->center, g.center);
        EXPECT_EQ(c->center[1], 2);
        EXPECT_EQ(c->sigma[1], 4);
        // Written through each copy in turn. If either shared its array with g, the check after
        // the loop would find 99 in place of 1.
        c->center[0] = 99;
    }
    EXPECT_EQ(g.center[0], 1);

    // An assignment that freed the target's arrays before reading the source would lose the values
    // here, as both are one object.
    g = g;
    EXPECT_EQ(g.center[0], 1);
    EXPECT_EQ(g.sigma[1], 4);
}

TEST(Gaussian, CopyOfKernelWithoutArraysHasNone)
{
    Gaussian empty;
    // Set against the default, so that the copies show the flag is carried over even when there
    // are no arrays to copy.
    empty.singleSigma = false;
    Gaussian copy(empty);
    // This target owns arrays of dimension 3, which the assignment from an empty kernel must drop,
    // leaving null pointers.
    Gaussian assigned(3, true);
    assigned = empty;
    for (Gaussian* c : {&copy, &assigned}) {
        EXPECT_EQ(c->dim, 0u);
        EXPECT_EQ(c->center, nullptr);
        EXPECT_EQ(c->sigma, nullptr);
        EXPECT_FALSE(c->singleSigma);
    }
}

TEST(GaussNet, NewNetworkIsEmpty)
{
    GaussNet n;
    EXPECT_EQ(n.dim, 0u);
    EXPECT_EQ(n.nGauss(), 0u);
    EXPECT_EQ(n.priv->cycle, 0u);
    EXPECT_EQ(n.initMethod, &GaussNet::randInitAll);
    EXPECT_EQ(n.learnMethod, &GaussNet::learnMulSig);
    // CyclePeriod belongs to the class and not to one network, so a test in the same program that
    // changes it must put 1000 back for this check to hold.
    EXPECT_EQ(GaussNet::CyclePeriod, 1000u);
}

TEST(GaussNet, InitMakesKernelsOfWeightOne)
{
    GaussNet n;
    // A value other than the starting 0, to show that init leaves the cycle counter alone.
    n.priv->cycle = 7;
    // The second round calls init on a network that already has four kernels. They are replaced
    // and not added to, so the count stays 4.
    for (bool single : {false, true}) {
        n.init(3, 4, single);
        EXPECT_EQ(n.dim, 3u);
        ASSERT_EQ(n.nGauss(), 4u);
        ASSERT_EQ(n.priv->weights.size(), 4u);
        for (unsigned i = 0; i < 4; ++i) {
            EXPECT_EQ(n.gauss(i).dim, 3u);
            EXPECT_EQ(n.gauss(i).singleSigma, single);
            EXPECT_EQ(n.weight(i), 1.0);
        }
        EXPECT_EQ(draws_consumed([&] { n.gauss(0).randInitSigma(0, 1); }), single ? 1 : 3);
    }
    EXPECT_EQ(n.priv->cycle, 7u);

    // The dimension is set even when no kernel is made to carry it.
    n.init(5, 0, true);
    EXPECT_EQ(n.dim, 5u);
    EXPECT_EQ(n.nGauss(), 0u);
}

TEST(GaussNet, ClearEmptiesAndForgetsTheDimension)
{
    GaussNet n;
    n.init(2, 3, true);
    // The counter and the method slot get values a new network does not have, so the checks below
    // can tell "kept by clear" from "reset to the default".
    n.priv->cycle = 9;
    n.learnMethod = &GaussNet::learnCycle;
    n.clear();
    EXPECT_EQ(n.nGauss(), 0u);
    EXPECT_TRUE(n.priv->weights.empty());
    EXPECT_EQ(n.dim, 0u);
    EXPECT_EQ(n.priv->cycle, 9u);
    EXPECT_EQ(n.learnMethod, &GaussNet::learnCycle);

    // Kernels added after a clear have dimension 0.
    EXPECT_EQ(n.addGaussian()->dim, 0u);
}

TEST(GaussNet, AddGaussianFollowsKernelZero)
{
    GaussNet n;
    // With no kernel to follow, the new one takes the network's dimension and a single width.
    n.dim = 2;
    Gaussian* first = n.addGaussian();
    EXPECT_TRUE(first->singleSigma);
    EXPECT_EQ(first->dim, 2u);
    EXPECT_EQ(&n.gauss(0), first);

    n.init(2, 2, false);
    // Kernel 1 now differs from kernel 0 in its kind of width. The added kernel comes out with one
    // width per coordinate, which shows that it follows the first and not the last.
    n.gauss(1).init(2, true);
    Gaussian* added = n.addGaussian();
    EXPECT_FALSE(added->singleSigma);
    EXPECT_EQ(n.nGauss(), 3u);
    EXPECT_EQ(&n.gauss(2), added);
    EXPECT_EQ(n.weight(2), 1.0);
}

TEST(GaussNet, RemoveGaussianMovesLaterKernelsDown)
{
    GaussNet n;
    n.init(1, 3, true);
    // Centres 10, 11, 12 and weights 20, 21, 22 mark each kernel, so a weight that came apart from
    // its kernel on removal would show.
    for (unsigned i = 0; i < 3; ++i) {
        n.gauss(i).center[0] = 10.0 + i;
        n.setWeight(i, 20.0 + i);
    }
    Gaussian* second = &n.gauss(1);

    // An index equal to the count is one past the end, and the call changes nothing.
    n.removeGaussian(3);
    EXPECT_EQ(n.nGauss(), 3u);

    n.removeGaussian(0);
    ASSERT_EQ(n.nGauss(), 2u);
    ASSERT_EQ(n.priv->weights.size(), 2u);
    // The kernel keeps its address while its index drops from 1 to 0, so a pointer to a kernel
    // that stays remains valid after another is removed.
    EXPECT_EQ(&n.gauss(0), second);
    EXPECT_EQ(n.gauss(0).center[0], 11);
    EXPECT_EQ(n.gauss(1).center[0], 12);
    EXPECT_EQ(n.weight(0), 21);
    EXPECT_EQ(n.weight(1), 22);
}

// The cycle and both method slots differ from those of a new network, so a copy that left one at
// its default would be noticed. Kernel 1 ends up with centre (1, 2), widths (1, 3) and weight 1.5,
// the numbers the copy tests look for.
GaussNet sample_network()
{
    GaussNet n;
    n.init(2, 2, false);
    for (unsigned i = 0; i < 2; ++i) {
        n.gauss(i).center[0] = i;
        n.gauss(i).center[1] = 2.0 * i;
        n.gauss(i).sigma[0] = 1;
        n.gauss(i).sigma[1] = 3;
        n.setWeight(i, 0.5 + i);
    }
    n.priv->cycle = 42;
    n.initMethod = &GaussNet::randInitSigma;
    n.learnMethod = &GaussNet::learnAll;
    return n;
}

// Only coordinate 1 of each centre and width is compared, so both networks need dimension 2 or
// more and one width per coordinate.
void expect_same_contents(const GaussNet& a, const GaussNet& b)
{
    EXPECT_EQ(a.dim, b.dim);
    EXPECT_EQ(a.initMethod, b.initMethod);
    EXPECT_EQ(a.learnMethod, b.learnMethod);
    EXPECT_EQ(a.priv->cycle, b.priv->cycle);
    // This must come before the loop, which indexes b by a's count. A failed ASSERT leaves only
    // this function, and the calling test goes on.
    ASSERT_EQ(a.nGauss(), b.nGauss());
    for (unsigned i = 0; i < a.nGauss(); ++i) {
        EXPECT_NE(&a.gauss(i), &b.gauss(i));
        EXPECT_EQ(a.gauss(i).center[1], b.gauss(i).center[1]);
        EXPECT_EQ(a.gauss(i).sigma[1], b.gauss(i).sigma[1]);
        EXPECT_EQ(a.weight(i), b.weight(i));
    }
}

TEST(GaussNet, CopiesAreDeep)
{
    const GaussNet source = sample_network();
    GaussNet copy(source);
    expect_same_contents(copy, source);

    GaussNet assigned;
    // Five kernels of dimension 4 have to give way to two of dimension 2.
    assigned.init(4, 5, true);
    assigned = source;
    expect_same_contents(assigned, source);

    copy.gauss(1).center[0] = -7;
    assigned.gauss(1).center[0] = -8;
    EXPECT_EQ(source.gauss(1).center[0], 1);

    // The inner record can also be copied by itself, and it too makes kernels of its own instead
    // of sharing pointers with the source.
    GaussNet::Private record(*source.priv);
    EXPECT_EQ(record.cycle, 42u);
    ASSERT_EQ(record.gaussians.size(), 2u);
    EXPECT_NE(record.gaussians[0], source.priv->gaussians[0]);
    EXPECT_EQ(record.weights[1], 1.5);
}

TEST(GaussNet, SelfAssignmentChangesNothing)
{
    GaussNet n = sample_network();
    Gaussian* first = &n.gauss(0);
    GaussNet& same = n;
    // Assignment clears its target, which here is also the source, so without a check for the same
    // object the kernels would be gone before they were copied. The unchanged address of kernel 0
    // shows that nothing was rebuilt.
    n = same;
    *n.priv = *same.priv;
    ASSERT_EQ(n.nGauss(), 2u);
    EXPECT_EQ(&n.gauss(0), first);
    EXPECT_EQ(n.gauss(1).sigma[1], 3);
    EXPECT_EQ(n.priv->cycle, 42u);
}

// A subclass's clear() is the one that init and assignment call.
class CountingNet : public GaussNet {
public:
    int clears = 0;
    void clear() override
    {
        ++clears;
        GaussNet::clear();
    }
};

TEST(GaussNet, InitAndAssignmentCallTheVirtualClear)
{
    CountingNet n;
    n.init(1, 2, true);
    EXPECT_EQ(n.clears, 1);
    // The cast selects GaussNet's assignment operator, since CountingNet's own takes a CountingNet
    // and would copy the clears counter as well. The call to clear() still reaches the override,
    // so the count goes from 1 to 2.
    static_cast<GaussNet&>(n) = GaussNet();
    EXPECT_EQ(n.clears, 2);
    EXPECT_EQ(n.nGauss(), 0u);
}

TEST(GaussNet, RandInitAllDrawsKernelByKernel)
{
    GaussNet n;
    n.init(2, 2, true);
    n.priv->cycle = 5;
    // With one shared width a kernel takes 2 + 1 + 1 = 4 draws, so two kernels take 8.
    const std::vector<int> r = draws(8);
    std::srand(seed);
    (n.*n.initMethod)(2, 0.5, 1.5, 0.1);
    for (unsigned i = 0; i < 2; ++i) {
        // Kernel 0 reads draws 0 to 3 and kernel 1 draws 4 to 7: two centre coordinates, the
        // width, then the weight.
        const int* ri = &r[4 * i];
        EXPECT_EQ(n.gauss(i).center[0], -2 + 4.0 * ri[0] / 32767);
        EXPECT_EQ(n.gauss(i).center[1], -2 + 4.0 * ri[1] / 32767);
        EXPECT_EQ(n.gauss(i).sigma[0], 0.5 + 1.0 * ri[2] / 32767);
        // The last argument is a half range: a draw of 0 gives -0.1 and one of 32767 gives 0.1.
        EXPECT_EQ(n.weight(i), 0.1 * ri[3] * 2 / 32767 - 0.1);
    }
    EXPECT_EQ(n.priv->cycle, 0u);
}

// The exact sequence of draws of every initialiser on kernels with one width
// per coordinate: kernel by kernel, and within a kernel centre coordinates,
// widths, weight. Letters: c centre, s width, w weight.
TEST(GaussNet, InitialisersConsumeDrawsInKernelOrder)
{
    // perKernel spells the draws of one kernel in order, so its length is also the expected count
    // per kernel. The centre bounds matter only where the string has a c.
    struct Case {
        GaussNet::InitMethod method;
        const char* perKernel;
        double centreLo, centreHi;
    };
    const Case cases[] = {
        {&GaussNet::randInitAll, "ccssw", -2, 2},
        {&GaussNet::randInitWeights, "w", 0, 0},
        {&GaussNet::randInitCenters, "cc", 0.5, 1.5},
        {&GaussNet::randInitSigma, "ss", 0, 0},
        {&GaussNet::randInitWtSig, "ssw", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.perKernel);
        GaussNet n;
        n.init(2, 2, false);
        // Ten draws cover the longest case, five letters for each of two kernels.
        const std::vector<int> r = draws(10);
        // draws_consumed seeds the generator before the call, so besides being counted, the
        // initialiser leaves the network filled from exactly the values in r.
        EXPECT_EQ(draws_consumed([&] { (n.*c.method)(2, 0.5, 1.5, 0.1); }),
                  2 * static_cast<int>(std::strlen(c.perKernel)));
        // This index runs on across kernels, whereas the coordinate counters start again at 0 for
        // each one.
        std::size_t next = 0;
        for (unsigned i = 0; i < 2; ++i) {
            unsigned centre = 0, width = 0;
            for (const char* p = c.perKernel; *p; ++p) {
                const int d = r[next++];
                if (*p == 'c')
                    EXPECT_EQ(n.gauss(i).center[centre++],
                              c.centreLo + (c.centreHi - c.centreLo) * d / 32767);
                else if (*p == 's')
                    EXPECT_EQ(n.gauss(i).sigma[width++], 0.5 + 1.0 * d / 32767);
                else
                    EXPECT_EQ(n.weight(i), 0.1 * d * 2 / 32767 - 0.1);
            }
        }
    }
}

// Which argument each network initialiser reads, checked by value ranges
// over many draws: the first argument bounds centres in randInitAll only.
TEST(GaussNet, InitialisersReadTheirArguments)
{
    struct Case {
        GaussNet::InitMethod method;
        bool centres, widths, weights;
        double centreLo, centreHi;
    };
    const Case cases[] = {
        {&GaussNet::randInitAll, true, true, true, -2, 2},
        {&GaussNet::randInitWeights, false, false, true, 0, 0},
        {&GaussNet::randInitCenters, true, false, false, 0.5, 1.5},
        {&GaussNet::randInitSigma, false, true, false, 0, 0},
        {&GaussNet::randInitWtSig, false, true, true, 0, 0},
    };
    // Outside every range used below, so an entry still at this value was not written.
    const double unset = -100;
    std::srand(seed);
    for (const Case& c : cases) {
        GaussNet n;
        n.init(3, 50, false);
        n.priv->cycle = 3;
        for (unsigned i = 0; i < n.nGauss(); ++i) {
            for (unsigned k = 0; k < 3; ++k)
                n.gauss(i).center[k] = n.gauss(i).sigma[k] = unset;
            n.setWeight(i, unset);
        }
        (n.*c.method)(2, 0.5, 1.5, 0.1);
        // Every initialiser restarts the cycle, even one that sets nothing but weights.
        EXPECT_EQ(n.priv->cycle, 0u);
        for (unsigned i = 0; i < n.nGauss(); ++i) {
            for (unsigned k = 0; k < 3; ++k) {
                const double centre = n.gauss(i).center[k];
                const double width = n.gauss(i).sigma[k];
                if (c.centres) {
                    EXPECT_GE(centre, c.centreLo);
                    EXPECT_LE(centre, c.centreHi);
                } else {
                    EXPECT_EQ(centre, unset);
                }
                if (c.widths) {
                    EXPECT_GE(width, 0.5);
                    EXPECT_LE(width, 1.5);
                } else {
                    EXPECT_EQ(width, unset);
                }
            }
            if (c.weights) {
                EXPECT_GE(n.weight(i), -0.1);
                EXPECT_LE(n.weight(i), 0.1);
            } else {
                EXPECT_EQ(n.weight(i), unset);
            }
        }
    }
}

TEST(GaussNet, InitialisersOfAnEmptyNetworkOnlyResetTheCycle)
{
    for (GaussNet::InitMethod method :
         {&GaussNet::randInitAll, &GaussNet::randInitWeights, &GaussNet::randInitCenters,
          &GaussNet::randInitSigma, &GaussNet::randInitWtSig}) {
        GaussNet n;
        n.priv->cycle = 11;
        // With no kernels the loops have nothing to fill, so no random value is taken, yet the
        // counter still goes from 11 to 0.
        EXPECT_EQ(draws_consumed([&] { (n.*method)(1, 2, 3, 4); }), 0);
        EXPECT_EQ(n.priv->cycle, 0u);
    }
}

TEST(GaussNet, ZeroHalfRangeGivesZeroWeights)
{
    GaussNet n;
    n.init(1, 3, true);
    // Whatever r is, 0 * r * 2 / 32767 - 0 is 0, so no seed is needed.
    n.randInitWeights(0, 0, 0, 0);
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_EQ(n.weight(i), 0);
}

}  // namespace
