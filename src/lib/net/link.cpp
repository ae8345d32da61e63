// neur_link<T>: the exact-size array of link elements coming into one unit.
#include <ruzoduvuz/link.h>

#include "catalogue/catalogue.h"
#include "util/exact_array.h"

#include <iostream>
#include <utility>
#include "util/messages.h"

namespace ruzoduvuz {

// Keeps a target unit number, a count and an array of that many elements, the three changing
// together. Adding and deleting go through a linear search by origin, then resize the array by one
// entry and adjust the count. The operators that take an element are built on those two methods,
// the non-assigning ones working on a copy.
template <class T>
neur_link<T>::neur_link() : ta_(0), nl_(0)
{
}

template <class T>
neur_link<T>::neur_link(int ta, int n)
{
    init(ta, n);
}

template <class T>
neur_link<T>::neur_link(int ta, int n, const int* orgs)
{
    init(ta, n, orgs);
}

template <class T>
neur_link<T>::neur_link(const neur_link& other)
    : ta_(other.ta_), nl_(other.nl_), le_(exact_aligned_array<lelm<T>>(other.nl_))
{
    for (int i = 0; i < nl_; ++i)
        le_[i] = other.le_[i];
}

template <class T>
neur_link<T>::neur_link(neur_link&& other) noexcept
    : ta_(other.ta_), nl_(other.nl_), le_(std::move(other.le_))
{
    // With its count at zero, the moved-from list's loops no longer reach for elements it gave
    // away.
    other.nl_ = 0;
}

template <class T>
neur_link<T>& neur_link<T>::operator=(const neur_link& other)
{
    if (this == &other)
        return *this;
    if (nl_ != other.nl_)
        le_ = exact_aligned_array<lelm<T>>(other.nl_);
    ta_ = other.ta_;
    nl_ = other.nl_;
    for (int i = 0; i < nl_; ++i)
        le_[i] = other.le_[i];
    return *this;
}

template <class T>
neur_link<T>& neur_link<T>::operator=(neur_link&& other) noexcept
{
    if (this == &other)
        return *this;
    ta_ = other.ta_;
    nl_ = other.nl_;
    le_ = std::move(other.le_);
    other.nl_ = 0;
    return *this;
}

template <class T>
neur_link<T>::~neur_link() = default;

template <class T>
void neur_link<T>::init(int ta, int n)
{
    // The new array is made before anything changes: should it fail, the
    // list keeps its count, its target and its elements. A negative count
    // makes an empty list, so that the count never exceeds the array.
    le_ = exact_aligned_array<lelm<T>>(n);
    ta_ = ta;
    nl_ = n > 0 ? n : 0;
}

template <class T>
void neur_link<T>::init(int ta, int n, const int* orgs)
{
    auto elements = exact_aligned_array<lelm<T>>(n);
    for (int i = 0; i < n; ++i)
        elements[i].set_or(orgs[i]);
    le_ = std::move(elements);
    ta_ = ta;
    nl_ = n > 0 ? n : 0;
}

template <class T>
void neur_link<T>::set_ta(int ta)
{
    ta_ = ta;
}

template <class T>
void neur_link<T>::add(int org, T w)
{
    int pos = 0;
    while (pos < nl_ && le_[pos].org() < org)
        ++pos;
    if (pos < nl_ && le_[pos].org() == org) {
        say(message_out(), msg::net_link_repeated, org, ta_);
        le_[pos].set_w(w);
        return;
    }
    insert_entry(le_, nl_, pos, lelm<T>(org, w));
    ++nl_;
}

template <class T>
int neur_link<T>::del(int org)
{
    int pos = 0;
    while (pos < nl_ && le_[pos].org() != org)
        ++pos;
    if (pos >= nl_) {
        say(message_out(), msg::net_no_link_between, org, ta_);
        return 1;
    }
    remove_entry(le_, nl_, pos);
    --nl_;
    return 0;
}

template <class T>
neur_link<T>& neur_link<T>::operator+=(const lelm<T>& e)
{
    add(e.org(), e.w());
    return *this;
}

template <class T>
neur_link<T> neur_link<T>::operator+(const lelm<T>& e) const
{
    neur_link result(*this);
    result.add(e.org(), e.w());
    return result;
}

// Only the origin of e matters; its weight is ignored, and a missing link just prints the message.
template <class T>
neur_link<T>& neur_link<T>::operator-=(const lelm<T>& e)
{
    del(e.org());
    return *this;
}

template <class T>
neur_link<T> neur_link<T>::operator-(const lelm<T>& e) const
{
    neur_link result(*this);
    result.del(e.org());
    return result;
}

template <class T>
void neur_link<T>::aff() const
{
    say(message_out(), msg::net_list_dump, ta_, nl_);
    for (int i = 0; i < nl_; ++i)
        le_[i].aff();
}

template class neur_link<double>;

}  // namespace ruzoduvuz
