// net<T,U>: construction, copy, editing, lookups, renumbering, size estimate
// and dump of the network graph. Included by net.cpp only.
#include <ruzoduvuz/net.h>

#include "catalogue/catalogue.h"
#include "net/learning/learning_state.h"
#include "util/exact_array.h"
#include "util/fixed_name.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <iostream>
#include "util/messages.h"

namespace ruzoduvuz {

namespace {

// Number of the first output unit, or nu when there is none.
template <class T>
int first_output(const unit<T>* u, int nu)
{
    int i = 0;
    while (i < nu && u[i].t() != 2)
        ++i;
    return i;
}

// True when k numbers one of nu units; otherwise false, with the message.
bool names_unit(int k, int nu)
{
    if (k >= 0 && k < nu)
        return true;
    say(message_out(), msg::net_no_such_unit, k);
    return false;
}

}  // namespace

template <class T, class U>
net<T, U>::net() = default;

template <class T, class U>
net<T, U>::net(const char* name, int nlayers, const int* sizes)
{
    pmc(name, nlayers, sizes);
}

template <class T, class U>
net<T, U>::net(const char* file)
{
    load(file);
}

template <class T, class U>
net<T, U>::net(const char* name, int nu, int nl, int nac, int ni, int no, int fo,
               const int* ta, const int* n, const int* const* org)
{
    init(name, nu, nl, nac, ni, no, fo, ta, n, org);
}

template <class T, class U>
net<T, U>::net(const net& other)
{
    *this = other;
}

template <class T, class U>
net<T, U>& net<T, U>::operator=(const net& other)
{
    if (this == &other)
        return *this;
    // The copies are made aside: should an allocation fail, this network is
    // left as it was.
    auto units = exact_array<unit<T>>(other.nu_);
    std::copy_n(other.u_.get(), std::max(other.nu_, 0), units.get());
    auto lists = exact_array<neur_link<U>>(other.nac_);
    for (int i = 0; i < other.nac_; ++i)
        lists[i] = other.l_[i];
    u_ = std::move(units);
    l_ = std::move(lists);
    nu_ = other.nu_;
    nac_ = other.nac_;
    nl_ = other.nl_;
    ni_ = other.ni_;
    no_ = other.no_;
    fo_ = other.fo_;
    copy_name(name_, other.name_);
    scratch_ = other.scratch_;
    function_ = other.function_;
    learning_.reset();
    return *this;
}

template <class T, class U>
net<T, U>::~net() = default;

template <class T, class U>
void net<T, U>::set_learning_function(const ruzoduvuz::learning_function& f)
{
    if (f.name() != function_.name())
        learning_.reset();
    function_ = f;
}

template <class T, class U>
void net<T, U>::reset_learning_state()
{
    learning_.reset();
}

template <class T, class U>
void net<T, U>::init(const char* name, int nu, int nl, int nac, int ni, int no,
                     int fo, const int* ta, const int* n, const int* const* org)
{
    // The counts are not checked against each other; the typing ranges are
    // only kept within the unit array. Units and lists are made aside: should
    // an allocation fail, the network is left as it was.
    auto units = exact_array<unit<T>>(nu);
    for (int i = std::max(ni, 0); i < std::min(fo, nu); ++i)
        units[i].set_t(1);
    for (int i = std::max(fo, 0); i < nu; ++i)
        units[i].set_t(2);
    auto lists = exact_array<neur_link<U>>(nac);
    for (int i = 0; i < nac; ++i)
        lists[i].init(ta[i], n[i], org[i]);
    copy_name(name_, name);
    nu_ = nu;
    nl_ = nl;
    nac_ = nac;
    ni_ = ni;
    no_ = no;
    fo_ = fo;
    u_ = std::move(units);
    l_ = std::move(lists);
    learning_.reset();
}

template <class T, class U>
void net<T, U>::pmc(const char* name, int nlayers, const int* sizes)
{
    int links = 0;
    int lists = 0;
    for (int k = 1; k < nlayers; ++k) {
        links += sizes[k - 1] * sizes[k];
        lists += sizes[k];
    }
    const int ni = sizes[0];
    const int nu = ni + lists;
    // Units and lists are made aside: should an allocation fail, the network
    // is left as it was.
    auto units = exact_array<unit<T>>(nu);
    auto made = exact_array<neur_link<U>>(lists);

    char label[24];
    int j = 0;           // unit number
    int previous = 0;    // number of the first unit of the layer before
    for (int k = 0; k < nlayers; ++k) {
        const int type = k == 0 ? 0 : (k == nlayers - 1 ? 2 : 1);
        for (int m = 0; m < sizes[k]; ++m, ++j) {
            std::snprintf(label, sizeof label, "Unite %d", j);
            units[j].set(label, type, k, m, 0, 0, 0);
            if (k == 0)
                continue;
            neur_link<U>& list = made[j - ni];
            list.init(j, sizes[k - 1]);
            for (int e = 0; e < sizes[k - 1]; ++e)
                list.le()[e].set_or(previous + e);
        }
        if (k > 0)
            previous += sizes[k - 1];
    }

    copy_name(name_, name);
    nl_ = links;
    nac_ = lists;
    ni_ = ni;
    no_ = sizes[nlayers - 1];
    nu_ = nu;
    fo_ = nu_ - no_;
    u_ = std::move(units);
    l_ = std::move(made);
    learning_.reset();
}

template <class T, class U>
void net<T, U>::empty()
{
    u_.reset();
    l_.reset();
    name_[0] = '\0';
    nu_ = nl_ = nac_ = ni_ = no_ = fo_ = 0;
    learning_.reset();
}

template <class T, class U>
void net<T, U>::add_neur(const char* name, int t, int x, int y, int z, T bi, T o)
{
    insert_entry(u_, nu_, nu_, unit<T>(name, t, x, y, z, bi, o));
    ++nu_;
    if (t == 0)
        ++ni_;
    if (t == 2)
        ++no_;
    fo_ = first_output(u_.get(), nu_);
    learning_.reset();
}

template <class T, class U>
int net<T, U>::del_neur(int k)
{
    if (k < 0 || k >= nu_)
        return 1;
    // The units without k are made first and take the place of the unit
    // array last, once nothing can fail: until then every list names units
    // of the array as it stands, whichever step an allocation failure stops.
    auto units = exact_array<unit<T>>(nu_ - 1);
    std::copy_n(u_.get(), k, units.get());
    std::copy(u_.get() + k + 1, u_.get() + nu_, units.get() + k);

    // The list into k goes first, while targets still name their own units:
    // once the targets above k move down, a later list could also read k.
    if (net::get_link(k) >= 0)
        del_link(k);
    for (int i = 0; i < nac_; ++i) {
        neur_link<U>& list = l_[i];
        const int from_k = static_cast<int>(std::count_if(
            list.le(), list.le() + std::max(list.nl(), 0),
            [k](const lelm<U>& e) { return e.org() == k; }));
        for (int c = 0; c < from_k; ++c)
            list.del(k);
        nl_ -= from_k;
        if (list.ta() > k)
            list.set_ta(list.ta() - 1);
        lelm<U>* le = list.le();
        for (int e = 0; e < list.nl(); ++e)
            if (le[e].org() > k)
                le[e].set_or(le[e].org() - 1);
    }
    // Remove every list left empty, re-examining the same position after
    // each removal.
    for (int i = 0; i < nac_;) {
        if (l_[i].nl() == 0 && del_link(l_[i].ta()) == 0)
            continue;
        ++i;
    }

    const int type = u_[k].t();
    u_ = std::move(units);
    --nu_;
    if (type == 0)
        --ni_;
    if (type == 2)
        --no_;
    fo_ = first_output(u_.get(), nu_);
    learning_.reset();
    return 0;
}

template <class T, class U>
int net<T, U>::add_link(int ta, int n)
{
    if (!names_unit(ta, nu_))
        return 1;
    const int found = net::get_link(ta);
    if (found >= 0) {
        say(message_out(), msg::net_list_exists, ta);
        const int before = l_[found].nl();
        l_[found].init(ta, n);
        nl_ += l_[found].nl() - before;
        learning_.reset();
        return 1;
    }
    int pos = 0;
    while (pos < nac_ && l_[pos].ta() <= ta)
        ++pos;
    insert_entry(l_, nac_, pos, neur_link<U>(ta, n));
    ++nac_;
    nl_ = 0;
    for (int i = 0; i < nac_; ++i)
        nl_ += l_[i].nl();
    learning_.reset();
    return 0;
}

template <class T, class U>
int net<T, U>::del_link(int ta)
{
    if (nac_ <= 0) {
        say(message_out(), msg::net_no_list_to_remove);
        return 1;
    }
    const int found = net::get_link(ta);
    if (found < 0) {
        say(message_out(), msg::net_no_list_to, ta);
        return 1;
    }
    const int removed = l_[found].nl();
    remove_entry(l_, nac_, found);
    --nac_;
    nl_ -= removed;
    learning_.reset();
    return 0;
}

template <class T, class U>
int net<T, U>::add_le(int ta, int org, U w)
{
    if (!names_unit(ta, nu_) || !names_unit(org, nu_))
        return 1;
    const int found = get_link(ta);
    if (found < 0)
        return 1;
    neur_link<U>& list = l_[found];
    const int before = list.nl();
    list.add(org, w);
    nl_ += list.nl() - before;
    learning_.reset();
    return 0;
}

template <class T, class U>
int net<T, U>::del_le(int ta, int org)
{
    const int found = net::get_link(ta);
    if (found < 0 || l_[found].del(org) != 0)
        return 1;
    --nl_;
    if (nlink(ta) == 0)
        del_link(ta);
    learning_.reset();
    return 0;
}

template <class T, class U>
int net<T, U>::get_neur(const unit<T>& v)
{
    for (int i = 0; i < nu_; ++i)
        if (u_[i] == v)
            return i;
    return -1;
}

template <class T, class U>
int net<T, U>::get_link(int ta)
{
    for (int i = 0; i < nac_; ++i)
        if (l_[i].ta() == ta)
            return i;
    return -1;
}

template <class T, class U>
int net<T, U>::nlink(int ta)
{
    const int found = net::get_link(ta);
    return found < 0 ? 0 : l_[found].nl();
}

template <class T, class U>
int net<T, U>::renum(int a, int b)
{
    const bool valid = a >= 0 && b >= 0 &&
                       ((b == nu_ && a < nu_) || (b < nu_ && a <= nu_));
    if (!valid) {
        say(message_out(), msg::net_renum_bad_units, a, b);
        return 1;
    }
    unit<T>& to = b == nu_ ? scratch_ : u_[b];
    to = a == nu_ ? scratch_ : u_[a];

    for (int i = 0; i < nac_; ++i) {
        neur_link<U>& list = l_[i];
        if (list.ta() == a) {
            list.set_ta(b);
            continue;
        }
        lelm<U>* le = list.le();
        for (int e = 0; e < list.nl(); ++e)
            if (le[e].org() == a)
                le[e].set_or(b);
    }
    learning_.reset();
    return 0;
}

template <class T, class U>
net<T, U>& net<T, U>::operator+=(const unit<T>& v)
{
    add_neur(v.nm(), v.t(), v.x(), v.y(), v.z(), v.bi(), v.o());
    return *this;
}

template <class T, class U>
net<T, U>& net<T, U>::operator-=(const unit<T>& v)
{
    del_neur(get_neur(v));
    return *this;
}

template <class T, class U>
net<T, U>& net<T, U>::operator+=(const neur_link<U>& source)
{
    // s may be one of this network's own lists, which add_link resets.
    const neur_link<U> s(source);
    add_link(s.ta(), s.nl());
    const int found = net::get_link(s.ta());
    if (found < 0)
        return *this;
    // A derived add_link may have made a list of another length: copy only
    // the elements both lists have.
    neur_link<U>& list = l_[found];
    const int n = std::min(list.nl(), s.nl());
    for (int e = 0; e < n; ++e)
        list.le()[e] = s.le()[e];
    return *this;
}

template <class T, class U>
net<T, U> net<T, U>::operator+(const unit<T>& v) const
{
    net result(*this);
    result += v;
    return result;
}

template <class T, class U>
net<T, U> net<T, U>::operator-(const unit<T>& v) const
{
    net result(*this);
    result -= v;
    return result;
}

template <class T, class U>
net<T, U> net<T, U>::operator+(const neur_link<U>& s) const
{
    net result(*this);
    result += s;
    return result;
}

template <class T, class U>
int net<T, U>::bytesize() const
{
    // Counted in 64 bits; a size beyond the int result gives INT_MAX.
    long long elements = 0;
    long long eighths = 0;
    for (int i = 0; i < nac_; ++i) {
        elements += l_[i].nl();
        eighths += l_[i].nl() / 8;
    }
    const long long bytes = 1272 + 72LL * nu_ + 18LL * nac_ + 14 * elements + 18 * eighths;
    return bytes > INT_MAX ? INT_MAX : static_cast<int>(bytes);
}

template <class T, class U>
void net<T, U>::aff() const
{
    say(message_out(), msg::net_dump_heading, name_, nu_, nl_, nac_, ni_, no_, fo_);
    for (int i = 0; i < nu_; ++i) {
        say(message_out(), msg::net_dump_unit_heading, i);
        u_[i].aff();
    }
    say(message_out(), msg::net_dump_links_heading);
    for (int i = 0; i < nac_; ++i) {
        say(message_out(), msg::net_dump_list_heading, i);
        l_[i].aff();
    }
}

}  // namespace ruzoduvuz
