// mlp<T,U>: the layered perceptron, a network whose units are grouped into
// consecutive layers, addressed by (layer, index) and computed in one pass.
#ifndef RUZODUVUZ_MLP_H
#define RUZODUVUZ_MLP_H

#include <ruzoduvuz/net.h>

#include <iosfwd>
#include <memory>

namespace ruzoduvuz {

// Layer k holds units s(k) .. s(k) + couch()[k] - 1, s(k) being the sum of
// the sizes of the layers before it. Messages go to standard output, except
// Reduction's, which goes to standard error.
template <class T, class U>
class mlp : public net<T, U> {
public:
    // The network graph's forms that the per-layer overloads below would hide.
    using net<T, U>::init;
    using net<T, U>::add_neur;
    using net<T, U>::del_neur;
    using net<T, U>::add_link;
    using net<T, U>::del_link;
    using net<T, U>::add_le;
    using net<T, U>::del_le;
    using net<T, U>::get_neur;
    using net<T, U>::get_link;
    using net<T, U>::prop;
    using net<T, U>::backprop;
    using net<T, U>::load;

    mlp();
    // The fully connected perceptron init(nm, nc, couch) builds.
    mlp(const char* nm, int nc, int* couch);
    mlp(const mlp& other);
    mlp& operator=(const mlp& other);
    ~mlp() override;

    // The network graph's operations the perceptron replaces.
    void empty() override;
    void aff() const override;
    // Links unit a of layer k (1 .. nc()-1) to the whole previous layer.
    int add_link(int k, int a) override;
    int load(const char* file) override;
    // The network graph's reader, then trie(); 1 when either fails.
    int load(std::istream& is) override;
    // Input vector i of p into units 0 .. ni()-1, then prop(); 1 with a
    // message when i is outside 0 .. p.np()-1 or the input widths differ.
    int prop(const pat<T>& p, int i) override;
    // One pass over the lists in order, exponent capped at 700; always 0.
    int prop() override;
    // ncyc cycles over p at rate r; *err (when not null) gets half the summed
    // gradient-step errors. 1 when the widths differ or a pass fails.
    int backprop(const pat<T>& p, int ncyc, U r, int verbose, T* err) override;

    // Stores the layer table, then pmc(nm, nc, couch).
    virtual void init(const char* nm, int nc, int* couch);
    // Adds a unit at the end of layer k, or as a new last layer when k is
    // nc(). Refuses k outside 0 .. nc() with a message.
    virtual void add_neur(const char* nm, int k, T bi, T o);
    // Removes unit a of layer k, and the layer once empty; 1 when refused.
    virtual int del_neur(int k, int a);
    // Makes the list of unit a of layer k with n fresh elements; 1 when refused.
    virtual int add_link(int k, int a, int n);
    // Removes the list of unit a of layer k; 1 when refused.
    virtual int del_link(int k, int a);
    // Adds the link from unit b of layer m to unit a of layer k; 1 when refused.
    virtual int add_le(int k, int a, int m, int b, U w);
    // Removes that link (both layers in 1 .. nc()-1); 1 when refused.
    virtual int del_le(int k, int a, int m, int b);
    // Finds the layers of the graph and puts units and lists in layer order.
    // 1 with a message, nothing changed, when the graph has a loop.
    virtual int trie();
    // One gradient step towards the no() targets t for the pattern just
    // propagated; returns twice the summed absolute output error.
    virtual double backprop(double* t, double r);
    // Per-hidden-unit step of Reduction(); changes nothing here.
    virtual void ReductionIndex(int h);
    // ReductionIndex(h) for every unit of layer 1 of a three-layer perceptron.
    virtual void Reduction();

    // Unit number of unit a of layer k, or -1 when out of range.
    int get_neur(int k, int a) const;
    // List index of unit a of layer k, or -1 (none, or out of range).
    int get_link(int k, int a);

    int nc() const { return nc_; }
    int* couch() const { return couch_.get(); }

private:
    // Replaces the layer table by a copy of couch[0..nc-1] (none for nc <= 0).
    void set_table(const int* couch, int nc);
    // Number of the first unit of layer k (the sum of the sizes before it).
    int layer_start(int k) const;
    // Gives every unit of layer k type t.
    void set_layer_type(int k, int t);
    // Brings ni, no and fo back in line with the unit types.
    void recount_roles();
    // False, with "Pas de neurone a sur la couche k.", when layer k has no unit a.
    bool has_unit(int k, int a) const;
    // The checks of add_le and del_le: layers k and m in first .. nc()-1,
    // unit a in layer k and unit b in layer m; false with the message.
    bool link_ends_exist(int k, int a, int m, int b, int first) const;

    int nc_;
    std::unique_ptr<int[]> couch_;
};

template <class T, class U>
std::ostream& operator<<(std::ostream& os, const mlp<T, U>& r);
template <class T, class U>
std::istream& operator>>(std::istream& is, mlp<T, U>& r);

extern template class mlp<double, double>;
extern template std::ostream& operator<<(std::ostream&, const mlp<double, double>&);
extern template std::istream& operator>>(std::istream&, mlp<double, double>&);

}  // namespace ruzoduvuz

#ifndef RUZODUVUZ_NO_GLOBAL_NAMES
using ruzoduvuz::mlp;
#endif

#endif
