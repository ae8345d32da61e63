#include "util/aligned_array.h"

#include <atomic>
#include <cstdint>
#include <new>

namespace ruzoduvuz {

namespace {

std::atomic<std::size_t> offset_now{0};

}  // namespace

// The block from operator new is an alignment, one pointer and the offset
// longer than asked: the array starts at the first boundary after room for a
// pointer, plus the offset, and that pointer, just before the array, is the
// block's own address.
void* allocate_aligned(std::size_t bytes)
{
    const std::size_t offset = offset_now.load(std::memory_order_relaxed);
    const std::size_t extra = array_alignment + sizeof(void*) + offset;
    if (bytes > static_cast<std::size_t>(-1) - extra)
        throw std::bad_alloc();
    void* const block = ::operator new(bytes + extra);
    const std::uintptr_t after = reinterpret_cast<std::uintptr_t>(block) + sizeof(void*);
    const std::uintptr_t start = (after + array_alignment - 1) & ~std::uintptr_t(array_alignment - 1);
    void** const array = reinterpret_cast<void**>(start + offset);
    array[-1] = block;
    return array;
}

void set_array_offset(std::size_t bytes)
{
    const bool kept = bytes < array_alignment && bytes % sizeof(double) == 0;
    offset_now.store(kept ? bytes : 0, std::memory_order_relaxed);
}

std::size_t array_offset()
{
    return offset_now.load(std::memory_order_relaxed);
}

namespace detail {

void aligned_release::operator()(void* array) const noexcept
{
    if (array)
        ::operator delete(static_cast<void**>(array)[-1]);
}

}  // namespace detail

}  // namespace ruzoduvuz
