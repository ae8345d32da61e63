// A thread's working array: kept from one call to the next, one for each
// thread, grown when more is asked for, placed anew when the arrays' offset
// changes, and made for the call alone above the size kept.
#include "util/thread_array.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

namespace {

using ruzoduvuz::aligned_array;
using ruzoduvuz::thread_array;

std::uintptr_t past_boundary(const void* p)
{
    return reinterpret_cast<std::uintptr_t>(p) % ruzoduvuz::array_alignment;
}

TEST(ThreadArrays, KeptByEachThreadAndGrownWhenMoreIsAskedFor)
{
    aligned_array<double> own;
    double* const first = thread_array<double>(100, own);
    EXPECT_EQ(own, nullptr);
    EXPECT_EQ(past_boundary(first), 0u);
    first[99] = 7;
    EXPECT_EQ(thread_array<double>(50, own), first);
    EXPECT_EQ(first[99], 7);
    double* const grown = thread_array<double>(5000, own);
    grown[4999] = 1;
    EXPECT_EQ(thread_array<double>(5000, own), grown);
    double* elsewhere = nullptr;
    std::thread([&elsewhere] {
        aligned_array<double> its_own;
        elsewhere = thread_array<double>(5000, its_own);
        elsewhere[4999] = 2;
    }).join();
    EXPECT_NE(elsewhere, grown);
    EXPECT_EQ(grown[4999], 1);
}

TEST(ThreadArrays, PlacedAnewWhenTheOffsetChanges)
{
    aligned_array<double> own;
    EXPECT_EQ(past_boundary(thread_array<double>(64, own)), 0u);
    ruzoduvuz::set_array_offset(16);
    EXPECT_EQ(past_boundary(thread_array<double>(64, own)), 16u);
    ruzoduvuz::set_array_offset(0);
    EXPECT_EQ(past_boundary(thread_array<double>(64, own)), 0u);
}

TEST(ThreadArrays, LargerThanKeptIsTheCallsOwnAndLeavesTheKeptOne)
{
    aligned_array<double> none;
    double* const kept = thread_array<double>(10, none);
    const std::size_t large = ruzoduvuz::kept_array_bytes / sizeof(double) + 1;
    aligned_array<double> own;
    double* const made = thread_array<double>(large, own);
    EXPECT_EQ(made, own.get());
    EXPECT_EQ(past_boundary(made), 0u);
    made[large - 1] = 1;
    EXPECT_EQ(thread_array<double>(10, none), kept);
    EXPECT_EQ(none, nullptr);
}

}  // namespace
