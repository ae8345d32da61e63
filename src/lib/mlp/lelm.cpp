// lelm<T>: one link element (origin and weight), its comparisons and dump.
#include <ruzoduvuz/lelm.h>

#include <iostream>

namespace ruzoduvuz {

// Holds an origin and a weight, set together or one at a time. Equality needs both to match,
// whereas the four ordering operators look at the weight alone.
template <class T>
lelm<T>::lelm(int org, T w) : org_(org), w_(w)
{
}

template <class T>
void lelm<T>::set(int org, T w)
{
    org_ = org;
    w_ = w;
}

template <class T>
void lelm<T>::set_w(T w)
{
    w_ = w;
}

template <class T>
void lelm<T>::set_or(int org)
{
    org_ = org;
}

// Weights are compared exactly, with no tolerance, so a NaN weight makes an element unequal even
// to itself.
template <class T>
bool lelm<T>::operator==(const lelm& e) const
{
    return org_ == e.org_ && w_ == e.w_;
}

template <class T>
bool lelm<T>::operator!=(const lelm& e) const
{
    return !(*this == e);
}

// Origins play no part: (1, 0.5) and (2, 0.5) are neither less nor greater, yet unequal.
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
    std::cout << "Origine : " << org_ << " ; Poids : " << w_ << "\n";
}

template class lelm<double>;

}  // namespace ruzoduvuz
