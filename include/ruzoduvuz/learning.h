// learning_function: which of the simulator's learning functions for
// feed-forward networks a network trains with, and its parameters.
#ifndef RUZODUVUZ_LEARNING_H
#define RUZODUVUZ_LEARNING_H

#include <array>
#include <initializer_list>
#include <string>

namespace ruzoduvuz {

/// The learning functions the training call knows, by their SNNS names, with
/// their parameters in the simulator's order:
/// - Std_Backpropagation [eta, dmax]: on-line gradient step;
/// - BackpropMomentum [eta, mu, c, dmax]: on-line, momentum mu and the
///   flat-spot constant c added to every derivative;
/// - BackpropBatch [eta, dmax]: one step per cycle along the mean gradient;
/// - BackpropWeightDecay [eta, d, wmin, dmax]: on-line, every weight and bias
///   decayed by d times itself; links whose weight is below wmin in size at
///   the end of a cycle are removed (and the lists they leave empty);
/// - Rprop [delta0, deltamax, alpha]: per cycle, sign-driven step sizes (0
///   gives 0.001 and 2.0; decay 10^-alpha, none for alpha 0);
/// - Quickprop [eta, mu, nu, dmax]: per cycle, the quadratic step capped at
///   mu times the last, decay nu;
/// - SCG [sigma1, lambda1, dmax, tol]: one scaled conjugate gradient
///   iteration per cycle (0 gives 1e-4, 1e-6 and 1e-8).
/// dmax is the tolerance: an output with |t - o| <= dmax adds nothing.
enum class learning_kind {
    std_backpropagation,
    backprop_momentum,
    backprop_batch,
    backprop_weight_decay,
    rprop,
    quickprop,
    scg,
    unknown  ///< a name read from a file that the library does not train with
};

/// A learning function: its name and five parameters (those not given are 0,
/// as the simulator's panel always passes five). A value type: copy it,
/// compare it, hand it to net::set_learning_function.
class learning_function {
public:
    static constexpr int max_parameters = 5;

    /// Std_Backpropagation with its usual parameters.
    learning_function();
    /// The function of that name with its usual parameters (below); a name
    /// the library does not know is kept as it is (kind() unknown), so that
    /// it can be written back to a file. Names are compared exactly.
    explicit learning_function(const std::string& name);
    /// The function of that name with exactly the parameters given, in the
    /// simulator's order, the rest 0; more than five are ignored.
    learning_function(const std::string& name, std::initializer_list<double> parameters);
    learning_function(const std::string& name, const double* parameters, int count);

    /// The usual parameters a name alone gives: the rate eta 0.2 for the
    /// back-propagation family and Quickprop, BackpropMomentum's mu 0.5 and
    /// c 0.1, BackpropWeightDecay's d 0.0001, Quickprop's mu 1.75 and nu
    /// 0.0001, and every tolerance 0; Rprop and SCG all 0, which the
    /// functions replace by their own defaults.
    static std::array<double, max_parameters> usual_parameters(learning_kind kind);

    const std::string& name() const { return name_; }
    learning_kind kind() const { return kind_; }
    /// Parameter i (0 .. 4) in the simulator's order.
    double parameter(int i) const { return parameters_[i]; }
    const std::array<double, max_parameters>& parameters() const { return parameters_; }
    /// Whether the network trains on the whole base before each update
    /// (BackpropBatch, Rprop, Quickprop, SCG), which can share the base out
    /// among threads.
    bool per_epoch() const;

    bool operator==(const learning_function& other) const;
    bool operator!=(const learning_function& other) const { return !(*this == other); }

private:
    std::string name_;
    learning_kind kind_;
    std::array<double, max_parameters> parameters_;
};

/// How the training call goes about its cycles. threads: how many threads
/// share out the base for the functions that update per cycle (below 1
/// counts as 1); the weights are the same to the bit whatever the count. The
/// on-line functions run on the caller's thread. shuffle: present the
/// patterns of each cycle in a random order drawn from the system generator
/// (not reseeded) instead of the base's order; the functions that update per
/// cycle sum over the base in its order regardless.
struct training_options {
    int threads = 1;
    bool shuffle = false;
};

}  // namespace ruzoduvuz

#ifndef RUZODUVUZ_NO_GLOBAL_NAMES
using ruzoduvuz::learning_function;
using ruzoduvuz::learning_kind;
using ruzoduvuz::training_options;
#endif

#endif
