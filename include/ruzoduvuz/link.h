// neur_link<T>: every link that comes into one unit of a network.
#ifndef RUZODUVUZ_LINK_H
#define RUZODUVUZ_LINK_H

#include <ruzoduvuz/lelm.h>

#include <memory>

namespace ruzoduvuz {

namespace detail {
/// Releases an element array, which the library places on a 64-byte boundary.
struct aligned_release {
    void operator()(void* array) const noexcept;
};
}  // namespace detail

/// Owns an array of exactly nl() link elements (none when nl() is 0). Elements
/// added one by one stay in strictly ascending order of origin.
template <class T>
class neur_link {
public:
    neur_link();
    /// Target ta and n fresh elements (origin 0, weight 0); no storage and
    /// nl() 0 for n <= 0.
    neur_link(int ta, int n);
    /// As above, element i taking origin orgs[i], in the given order; weights 0.
    neur_link(int ta, int n, const int* orgs);
    neur_link(const neur_link& other);
    /// Takes other's elements; other keeps its target, with no elements.
    neur_link(neur_link&& other) noexcept;
    neur_link& operator=(const neur_link& other);
    neur_link& operator=(neur_link&& other) noexcept;
    ~neur_link();

    /// Replace the content as the constructors of the same arguments do; a
    /// previous element array is released. Should the new array fail to be
    /// made (std::bad_alloc), the list is left as it was.
    void init(int ta, int n);
    void init(int ta, int n, const int* orgs);
    void set_ta(int ta);

    int ta() const { return ta_; }
    int nl() const { return nl_; }
    /// The element array itself (null when empty), starting on a 64-byte
    /// boundary; callers may change elements in place.
    lelm<T>* le() const { return le_.get(); }

    /// Inserts a link from org before the first element whose origin is not
    /// smaller. An origin present already there only gets weight w, and the
    /// message "Il y avait deja un lien entre <org> et <ta>.\n" is written to
    /// standard output; the count is then unchanged.
    void add(int org, T w);
    /// Removes the first element from org and returns 0. Without one: writes
    /// "Pas de lien entre <org> et <ta>.\n" and returns 1, list unchanged.
    int del(int org);

    neur_link& operator+=(const lelm<T>& e);       ///< add(e.org(), e.w())
    neur_link operator+(const lelm<T>& e) const;   ///< a changed copy
    neur_link& operator-=(const lelm<T>& e);       ///< del(e.org())
    neur_link operator-(const lelm<T>& e) const;   ///< a changed copy

    /// Writes "Liaisons vers le neurone <ta> : <nl> liaisons.\n" then each
    /// element's line to standard output.
    void aff() const;

private:
    int ta_;
    int nl_;
    std::unique_ptr<lelm<T>[], detail::aligned_release> le_;
};

extern template class neur_link<double>;

}  // namespace ruzoduvuz

#ifndef RUZODUVUZ_NO_GLOBAL_NAMES
using ruzoduvuz::neur_link;
#endif

#endif
