// Placeholders, replaced by the propagation, learning and network file code.
#include <ruzoduvuz/net.h>

#include <istream>
#include <ostream>

namespace ruzoduvuz {

template <class T, class U> int net<T, U>::prop(const pat<T>&, int) { return 1; }
template <class T, class U> int net<T, U>::prop() { return 1; }
template <class T, class U> void net<T, U>::rand_w(U, U) {}
template <class T, class U> int net<T, U>::backprop(const pat<T>&, int, U, int, T*) { return 1; }
template <class T, class U> void net<T, U>::learn(int, U, U) {}
template <class T, class U> void net<T, U>::af_out(int) const {}
template <class T, class U> T net<T, U>::learn_p(int, U, U) { return 0; }
template <class T, class U> int net<T, U>::load(const char*) { return 1; }
template <class T, class U> int net<T, U>::load(std::istream&) { return 1; }
template <class T, class U> int net<T, U>::save(const char*) const { return 1; }
template <class T, class U> int net<T, U>::save(std::ostream&) const { return 1; }

template <class T, class U>
std::ostream& operator<<(std::ostream& os, const net<T, U>& r) { r.save(os); return os; }
template <class T, class U>
std::istream& operator>>(std::istream& is, net<T, U>& r) { r.load(is); return is; }

}  // namespace ruzoduvuz
