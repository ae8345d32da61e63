// Arrays of exact size: every growth or shrink makes a new array of the new
// size, moves the kept entries over and releases the old one.
#ifndef RUZODUVUZ_UTIL_EXACT_ARRAY_H
#define RUZODUVUZ_UTIL_EXACT_ARRAY_H

#include "util/aligned_array.h"

#include <memory>
#include <utility>

namespace ruzoduvuz {

// n default-made entries, or no array (null) when n is 0 or less.
template <class E>
std::unique_ptr<E[]> exact_array(int n)
{
    return n > 0 ? std::make_unique<E[]>(n) : nullptr;
}

// The same, aligned (util/aligned_array.h).
template <class E>
aligned_array<E> exact_aligned_array(int n)
{
    return make_aligned_array<E>(n > 0 ? static_cast<std::size_t>(n) : 0);
}

namespace exact_detail {

// A fresh array of n entries of the same kind as a.
template <class E>
std::unique_ptr<E[]> fresh_like(const std::unique_ptr<E[]>&, int n)
{
    return exact_array<E>(n);
}

template <class E>
aligned_array<E> fresh_like(const aligned_array<E>&, int n)
{
    return exact_aligned_array<E>(n);
}

}  // namespace exact_detail

// Replaces the n entries of a by n + 1 entries: those before pos, then entry,
// then those from pos on. Requires 0 <= pos <= n.
template <class E, class Release>
void insert_entry(std::unique_ptr<E[], Release>& a, int n, int pos, E entry)
{
    auto grown = exact_detail::fresh_like(a, n + 1);
    for (int i = 0; i < pos; ++i)
        grown[i] = std::move(a[i]);
    grown[pos] = std::move(entry);
    for (int i = pos; i < n; ++i)
        grown[i + 1] = std::move(a[i]);
    a = std::move(grown);
}

// Replaces the n entries of a by the n - 1 entries other than a[pos] (no array
// when none is left). Requires 0 <= pos < n.
template <class E, class Release>
void remove_entry(std::unique_ptr<E[], Release>& a, int n, int pos)
{
    auto shrunk = exact_detail::fresh_like(a, n - 1);
    for (int i = 0; i < pos; ++i)
        shrunk[i] = std::move(a[i]);
    for (int i = pos + 1; i < n; ++i)
        shrunk[i - 1] = std::move(a[i]);
    a = std::move(shrunk);
}

}  // namespace ruzoduvuz

#endif
