// mlp<T,U>: the layered perceptron, a network whose units are grouped into
// consecutive layers, addressed by (layer, index) and computed in one pass.
#ifndef RUZODUVUZ_MLP_H
#define RUZODUVUZ_MLP_H

#include <ruzoduvuz/net.h>

#include <iosfwd>
#include <memory>

namespace ruzoduvuz {

/// Layer k holds units s(k) .. s(k) + couch()[k] - 1, s(k) being the sum of
/// the sizes of the layers before it; layer 0 holds the inputs and the last
/// layer the outputs. The table is meaningful while its entries add up to nu()
/// and the units are in layer order, as init, trie and the per-layer edits
/// keep them. Once a graph-level edit leaves a table that does not add up to
/// nu(), the per-layer edits refuse (1 where they give a status) with "La
/// table des couches ne correspond pas au reseau." and change nothing, and
/// get_neur(k, a) gives -1, until trie() rebuilds the table. Messages go to
/// standard output, except Reduction's, which goes to standard error, in the
/// language set_message_language chose (the texts quoted here are the French
/// ones). Status results: 0 success, 1 refusal.
template <class T, class U>
class mlp : public net<T, U> {
public:
    /// The network graph's forms that the per-layer overloads below would hide.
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
    using net<T, U>::train;

    /// An empty network with no layer table (nc() = 0).
    mlp();
    /// The fully connected perceptron init(nm, nc, couch) builds.
    mlp(const char* nm, int nc, const int* couch);
    /// The same perceptron, then set_functions(hidden, output).
    mlp(const char* nm, int nc, const int* couch, act_function hidden, act_function output);
    /// Deep copies: the network graph and the perceptron's own layer table.
    mlp(const mlp& other);
    mlp& operator=(const mlp& other);
    ~mlp() override;

    // The network graph's operations the perceptron replaces.

    /// Empties the network graph and releases the layer table.
    void empty() override;
    /// "Perceptron Multi-couches : <nc> couches :", a dashed line, then the
    /// network graph's dump.
    void aff() const override;
    /// Links unit a of layer k (1 .. nc()-1) to every unit of layer k-1 with
    /// weight 0. Refused as add_link(k, a, n) is; 1 when that call refuses.
    int add_link(int k, int a) override;
    /// load(stream) on the opened file; 1 with "Ouverture de <file>
    /// impossible." when it cannot be opened.
    int load(const char* file) override;
    /// The network graph's reader, then trie(). Any layer table held before is
    /// dropped (with a message when the read succeeded). 1 with "Erreur dans
    /// la lecture..." when the reader fails, 1 when trie() finds a loop; 0
    /// without a table for a network without units.
    int load(std::istream& is) override;
    /// Input vector i of p into units 0 .. ni()-1, then prop(); 1 with a
    /// message, no output changed, when i is outside 0 .. p.np()-1 or the
    /// input widths differ.
    int prop(const pat<T>& p, int i) override;
    /// One pass over the lists in order (it trusts the layer order): each
    /// target of the default functions gets 1 / (exp(x) + 1), x = -(weighted
    /// sum + bias) capped at 700; the others their own functions (the
    /// logistics in this form). 0; 1, nothing computed, when the network has
    /// a function that is not computed (see net::prop).
    int prop() override;
    /// ncyc cycles over p at rate r, the patterns of each cycle in a fresh
    /// random order (the system generator is reseeded first); progress on
    /// standard output when verbose. *err (when not null) gets the summed
    /// absolute output error |t - o| of every presentation of every cycle,
    /// each taken before its gradient step (half the sum of what the steps
    /// return). Each unit steps with its own derivative; softmax outputs
    /// (Act_SoftmaxNorm) take t - o as their error term (cross-entropy), the
    /// others 2 (t - o). 1 with a three-line message, nothing changed, when
    /// the widths differ from ni() and no(); 1, nothing changed, with
    /// net::backprop's messages for functions not computed or not trainable;
    /// 1 at once when a presentation is refused.
    int backprop(const pat<T>& p, int ncyc, U r, int verbose, T* err) override;
    /// The same training, calling on_cycle(c, e) after each cycle c (counted
    /// from 0) with e, that cycle's share of *err; training ends after the
    /// first cycle for which it returns false (result 0). An empty on_cycle,
    /// or one that always returns true, trains exactly as the call above.
    /// on_cycle may evaluate the network but must not change it.
    int backprop(const pat<T>& p, int ncyc, U r, int verbose, T* err,
                 const std::function<bool(int, T)>& on_cycle) override;
    /// The network's train() through the perceptron's own one-pass
    /// propagation, the lists in layer order; refused with backprop's
    /// three-line message when the widths differ.
    int train(const pat<T>& p, int ncyc, int verbose, T* err,
              const std::function<bool(int, T)>& on_cycle,
              const training_options& options) override;
    /// The outputs of the output units (in unit order) for every pattern of p,
    /// row by row into out (np() x no() values): row i is what prop(p, i)
    /// gives on the network as it stands, to the bit, for any number of
    /// threads (a bound, as net::prop_all takes it: 0 means as many as pay,
    /// below 0 counts as 1); the network is left unchanged. Refused (1) with
    /// prop's message when the input widths differ, as prop() refuses
    /// functions, and (1, nothing written) when np x no values are more than
    /// an array can hold.
    int prop_all(const pat<T>& p, T* out, int threads = 1) const;
    /// The same for np input vectors laid out row by row in inputs (np x ni
    /// values), to the bit; out must hold np x no() values. Refused (1,
    /// nothing written) with prop's message unless ni == ni(), np >= 0 and
    /// inputs is not null when np > 0.
    int prop_all(const T* inputs, int np, int ni, T* out, int threads = 1) const;
    /// Scores those outputs against the targets of p into s (see net_score);
    /// refused (1, s unchanged) as prop_all is, and when the output widths
    /// differ.
    int score(const pat<T>& p, net_score<T>& s, int threads = 1) const;

    // The perceptron's own operations.

    /// Stores a copy of the nc sizes as the layer table, then pmc(nm, nc,
    /// couch): every unit of a layer linked to every unit of the next, all
    /// weights 0. Expects a perceptron that holds nothing yet.
    virtual void init(const char* nm, int nc, const int* couch);
    /// Adds a unit (name nm, bias bi, output o, position (k, new size, 0), no
    /// list) at the end of layer k, or as the only unit of a new last layer
    /// when k is nc(); numbers from there on move up by one. A new layer turns
    /// the former output layer hidden. Refuses k outside 0 .. nc() with
    /// "Pas de couche <k> a creer.".
    virtual void add_neur(const char* nm, int k, T bi, T o);
    /// Removes unit a of layer k with its list and its links; an emptied layer
    /// leaves the table, and a new first or last layer becomes inputs or
    /// outputs. 1 with a message when there is no such unit.
    virtual int del_neur(int k, int a);
    /// Makes the list of unit a of layer k (1 .. nc()-1) with n fresh
    /// elements; 1 with a message when refused or the unit has a list already.
    virtual int add_link(int k, int a, int n);
    /// Removes the list of unit a of layer k (1 .. nc()-1); 1 with a message
    /// when refused.
    virtual int del_link(int k, int a);
    /// Adds the link from unit b of layer m to unit a of layer k, with weight
    /// w; 1 with a message for a layer or unit that does not exist, 1 without
    /// one when the target has no list.
    virtual int add_le(int k, int a, int m, int b, U w);
    /// Removes that link; both layers must be in 1 .. nc()-1. 1 when refused.
    virtual int del_le(int k, int a, int m, int b);
    /// Finds the layers of the graph (a unit's layer is the longest chain of
    /// links leading to it) and renumbers units and lists into layer order
    /// (on a derived class through renum(), so that an override sees every
    /// move; on the perceptron itself in one pass to the same result); fo()
    /// then names the first output. 1 with "Reseau boucle."
    /// or "J'arrive pas a classer tous les neurones (bouclage?)", nothing
    /// changed, when the graph has a loop.
    virtual int trie();
    /// One gradient step towards the no() targets t, t[k] for the k-th output
    /// unit in list order, for the pattern just propagated; output units
    /// beyond no() learn nothing. Returns twice the summed absolute errors;
    /// -1, nothing changed, with backprop's message when the network has a
    /// function that training cannot follow.
    virtual double backprop(double* t, double r);
    /// Per-hidden-unit step of Reduction(); changes nothing here.
    virtual void ReductionIndex(int h);
    /// ReductionIndex(h) for every unit of layer 1 of a three-layer
    /// perceptron; otherwise a message on standard error and nothing else.
    virtual void Reduction();

    /// Gives every unit of layer k (1 .. nc()-1) the activation act and the
    /// output function out (see functions.h); 0. 1, nothing changed, with
    /// "Pas de couche <k>!" for another k, and for kept.
    int set_layer_functions(int k, act_function act, out_function out = out_function::identity);
    /// Every hidden layer hidden, the output layer output, output functions
    /// Out_Identity, in one call; 0. 1, nothing changed, with fewer than two
    /// layers or for kept.
    int set_functions(act_function hidden, act_function output);

    /// Unit number of unit a of layer k, or -1 when out of range.
    int get_neur(int k, int a) const;
    /// List index of unit a of layer k, or -1 (none, or out of range).
    int get_link(int k, int a);

    int nc() const { return nc_; }
    /// The layer table itself (null when nc() is 0).
    int* couch() const { return couch_.get(); }

private:
    /// A copy of couch[0..nc-1] (null for nc <= 0).
    static std::unique_ptr<int[]> table_copy(const int* couch, int nc);
    /// Replaces the layer table by a copy of couch[0..nc-1] (none for nc <= 0).
    void set_table(const int* couch, int nc);
    /// Whether the layer table has no negative size and adds up to nu().
    bool table_matches() const;
    /// table_matches(); false with "La table des couches ne correspond pas
    /// au reseau." otherwise.
    bool table_usable() const;
    /// Number of the first unit of layer k (the sum of the sizes before it).
    int layer_start(int k) const;
    /// Gives every unit of layer k type t.
    void set_layer_type(int k, int t);
    /// Brings ni, no and fo back in line with the unit types.
    void recount_roles();
    /// False, with "Pas de neurone a sur la couche k.", when layer k has no unit a.
    bool has_unit(int k, int a) const;
    /// The checks of add_le and del_le: layers k and m in first .. nc()-1,
    /// unit a in layer k and unit b in layer m; false with the message.
    bool link_ends_exist(int k, int a, int m, int b, int first) const;

    int nc_;
    std::unique_ptr<int[]> couch_;
};

/// os << r writes r as an SNNS network file (r.save(os)); is >> r reads one
/// with the perceptron's reader (r.load(is)), layers included. The status is
/// dropped.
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
