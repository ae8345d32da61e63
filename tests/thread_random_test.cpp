// Thread random: the library's draws on the calling thread's generator, the
// caller's rand() untouched, and ran1 and GaussRand kept per thread.
#include <ruzoduvuz/random.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

namespace {

unsigned seed_one()
{
    return 1;
}

// Thread random on and the seed source fixed to 1 for the test's life.
struct thread_random_scope {
    thread_random_scope()
    {
        set_thread_random(true);
        set_seed_source(seed_one);
    }
    ~thread_random_scope()
    {
        set_thread_random(false);
        set_seed_source(nullptr);
    }
    thread_random_scope(const thread_random_scope&) = delete;
    thread_random_scope& operator=(const thread_random_scope&) = delete;
};

std::vector<int> order_of(int n)
{
    std::vector<int> order(static_cast<std::size_t>(n));
    randOrder(order.data(), n);
    return order;
}

// Runs f in a thread of its own and returns what it gave.
template <class F>
auto in_new_thread(F f)
{
    decltype(f()) result;
    std::thread t([&] { result = f(); });
    t.join();
    return result;
}

// ran1's first values when its seed is the first rand() after srand(1) on
// glibc, worked out by exact integer arithmetic.
const std::vector<double> ran1_after_seed_one = {0.508657564180278,  0.9931451622364788,
                                                 0.9610585802984697, 0.5115590763797793,
                                                 0.6797545001282145, 0.933092800869184};

std::vector<double> first_ran1_values()
{
    std::vector<double> values;
    for (std::size_t i = 0; i < ran1_after_seed_one.size(); ++i)
        values.push_back(ran1());
    return values;
}

bool glibc_rand()
{
    std::srand(1);
    return std::rand() == 1804289383;
}

TEST(ThreadRandom, OrdersMatchTheCLibrarysAfterTheSameSeed)
{
    for (unsigned seed : {1u, 7u, 4000000000u}) {
        std::srand(seed);
        const std::vector<int> from_c_library = order_of(40);
        thread_random_scope on;
        thread_srand(seed);
        EXPECT_EQ(order_of(40), from_c_library) << "seed " << seed;
    }
}

TEST(ThreadRandom, LeavesTheCallersRandAlone)
{
    std::srand(5);
    const int first = std::rand();
    const int second = std::rand();
    std::srand(5);
    EXPECT_EQ(std::rand(), first);
    thread_random_scope on;
    thread_srand(9);
    order_of(100);
    ran1();
    EXPECT_EQ(std::rand(), second);
}

TEST(ThreadRandom, EachThreadStartsRan1Afresh)
{
    if (!glibc_rand())
        GTEST_SKIP() << "values worked out for glibc's rand()";
    thread_random_scope on;
    EXPECT_EQ(in_new_thread(first_ran1_values), ran1_after_seed_one);
    EXPECT_EQ(in_new_thread(first_ran1_values), ran1_after_seed_one);
    // Two at once, each with its own table.
    std::vector<double> a;
    std::vector<double> b;
    std::thread ta([&] { a = first_ran1_values(); });
    std::thread tb([&] { b = first_ran1_values(); });
    ta.join();
    tb.join();
    EXPECT_EQ(a, ran1_after_seed_one);
    EXPECT_EQ(b, ran1_after_seed_one);
}

TEST(ThreadRandom, GaussRandKeepsItsSavedDeviatePerThread)
{
    thread_random_scope on;
    // A deviate saved in one thread is not what another thread draws: each
    // fresh thread computes its own first pair.
    const double first = in_new_thread([] { return GaussRand(0.0, 1.0); });
    GaussRand(0.0, 1.0);  // saves the pair's second deviate in this thread
    EXPECT_EQ(in_new_thread([] { return GaussRand(0.0, 1.0); }), first);
    EXPECT_NE(GaussRand(0.0, 1.0), first);  // this thread's saved one
}

}  // namespace
