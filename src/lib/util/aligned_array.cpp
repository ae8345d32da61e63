#include "util/aligned_array.h"

#include <cstdint>
#include <new>

namespace ruzoduvuz {

// The block from operator new is array_alignment + one pointer longer than
// asked: the array starts at the first boundary after room for a pointer,
// and that pointer, just before the array, is the block's own address.
void* allocate_aligned(std::size_t bytes)
{
    constexpr std::size_t extra = array_alignment + sizeof(void*);
    if (bytes > static_cast<std::size_t>(-1) - extra)
        throw std::bad_alloc();
    void* const block = ::operator new(bytes + extra);
    const std::uintptr_t after = reinterpret_cast<std::uintptr_t>(block) + sizeof(void*);
    const std::uintptr_t start = (after + array_alignment - 1) & ~std::uintptr_t(array_alignment - 1);
    void** const array = reinterpret_cast<void**>(start);
    array[-1] = block;
    return array;
}

namespace detail {

void aligned_release::operator()(void* array) const noexcept
{
    if (array)
        ::operator delete(static_cast<void**>(array)[-1]);
}

}  // namespace detail

}  // namespace ruzoduvuz
