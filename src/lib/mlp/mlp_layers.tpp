// mlp<T,U>: the layer table, construction, addressing by (layer, index),
// per-layer editing, reading and the dump. Included by mlp.cpp only.
#include <ruzoduvuz/mlp.h>

#include "catalogue/catalogue.h"
#include "util/exact_array.h"
#include "util/input_file.h"

#include <algorithm>
#include <utility>
#include <iostream>
#include <memory>
#include "util/messages.h"

namespace ruzoduvuz {

template <class T, class U>
mlp<T, U>::mlp() : net<T, U>(), nc_(0)
{
}

template <class T, class U>
mlp<T, U>::mlp(const char* nm, int nc, const int* couch) : net<T, U>(), nc_(0)
{
    init(nm, nc, couch);
}

template <class T, class U>
mlp<T, U>::mlp(const mlp& other) : net<T, U>(other), nc_(0)
{
    set_table(other.couch_.get(), other.nc_);
}

template <class T, class U>
mlp<T, U>& mlp<T, U>::operator=(const mlp& other)
{
    if (this == &other)
        return *this;
    // The table is copied first and put in place once the network graph is:
    // should an allocation fail, this perceptron is left as it was.
    std::unique_ptr<int[]> table = table_copy(other.couch_.get(), other.nc_);
    net<T, U>::operator=(other);
    couch_ = std::move(table);
    nc_ = other.nc_ > 0 ? other.nc_ : 0;
    return *this;
}

template <class T, class U>
mlp<T, U>::~mlp() = default;

template <class T, class U>
void mlp<T, U>::init(const char* nm, int nc, const int* couch)
{
    // couch may be this perceptron's own table, which is replaced before
    // pmc runs: pmc reads a copy. Should pmc fail, the former table comes
    // back with the network pmc left as it was.
    std::unique_ptr<int[]> sizes = table_copy(couch, nc);
    std::unique_ptr<int[]> table = table_copy(couch, nc);
    std::swap(couch_, table);
    const int former_nc = std::exchange(nc_, nc > 0 ? nc : 0);
    try {
        this->pmc(nm, nc, sizes.get());
    } catch (...) {
        std::swap(couch_, table);
        nc_ = former_nc;
        throw;
    }
}

template <class T, class U>
void mlp<T, U>::empty()
{
    net<T, U>::empty();
    set_table(nullptr, 0);
}

template <class T, class U>
void mlp<T, U>::aff() const
{
    say(message_out(), msg::mlp_dump_heading, nc_);
    net<T, U>::aff();
}

// ------------------------------------------------------ table and addressing

template <class T, class U>
std::unique_ptr<int[]> mlp<T, U>::table_copy(const int* couch, int nc)
{
    std::unique_ptr<int[]> table = exact_array<int>(nc);
    if (nc > 0)
        std::copy(couch, couch + nc, table.get());
    return table;
}

template <class T, class U>
void mlp<T, U>::set_table(const int* couch, int nc)
{
    // Copied before the former table goes, which couch may point into.
    couch_ = table_copy(couch, nc);
    nc_ = nc > 0 ? nc : 0;
}

template <class T, class U>
bool mlp<T, U>::table_matches() const
{
    long long total = 0;
    for (int k = 0; k < nc_; ++k) {
        if (couch_[k] < 0)
            return false;
        total += couch_[k];
    }
    return total == this->nu_;
}

template <class T, class U>
bool mlp<T, U>::table_usable() const
{
    if (table_matches())
        return true;
    say(message_out(), msg::mlp_table_not_matching);
    return false;
}

template <class T, class U>
int mlp<T, U>::layer_start(int k) const
{
    int start = 0;
    for (int i = 0; i < k; ++i)
        start += couch_[i];
    return start;
}

template <class T, class U>
int mlp<T, U>::get_neur(int k, int a) const
{
    if (k < 0 || k >= nc_ || a < 0 || a >= couch_[k] || !table_matches())
        return -1;
    return layer_start(k) + a;
}

template <class T, class U>
int mlp<T, U>::get_link(int k, int a)
{
    const int unit_number = get_neur(k, a);
    return unit_number < 0 ? -1 : this->get_link(unit_number);
}

// ----------------------------------------------------------- roles of units

template <class T, class U>
void mlp<T, U>::set_layer_type(int k, int t)
{
    const int start = layer_start(k);
    for (int i = start; i < start + couch_[k]; ++i)
        this->u_[i].set_t(t);
}

template <class T, class U>
void mlp<T, U>::recount_roles()
{
    this->ni_ = 0;
    this->no_ = 0;
    this->fo_ = this->nu_;
    for (int i = 0; i < this->nu_; ++i) {
        const int t = this->u_[i].t();
        if (t == 0) {
            ++this->ni_;
        } else if (t == 2) {
            if (this->no_ == 0)
                this->fo_ = i;
            ++this->no_;
        }
    }
}

// -------------------------------------------------------- per-layer editing

template <class T, class U>
bool mlp<T, U>::has_unit(int k, int a) const
{
    if (a >= 0 && a < couch_[k])
        return true;
    say(message_out(), msg::mlp_no_unit_on_layer, a, k);
    return false;
}

template <class T, class U>
bool mlp<T, U>::link_ends_exist(int k, int a, int m, int b, int first) const
{
    if (k < first || k >= nc_ || m < first || m >= nc_) {
        say(message_out(), msg::mlp_no_layer_of_two, k, m);
        return false;
    }
    if (a < 0 || a >= couch_[k] || b < 0 || b >= couch_[m]) {
        say(message_out(), msg::mlp_no_unit_on_layers, a, b, k, m);
        return false;
    }
    return true;
}

template <class T, class U>
void mlp<T, U>::add_neur(const char* nm, int k, T bi, T o)
{
    if (k < 0 || k > nc_) {
        say(message_out(), msg::mlp_no_layer_to_create, k) << std::flush;
        return;
    }
    if (!table_usable())
        return;
    const bool new_layer = k == nc_;
    const int layers = new_layer ? nc_ + 1 : nc_;
    const int size = new_layer ? 0 : couch_[k];
    // The unit is made first, so that nm may name one of this network's
    // units; then the grown table and unit array, before anything changes.
    const int type = k == 0 ? 0 : (k == layers - 1 ? 2 : 1);
    unit<T> added(nm, type, k, size + 1, 0, bi, o);
    std::unique_ptr<int[]> table = table_copy(couch_.get(), nc_);
    if (new_layer)
        insert_entry(table, nc_, nc_, 0);
    ++table[k];

    // The new unit goes just after layer k; every number from p on moves up.
    const int p = layer_start(k) + size;
    insert_entry(this->u_, this->nu_, p, std::move(added));
    ++this->nu_;
    couch_ = std::move(table);
    nc_ = layers;
    if (k == 1)
        set_layer_type(0, 0);
    else if (k >= 2)
        set_layer_type(k - 1, 1);
    for (int i = 0; i < this->nac_; ++i) {
        neur_link<U>& list = this->l_[i];
        if (list.ta() >= p)
            list.set_ta(list.ta() + 1);
        lelm<U>* elements = list.le();
        for (int e = 0; e < list.nl(); ++e)
            if (elements[e].org() >= p)
                elements[e].set_or(elements[e].org() + 1);
    }

    recount_roles();
}

template <class T, class U>
int mlp<T, U>::del_neur(int k, int a)
{
    if (k < 0 || k >= nc_) {
        say(message_out(), msg::mlp_no_layer, k);
        return 1;
    }
    if (!has_unit(k, a) || !table_usable())
        return 1;
    // The table without the emptied layer is made before the unit goes.
    std::unique_ptr<int[]> table = table_copy(couch_.get(), nc_);
    if (table[k] == 1)
        remove_entry(table, nc_, k);
    if (net<T, U>::del_neur(layer_start(k) + a) != 0)
        return 1;

    if (--couch_[k] == 0) {
        // The layer is gone: drop its entry, and give the layer that now
        // opens or closes the perceptron its role.
        const bool was_last = k == nc_ - 1;
        couch_ = std::move(table);
        --nc_;
        if (k == 0 && nc_ > 0)
            set_layer_type(0, 0);
        if (was_last && nc_ >= 2)
            set_layer_type(nc_ - 1, 2);
    }
    recount_roles();
    return 0;
}

template <class T, class U>
int mlp<T, U>::add_link(int k, int a, int n)
{
    if (k < 1 || k >= nc_) {
        say(message_out(), msg::mlp_no_layer_for_link_target, k);
        return 1;
    }
    if (!has_unit(k, a) || !table_usable())
        return 1;
    return net<T, U>::add_link(layer_start(k) + a, n) != 0 ? 1 : 0;
}

template <class T, class U>
int mlp<T, U>::add_link(int k, int a)
{
    if (k < 1 || k >= nc_) {
        say(message_out(), msg::mlp_no_layer_for_link_target, k);
        return 1;
    }
    if (add_link(k, a, couch_[k - 1]) != 0)
        return 1;
    // One link from every unit of the previous layer, in unit order.
    const int first_origin = layer_start(k - 1);
    const int found = this->get_link(layer_start(k) + a);
    if (found < 0)
        return 1;
    neur_link<U>& list = this->l_[found];
    lelm<U>* elements = list.le();
    for (int e = 0; e < list.nl(); ++e)
        elements[e].set(first_origin + e, 0);
    return 0;
}

template <class T, class U>
int mlp<T, U>::del_link(int k, int a)
{
    if (k < 1 || k >= nc_) {
        say(message_out(), msg::mlp_no_layer, k);
        return 1;
    }
    if (!has_unit(k, a) || !table_usable())
        return 1;
    return net<T, U>::del_link(layer_start(k) + a);
}

template <class T, class U>
int mlp<T, U>::add_le(int k, int a, int m, int b, U w)
{
    if (!link_ends_exist(k, a, m, b, 0) || !table_usable())
        return 1;
    return net<T, U>::add_le(layer_start(k) + a, layer_start(m) + b, w);
}

template <class T, class U>
int mlp<T, U>::del_le(int k, int a, int m, int b)
{
    if (!link_ends_exist(k, a, m, b, 1) || !table_usable())
        return 1;
    return net<T, U>::del_le(layer_start(k) + a, layer_start(m) + b);
}

// ------------------------------------------------------------------ reading

template <class T, class U>
int mlp<T, U>::load(const char* file)
{
    input_file in(file);
    if (!in.is_open()) {
        say(message_out(), msg::cannot_open_file, file);
        return 1;
    }
    return load(in.stream());
}

template <class T, class U>
int mlp<T, U>::load(std::istream& is)
{
    if (net<T, U>::load(is) != 0) {
        say(message_out(), msg::mlp_read_error) << std::flush;
        // The old table does not describe what was read: drop it.
        set_table(nullptr, 0);
        return 1;
    }
    if (couch_) {
        say(message_out(), msg::mlp_table_held_something) << std::flush;
        set_table(nullptr, 0);
    }
    if (this->nu_ == 0) {
        say(message_out(), msg::mlp_no_units) << std::flush;
        return 0;
    }
    return trie() != 0 ? 1 : 0;
}

template <class T, class U>
std::ostream& operator<<(std::ostream& os, const mlp<T, U>& r)
{
    r.save(os);
    return os;
}

template <class T, class U>
std::istream& operator>>(std::istream& is, mlp<T, U>& r)
{
    r.load(is);
    return is;
}

// ---------------------------------------------------------------- reduction

template <class T, class U>
void mlp<T, U>::Reduction()
{
    if (nc_ != 3) {
        say(message_err(), msg::mlp_reduction_needs_three_layers) << std::flush;
        return;
    }
    for (int h = 0; h < couch_[1]; ++h)
        ReductionIndex(h);
}

template <class T, class U>
void mlp<T, U>::ReductionIndex(int)
{
}

}  // namespace ruzoduvuz
