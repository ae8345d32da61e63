// Working memory that a thread keeps from one call to the next, so that
// calls that follow one another (a whole-base evaluation after every
// training cycle, say) neither allocate nor read cache lines that another
// core wrote last.
#ifndef RUZODUVUZ_UTIL_THREAD_ARRAY_H
#define RUZODUVUZ_UTIL_THREAD_ARRAY_H

#include "util/aligned_array.h"

#include <cstddef>

namespace ruzoduvuz {

// Arrays up to this size are kept by the thread; larger ones, whose work
// outweighs their making, are made for the call alone.
constexpr std::size_t kept_array_bytes = 256 * 1024;

// n values of working memory for the calling thread, aligned as
// make_aligned_array places them (the offset included), holding whatever
// the thread left there last: the array the thread keeps, grown as needed,
// or one made into `own` when n values are more than kept_array_bytes.
// std::bad_alloc when the memory cannot be had.
template <class T>
T* thread_array(std::size_t n, aligned_array<T>& own)
{
    struct kept_array {
        aligned_array<T> values;
        std::size_t size = 0;
        std::size_t offset = 0;
    };
    thread_local kept_array kept;
    if (n > kept_array_bytes / sizeof(T)) {
        own = make_aligned_array<T>(n);
        return own.get();
    }
    const std::size_t offset = array_offset();
    if (kept.size < n || kept.offset != offset) {
        kept.values.reset();
        kept.size = 0;
        kept.values = make_aligned_array<T>(n);
        kept.size = n;
        kept.offset = offset;
    }
    return kept.values.get();
}

}  // namespace ruzoduvuz

#endif
