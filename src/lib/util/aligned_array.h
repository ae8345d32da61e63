// Arrays that the inner loops read, each starting on a 64-byte boundary (a
// cache line, and the width of the widest vector loads) whatever the
// allocator gives: the same loop over the same array then runs at the same
// speed in every process. The memory comes from the replaceable global
// operator new, like any other array of the library.
#ifndef RUZODUVUZ_UTIL_ALIGNED_ARRAY_H
#define RUZODUVUZ_UTIL_ALIGNED_ARRAY_H

#include <ruzoduvuz/link.h>

#include <cstddef>
#include <memory>
#include <type_traits>

namespace ruzoduvuz {

constexpr std::size_t array_alignment = 64;

// bytes of memory starting on an array_alignment boundary (plus the offset
// below), released by detail::aligned_release; std::bad_alloc when it
// cannot be had.
void* allocate_aligned(std::size_t bytes);

// Places the arrays made from now on `bytes` past the boundary (a multiple
// of 8 below array_alignment; others count as 0), 0 by default: the bench's
// control rows measure with it what the alignment is worth.
void set_array_offset(std::size_t bytes);
// The offset arrays are placed at now.
std::size_t array_offset();

template <class E>
using aligned_array = std::unique_ptr<E[], detail::aligned_release>;

// n value-made entries (0 for numbers, default-made objects otherwise),
// aligned; no array (null) when n is 0.
template <class E>
aligned_array<E> make_aligned_array(std::size_t n)
{
    static_assert(std::is_trivially_destructible_v<E>, "released without destructors");
    if (n == 0)
        return nullptr;
    if (n > static_cast<std::size_t>(-1) / 2 / sizeof(E))
        throw std::bad_array_new_length();
    aligned_array<E> array(static_cast<E*>(allocate_aligned(n * sizeof(E))));
    std::uninitialized_value_construct_n(array.get(), n);
    return array;
}

}  // namespace ruzoduvuz

#endif
