// lelm<T>: one link element, an origin unit number and a weight.
#ifndef RUZODUVUZ_LELM_H
#define RUZODUVUZ_LELM_H

namespace ruzoduvuz {

/// The target of a link is held by the incoming list that owns the element.
template <class T>
class lelm {
public:
    lelm(int org = 0, T w = 0);

    void set(int org, T w);
    void set_w(T w);
    void set_or(int org);

    int org() const { return org_; }
    T w() const { return w_; }

    /// Equal when origins and weights are equal; the orderings compare the
    /// weights alone.
    bool operator==(const lelm& e) const;
    bool operator!=(const lelm& e) const;
    bool operator<(const lelm& e) const;
    bool operator>(const lelm& e) const;
    bool operator<=(const lelm& e) const;
    bool operator>=(const lelm& e) const;

    /// Writes "Origine : <org> ; Poids : <w>\n" to standard output.
    void aff() const;

private:
    int org_;
    T w_;
};

extern template class lelm<double>;

}  // namespace ruzoduvuz

#ifndef RUZODUVUZ_NO_GLOBAL_NAMES
using ruzoduvuz::lelm;
#endif

#endif
