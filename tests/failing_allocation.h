// Allocation failures on demand, for the test program that replaces the
// global operator new: the n-th allocation after fail_allocation(n) throws
// std::bad_alloc, and every other allocation goes to malloc.
#ifndef RUZODUVUZ_TESTS_FAILING_ALLOCATION_H
#define RUZODUVUZ_TESTS_FAILING_ALLOCATION_H

#include "message_capture.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

/// Makes the n-th allocation from now on throw std::bad_alloc (only that
/// one); n = 0 makes none fail.
void fail_allocation(long n);
/// Whether the allocation chosen by the last fail_allocation(n) has failed.
bool allocation_failed();

/// Runs op on a fresh object from make, its n-th allocation failing, for
/// n = 1, 2, ... until op runs through without a failure, and hands the
/// object to check after each run, allocations working again. Messages go
/// to a capture. Returns, for each run, whether std::bad_alloc reached the
/// caller (a failure inside a stream's own output is kept by the stream).
template <class Object>
std::vector<bool> sweep(const std::function<Object()>& make,
                        const std::function<void(Object&)>& op,
                        const std::function<void(const Object&)>& check)
{
    constexpr long most = 100000;  // far beyond any operation here
    std::vector<bool> reached;
    for (long n = 1; n < most; ++n) {
        message_capture messages;
        Object object = make();
        bool threw = false;
        fail_allocation(n);
        try {
            op(object);
        } catch (const std::bad_alloc&) {
            threw = true;
        }
        const bool failed = allocation_failed();
        fail_allocation(0);
        reached.push_back(threw);
        {
            SCOPED_TRACE("allocation " + std::to_string(n) + " failed");
            check(object);
        }
        if (!failed)
            return reached;
    }
    ADD_FAILURE() << "the operation never ran through";
    return reached;
}

#endif
