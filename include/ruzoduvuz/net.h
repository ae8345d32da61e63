// net<T,U>: the generic network, an array of units and an array of incoming
// link lists; propagation, on-line back-propagation, the SNNS simulator's
// learning functions and SNNS network files.
#ifndef RUZODUVUZ_NET_H
#define RUZODUVUZ_NET_H

#include <ruzoduvuz/learning.h>
#include <ruzoduvuz/link.h>
#include <ruzoduvuz/unit.h>

#include <functional>
#include <iosfwd>
#include <memory>

namespace ruzoduvuz {

template <class T>
class pat;

struct learning_state;

/// How a network does on a pattern base, as score() measures it. mse and mae
/// are means over every output value of every pattern (np() x no() values)
/// of (t - o)^2 and |t - o|; rate is the fraction of patterns classified
/// right: the largest output where the largest target is (the first of equal
/// values), or, with one output, output and target on the same side of 0.5,
/// 0.5 itself on the side below: an output of exactly 0.5 is right for a
/// target of 0 (or of 0.5) and wrong for a target of 1.
template <class T>
struct net_score {
    T mse;
    T mae;
    T rate;
};

/// T is the type of unit values and patterns, U the type of weights. Units are
/// numbered from 0; lists are kept in ascending order of target by add_link,
/// pmc and load. Status results: 0 success, 1 refusal; messages go to standard
/// output, in the language set_message_language chose (the texts quoted here
/// are the French ones). Virtual operations are called through the virtual table, so that a
/// derived class (mlp) takes part. Should an allocation fail (std::bad_alloc),
/// every operation leaves a network whose counts match its arrays and whose
/// lists name its own units; init, pmc and assignment leave it as it was.
template <class T, class U>
class net {
public:
    /// Name "", all counts 0, no arrays.
    net();
    /// A fully connected layered perceptron built by pmc().
    net(const char* name, int nlayers, const int* sizes);
    /// load(file); a failed load leaves what was read so far.
    explicit net(const char* file);
    /// init() with the same arguments.
    net(const char* name, int nu, int nl, int nac, int ni, int no, int fo,
        const int* ta, const int* n, const int* const* org);
    /// Deep copies: same name, counts, units, lists and renum scratch slot.
    net(const net& other);
    net& operator=(const net& other);
    virtual ~net();

    /// Releases what the network held, then stores the counts as passed (no
    /// consistency check), makes nu default units typed from ni and fo, and
    /// list i with target ta[i] and origins org[i][0..n[i]-1], weights 0.
    /// Units ni .. fo-1 are hidden, fo .. nu-1 outputs, the rest inputs (the
    /// ranges are kept within the unit array). The tables may be null when
    /// nac is 0. Names are cut to 19 characters.
    virtual void init(const char* name, int nu, int nl, int nac, int ni, int no,
                      int fo, const int* ta, const int* n, const int* const* org);
    /// Releases everything: name "", all counts 0, no arrays.
    virtual void empty();
    /// Dumps the counts, every unit and every list to standard output.
    virtual void aff() const;

    /// Appends a unit as number nu(), counting it in ni() or no() by its type;
    /// fo() then names the first output unit (nu() when there is none). A type
    /// outside 0..2 is fatal, checked before the network changes.
    virtual void add_neur(const char* name, int t, int x, int y, int z, T bi, T o);
    /// Removes unit k with its list and every link from it, renumbering the
    /// units above it; removes every list left empty and recomputes fo() as
    /// add_neur does. 1 (nothing changed) when k is outside 0 .. nu()-1.
    virtual int del_neur(int k);
    /// Adds a list of n fresh elements for target ta in ascending place; 0.
    /// A ta outside 0 .. nu()-1 is refused: "Pas de neurone <ta> dans le
    /// reseau.\n", 1, nothing changed.
    /// A target with a list already: "Le lien vers <ta> existe deja.\n", that
    /// list reset to n fresh elements, result 1.
    virtual int add_link(int ta, int n);
    /// Removes the list of ta; 0. Refused (1) with "Il n'y a aucun lien a
    /// enlever.\n" when there are no lists, "Pas de lien vers <ta>.\n" when ta
    /// has none.
    virtual int del_link(int ta);
    /// Adds a link org -> ta with weight w to ta's list (an existing link only
    /// gets the weight, with the list's message); 0, or 1 when ta has no list.
    /// A ta or org outside 0 .. nu()-1 is refused as add_link refuses it.
    virtual int add_le(int ta, int org, U w);
    /// Removes the link org -> ta, and the list once empty; 0. 1 when ta has
    /// no list, or (with the list's message) no link from org.
    virtual int del_le(int ta, int org);
    /// Releases what the network held, then builds a fully connected
    /// perceptron of nlayers (at least 1) layers of sizes[k] units: units named
    /// "Unite %d" at (layer, index, 0), all weights and biases 0.
    virtual void pmc(const char* name, int nlayers, const int* sizes);

    /// SNNS network definition files (V1.4-3D, and the other versions the
    /// simulator writes). load() replaces the content; the file form writes
    /// "Chargement du reseau <file>" first. 1 when the file is missing or holds
    /// what the network cannot represent (dual units, sites) or cannot read,
    /// each refusal with "Ligne <n> : <reason>."; 0 otherwise, with a warning
    /// ("Attention : ...") for special units, for Act_LogisticTbl (computed
    /// as the exact logistic), for function names the library keeps but does
    /// not compute (see functions.h), and for a number of pairs other than
    /// the announced one; a file cut inside a target line is refused. A stream
    /// that cannot seek (a pipe, std::cin) reads as a file does, nothing made
    /// from the announced unit count (a refusal among the unit lines then
    /// leaves the network as it was). save() writes the fixed subset of the
    /// format, with the function names the units carry; it refuses (1,
    /// "<what> : ecriture impossible.", nothing written) a network that load()
    /// could not read back: a network name holding a line end, a unit name
    /// holding a line end or "|", a bias or a weight that is not finite. Files,
    /// and a caller's streams, are written and read in the classic "C" locale
    /// whatever the stream's own (no decimal comma, no thousands separator);
    /// a caller's stream gets its locale back afterwards.
    virtual int load(const char* file);
    virtual int load(std::istream& is);
    virtual int save(const char* file) const;
    virtual int save(std::ostream& os) const;
    /// save() when exact is false. When exact is true, every real (outputs,
    /// biases, weights) is written as the shortest text that reads back to the
    /// same value, the layout of every line otherwise the same: a network
    /// saved so and loaded back computes the same bits, provided each list
    /// holds its origins in ascending order, each once, as every list that
    /// load, pmc and add_le make does. The reader puts a list that init or
    /// set_or left in another order in ascending order, and its sum may then
    /// round otherwise.
    int save(const char* file, bool exact) const;
    int save(std::ostream& os, bool exact) const;

    /// Number of the first unit equal to v (output not compared), or -1.
    virtual int get_neur(const unit<T>& v);
    /// Index in the list array of the first list of target ta, or -1.
    virtual int get_link(int ta);

    /// Loads input vector i of p into the input units (each through its
    /// output function), then prop(). 1 when the input widths differ or i is
    /// outside 0..p.np()-1, and as prop() refuses (the inputs taken even so).
    virtual int prop(const pat<T>& p, int i);
    /// Computes every computable unit from its list, as passes repeated over
    /// the lists until the outputs are computed would, but each unit once, in
    /// an order planned for the call: its activation of its net input and
    /// bias, then its output function (the softmax over the output units that
    /// carry it once they are all computed). Units that no list computes keep
    /// their outputs. 1 with "Le reseau est boucle..." when outputs depend on
    /// a loop; 1, nothing computed, with "Fonction <name> non calculee par la
    /// bibliotheque, neurones : <units>." when a list's target or an input
    /// unit carries a function the library only keeps, or "Fonction
    /// Act_SoftmaxNorm hors des sorties qui ne nourrissent aucun neurone,
    /// neurones : <units>." (units in library numbers).
    virtual int prop();
    /// Reseeds the system generator, then draws every weight and list target's
    /// bias in [lo, hi].
    virtual void rand_w(U lo, U hi);
    /// ncyc cycles of on-line back-propagation over p at rate r, patterns in a
    /// fresh random order each cycle, each unit stepped with its own
    /// derivative (softmax outputs with cross-entropy: error term t - o);
    /// *err (when not null) gets the summed absolute output error. 1 when the
    /// widths differ or a pass fails; 1, nothing changed, with prop's messages
    /// or "Fonction <name> sans derivee : apprentissage impossible, neurones :
    /// <units>." when a list's target has a step, sign or threshold function.
    virtual int backprop(const pat<T>& p, int ncyc, U r, int verbose, T* err);
    /// The same training, calling on_cycle(c, e) after each cycle c (counted
    /// from 0) with e, that cycle's summed absolute output error; training
    /// ends after the first cycle for which it returns false (result 0).
    /// An empty on_cycle, or one that always returns true, trains exactly as
    /// the call above. on_cycle may evaluate the network (prop_all, score,
    /// save) but must not change it.
    virtual int backprop(const pat<T>& p, int ncyc, U r, int verbose, T* err,
                         const std::function<bool(int, T)>& on_cycle);

    /// The learning function train() uses (Std_Backpropagation with its usual
    /// parameters until one is set or a file names one). Setting one of
    /// another name drops the state the former carried; new parameters for
    /// the same function keep it, as the simulator does.
    void set_learning_function(const ruzoduvuz::learning_function& f);
    const ruzoduvuz::learning_function& learning_function() const { return function_; }
    /// Drops what the learning function carries from cycle to cycle (step
    /// sizes, previous steps and slopes, the conjugate gradient search), so
    /// that the next train() starts afresh. Every structural edit, init,
    /// pmc, load, rand_w and assignment does the same; a copy starts afresh
    /// too. Neither the state nor the parameters are saved in files. Weights
    /// changed in place through u() and l() keep it.
    void reset_learning_state();

    /// ncyc cycles of the learning function over p: the simulator's rule for
    /// it (see learning.h), errors handed back through the weights as they
    /// stand before the pattern's step, patterns in the base's order unless
    /// options.shuffle, the k-th output unit in unit order taking target k.
    /// The state the function carries is kept with the network, so two calls
    /// of n cycles do what one of 2n does. *err (when not null) gets the
    /// last cycle's error, the sum of (t - o)^2 over the outputs not within
    /// the tolerance (0 for ncyc 0); on_cycle(c, e), when not empty, is
    /// called after each cycle c with that cycle's error and ends training
    /// when it returns false. Unit outputs are left as they were. Refused
    /// (1, nothing changed) with backprop's message when the widths differ,
    /// with "Fonction d'apprentissage <name> inconnue : apprentissage
    /// impossible." for a function the library does not know, with the
    /// message naming the units whose activation or output function training
    /// cannot follow, and with prop's message when the outputs depend on a
    /// loop. Each unit learns through the derivative of its own activation
    /// function. A perceptron trains with its own propagation.
    virtual int train(const pat<T>& p, int ncyc, int verbose, T* err,
                      const std::function<bool(int, T)>& on_cycle,
                      const training_options& options);
    int train(const pat<T>& p, int ncyc, int verbose, T* err,
              const std::function<bool(int, T)>& on_cycle = {});

    /// The outputs of the output units (in unit order) for every pattern of p:
    /// row i of out (np() x no() values, row by row) holds what prop(p, i)
    /// followed by reading the output units gives on the network as it stands,
    /// to the bit, for any number of threads (out must hold p.np() x no()
    /// values; a column without an output unit gets 0; nothing is written for
    /// an empty base). The network is left unchanged,
    /// so several threads may evaluate one network at once. threads is a
    /// bound: the patterns go in blocks of 8, and only as many threads run
    /// as pay for the blocks at hand (the time of a block, measured on
    /// earlier calls, against the cost of handing blocks to helper threads),
    /// never more than the blocks or the processors the process may run on;
    /// 0 means as many as pay, below 0 counts as 1. Refused (1) as prop
    /// refuses: input widths that differ, or a network whose outputs cannot
    /// be computed (with prop's messages); also (1, nothing written) when
    /// np x no values are more than an array can hold. On a network that is
    /// an mlp, the perceptron's own pass is used.
    int prop_all(const pat<T>& p, T* out, int threads = 1) const;
    /// The same evaluation of np input vectors laid out row by row in inputs
    /// (np x ni values, row q being pattern q's inputs), to the bit what the
    /// form above gives on a base holding those rows; out must hold np x no()
    /// values. requires: ni == ni(), np >= 0, inputs not null when np > 0;
    /// refused (1, nothing written) otherwise, as the form above refuses
    /// other widths.
    int prop_all(const T* inputs, int np, int ni, T* out, int threads = 1) const;
    /// Scores the outputs prop_all gives against the targets of p into s
    /// (see net_score); an empty base scores 0 everywhere. Refused (1, s
    /// unchanged) as prop_all refuses, and when the output widths differ.
    int score(const pat<T>& p, net_score<T>& s, int threads = 1) const;
    /// Writes the network as one self-contained C99 source file (needing only
    /// <math.h>, allocating nothing, no globals) that defines
    /// void function_name(const double* inputs, double* outputs): ni() inputs
    /// in, no() outputs out, exactly what prop(p, i) followed by reading the
    /// output units computes (as prop_all gives it), the same operations in
    /// the same order with every weight, bias and kept output written in
    /// exact digits, so that compiled with -ffp-contract=off (no fused
    /// multiply-adds) it gives the same bits. On a perceptron the layers are
    /// loops over tables of weights; on a generic network each unit is a
    /// statement, in the order its propagation plans. 0; 1 with a message,
    /// nothing written, when function_name is not a C identifier
    /// ("Nom de fonction C invalide : <name>.") or, with prop's message, when
    /// the outputs depend on a loop; 1 when the stream fails.
    int write_c(std::ostream& os, const char* function_name) const;
    /// write_c(os, function_name) when single is false; when true, the same
    /// code in single precision (float inputs, outputs, tables and maths,
    /// every constant rounded to the nearest float) for small targets: its
    /// outputs are near the library's, not the same bits.
    int write_c(std::ostream& os, const char* function_name, bool single) const;
    /// learn_p() on the list of unit ta; nothing when ta has none.
    virtual void learn(int ta, U e, U r);
    /// Length of ta's list, or 0 when it has none.
    virtual int nlink(int ta);
    /// Shows the outputs of the output units on standard output; leaves the
    /// precision of standard output at 5.
    virtual void af_out(int verbose) const;
    /// Estimate of the bytes save() writes; INT_MAX when it does not fit an int.
    virtual int bytesize() const;
    /// Gradient step on list k (a valid index) with error term e and rate r;
    /// returns the target's derivative: o(1 - o) for the default functions,
    /// otherwise its activation's (see derivative() in functions.h, 0 for
    /// those training cannot follow).
    virtual T learn_p(int k, U e, U r);
    /// Copies unit a over number b and rewrites every reference to a into b;
    /// nu() names the scratch slot. Refused (1, nothing changed) with
    /// "Renum: mauvais nos de neurones : <a> vers <b>.\n" unless a and b are
    /// not negative and either b == nu() and a < nu(), or b < nu() and
    /// a <= nu(). The order of lists and elements is not restored.
    virtual int renum(int a, int b);

    net& operator+=(const unit<T>& v);       ///< add_neur with v's fields
    net& operator-=(const unit<T>& v);       ///< del_neur(get_neur(v))
    /// add_link, then s's elements; s may be one of this network's own lists.
    net& operator+=(const neur_link<U>& s);
    net operator+(const unit<T>& v) const;
    net operator-(const unit<T>& v) const;
    net operator+(const neur_link<U>& s) const;

    const char* nm() const { return name_; }
    int nu() const { return nu_; }
    int nl() const { return nl_; }
    int nac() const { return nac_; }
    int ni() const { return ni_; }
    int no() const { return no_; }
    int fo() const { return fo_; }
    /// The name of unit k's activation (output) function; null for the
    /// defaults (Act_Logistic, Out_Identity) or k outside 0..nu()-1. save()
    /// writes them back.
    const char* act_func(int k) const { return k >= 0 && k < nu_ ? u_[k].act_func() : nullptr; }
    const char* out_func(int k) const { return k >= 0 && k < nu_ ? u_[k].out_func() : nullptr; }
    /// The arrays themselves (null when empty); callers may change values.
    unit<T>* u() const { return u_.get(); }
    neur_link<U>* l() const { return l_.get(); }

protected:
    char name_[20] = {};
    int nu_ = 0;
    int nl_ = 0;
    int nac_ = 0;
    int ni_ = 0;
    int no_ = 0;
    int fo_ = 0;
    std::unique_ptr<unit<T>[]> u_;
    std::unique_ptr<neur_link<U>[]> l_;
    unit<T> scratch_;  ///< the slot numbered nu() during renum rotations
    ruzoduvuz::learning_function function_;
    std::unique_ptr<learning_state> learning_;  ///< null until trained, and after a reset
};

/// os << r calls r.save(os); is >> r calls r.load(is). The status is dropped.
template <class T, class U>
std::ostream& operator<<(std::ostream& os, const net<T, U>& r);
template <class T, class U>
std::istream& operator>>(std::istream& is, net<T, U>& r);

extern template class net<double, double>;
extern template std::ostream& operator<<(std::ostream&, const net<double, double>&);
extern template std::istream& operator>>(std::istream&, net<double, double>&);

}  // namespace ruzoduvuz

#ifndef RUZODUVUZ_NO_GLOBAL_NAMES
using ruzoduvuz::net;
using ruzoduvuz::net_score;
#endif

#endif
