// lelm<T>: one link element (origin and weight), its comparisons and dump.
#include <ruzoduvuz/lelm.h>

#include "catalogue/catalogue.h"

#include <iostream>
#include "util/messages.h"

namespace ruzoduvuz {

// Compares link elements and prints them through the shared message stream. Equality takes origin
// and weight together, while ordering takes the weight only, so two elements can satisfy both <=
// and >= and still be unequal.
template <class T>
bool lelm<T>::operator==(const lelm& e) const
{
    return org_ == e.org_ && w_ == e.w_;
}

// Defined as the negation of ==, so the two cannot disagree, even for NaN weights.
template <class T>
bool lelm<T>::operator!=(const lelm& e) const
{
    return !(*this == e);
}

template <class T>
bool lelm<T>::operator<(const lelm& e) const
{
    return w_ < e.w_;
}

template <class T>
bool lelm<T>::operator>(const lelm& e) const
{
    return w_ > e.w_;
}

template <class T>
bool lelm<T>::operator<=(const lelm& e) const
{
    return w_ <= e.w_;
}

template <class T>
bool lelm<T>::operator>=(const lelm& e) const
{
    return w_ >= e.w_;
}

template <class T>
void lelm<T>::aff() const
{
    say(message_out(), msg::net_link_dump, org_, w_);
}

template class lelm<double>;

}  // namespace ruzoduvuz
