// The activation and output functions units compute: their SNNS names,
// their values and their derivatives.
#ifndef RUZODUVUZ_FUNCTIONS_H
#define RUZODUVUZ_FUNCTIONS_H

namespace ruzoduvuz {

/// The activation functions the library computes, by what a unit does with
/// its net input s (the weighted sum of its origins' outputs) and its bias b,
/// x = s + b. Every one but the last three carries the SNNS simulator's name
/// (snns_name) and computes what the simulator computes; relu, leaky_relu and
/// softmax are this library's own (a file that names them loads only here).
/// kept stands for any other name a unit carries from a file (the ART and RBF
/// families, Act_Product, ...): the name is kept and written back, but a
/// network with such a unit is refused by propagation, evaluation and training.
enum class act_function : unsigned char {
    logistic,            ///< Act_Logistic, 1 / (1 + e^-x); the default
    logistic_table,      ///< Act_LogisticTbl, computed as the exact logistic
    identity,            ///< Act_Identity, s (bias ignored)
    identity_plus_bias,  ///< Act_IdentityPlusBias, x
    tanh,                ///< Act_TanH, tanh(x)
    tanh_half,           ///< Act_TanH_Xdiv2, tanh(x' / 2), x' = x clipped to [-9, 9]
    elliott,             ///< Act_Elliott, x / (1 + |x|)
    signum,              ///< Act_Signum, 1 if s > 0, else -1
    signum0,             ///< Act_Signum0, 1, -1 or 0 by the sign of s
    step,                ///< Act_StepFunc, 1 if s > 0, else 0
    perceptron,          ///< Act_Perceptron, 1 if s >= b, else 0
    exponential,         ///< Act_Exponential, e^(-x^2 / 2)
    sinus,               ///< Act_Sinus, sin(0.1 x)
    log_sym,             ///< Act_LogSym, logistic(x) - 0.5
    exp_unit,            ///< Act_Softmax, e^-x per unit, not normalised (the exponent capped at 700)
    relu,                ///< Act_ReLU, max(x, 0)
    leaky_relu,          ///< Act_LeakyReLU, x if x > 0, else leaky_relu_slope x
    softmax,             ///< Act_SoftmaxNorm, e^x_k / sum_j e^x_j over the output units
                         ///< that carry it; trained with cross-entropy (error term t - o)
    kept                 ///< a name kept from a file, not computed
};

/// The output functions, o = out(a) of the unit's activation a; input units
/// apply theirs to the pattern value.
enum class out_function : unsigned char {
    identity,      ///< Out_Identity, a; the default
    clip_01,       ///< Out_Clip_01, a clipped to [0, 1]
    clip_11,       ///< Out_Clip_11, a clipped to [-1, 1]
    threshold_05,  ///< Out_Threshold05, 0 if a < 0.5, else 1 (a = 0.5 gives 1)
    kept           ///< a name kept from a file, not computed
};

namespace detail {

/// Units hold their functions as numbers of the process's table of function
/// names, whose first entries are the computed functions' names: 0 stands
/// for the default, 1 .. kept - 1 for the other activations in their order
/// here, then come the output functions after the identity, then the names
/// the library only keeps.
constexpr act_function act_of_number(unsigned short id)
{
    return id < static_cast<unsigned short>(act_function::kept) ? static_cast<act_function>(id)
                                                                 : act_function::kept;
}

constexpr out_function out_of_number(unsigned short id)
{
    const int k = id == 0 ? 0 : int(id) - (int(act_function::kept) - 1);
    return k >= 0 && k < int(out_function::kept) ? static_cast<out_function>(k)
                                                  : out_function::kept;
}

}  // namespace detail

/// The slope of Act_LeakyReLU below 0.
constexpr double leaky_relu_slope = 0.01;

/// The SNNS name ("Act_TanH", "Out_Clip_01"); null for kept.
const char* snns_name(act_function f);
const char* snns_name(out_function f);
/// The short name ("tanh", "clip_01"): the enumerator's own; null for kept.
const char* short_name(act_function f);
const char* short_name(out_function f);
/// The function an SNNS name or a short name stands for; kept for any other
/// name, the default (logistic, identity) for null or "".
act_function act_function_named(const char* name);
out_function out_function_named(const char* name);

/// True when training can follow the function: false for the steps and
/// signs (signum, signum0, step, perceptron), threshold_05 and kept.
bool trainable(act_function f);
bool trainable(out_function f);

/// The activation of a unit with net input s and bias b (for softmax, x
/// itself: the normalisation is made over the output units together).
double activation(act_function f, double s, double b);
/// The derivative training uses, in terms of the net input with bias x and
/// the activation a: a(1 - a) for the logistics, 1 - a^2 for tanh,
/// (1 - a^2) / 2 for tanh_half, (1 - |a|)^2 for elliott, 0.25 - a^2 for
/// log_sym, -x a for exponential, 0.1 cos(0.1 x) for sinus, -a for exp_unit,
/// 1 or 0 (leaky_relu_slope) for relu (leaky_relu) by a > 0, 1 for the
/// identities and for softmax (with cross-entropy); 0 for the functions that
/// are not trainable.
double derivative(act_function f, double x, double a);
/// The output of a unit of activation a (a itself for kept).
double output(out_function f, double a);

}  // namespace ruzoduvuz

#ifndef RUZODUVUZ_NO_GLOBAL_NAMES
using ruzoduvuz::act_function;
using ruzoduvuz::act_function_named;
using ruzoduvuz::activation;
using ruzoduvuz::derivative;
using ruzoduvuz::out_function;
using ruzoduvuz::out_function_named;
using ruzoduvuz::output;
using ruzoduvuz::short_name;
using ruzoduvuz::snns_name;
using ruzoduvuz::trainable;
#endif

#endif
