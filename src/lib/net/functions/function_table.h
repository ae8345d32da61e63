// The one table of what each activation and output function computes and
// its derivative: propagation, whole-base evaluation, training and the
// network file all look the functions up here. The forms are inline so that
// a pass applies a unit's function without a call once it has looked the
// function up for the unit's list.
#ifndef RUZODUVUZ_NET_FUNCTION_TABLE_H
#define RUZODUVUZ_NET_FUNCTION_TABLE_H

#include <ruzoduvuz/functions.h>

#include <cmath>

namespace ruzoduvuz {

constexpr int act_function_count = int(act_function::kept);
constexpr int out_function_count = int(out_function::kept);

// What the rest of the library needs to know of each function beside its
// formula.
struct function_entry {
    const char* snns;        // the name in network files
    const char* short_name;  // the enumerator's name
    bool trainable;          // training can follow it
    bool needs_net_input;    // its derivative needs x, not only the activation
};
extern const function_entry act_entries[act_function_count];
extern const function_entry out_entries[out_function_count];

// The logistic as the generic network computes it.
template <class T>
inline T plain_logistic(T s, T b)
{
    return T(1) / (T(1) + std::exp(-s - b));
}

// tanh(x) as 1 - 2 / (e^2|x| + 1) with the sign of x: the exponential costs
// a third of the library's tanh, and the result is within 3e-16 of tanh(x)
// (relative error below 1e-15 for |x| >= 0.5, below 4e-12 nearer 0).
template <class T>
inline T fast_tanh(T x)
{
    const T t = 1 - 2 / (std::exp(2 * std::fabs(x)) + 1);
    return std::copysign(t, x);
}

// The activation of a unit of net input s and bias b; logistic(s, b) makes
// the logistics, so that each network class keeps its own form of them.
template <class T, class Logistic>
inline T activate(act_function f, T s, T b, Logistic logistic)
{
    const T x = s + b;
    switch (f) {
    case act_function::logistic:
    case act_function::logistic_table:
        return logistic(s, b);
    case act_function::identity:
        return s;
    case act_function::identity_plus_bias:
        return x;
    case act_function::tanh:
        return fast_tanh(x);
    case act_function::tanh_half: {
        const T clipped = x < T(-9) ? T(-9) : x > T(9) ? T(9) : x;
        return fast_tanh(clipped / 2);
    }
    case act_function::elliott:
        return x / (1 + std::fabs(x));
    case act_function::signum:
        return s > 0 ? T(1) : T(-1);
    case act_function::signum0:
        return s > 0 ? T(1) : s < 0 ? T(-1) : T(0);
    case act_function::step:
        return s > 0 ? T(1) : T(0);
    case act_function::perceptron:
        return s >= b ? T(1) : T(0);
    case act_function::exponential: {
        const T y = b + s;
        return std::exp(-y * y / 2);
    }
    case act_function::sinus:
        return std::sin(T(0.1) * (b + s));
    case act_function::log_sym:
        return logistic(s, b) - T(0.5);
    case act_function::exp_unit:
        // Capped as the perceptron caps its logistic: beyond, e^-x overflows.
        return std::exp(-x < T(700) ? -x : T(700));
    case act_function::relu:
        return x > 0 ? x : T(0);
    case act_function::leaky_relu:
        return x > 0 ? x : T(leaky_relu_slope) * x;
    case act_function::softmax:
        return x;  // normalised over the outputs once they are all computed
    case act_function::kept:
        break;
    }
    return x;
}

template <class T>
inline T activate(act_function f, T s, T b)
{
    return activate(f, s, b, plain_logistic<T>);
}

// The derivative training uses, from the net input with bias x and the
// activation a (see derivative() in functions.h).
template <class T>
inline T derive(act_function f, T x, T a)
{
    switch (f) {
    case act_function::logistic:
    case act_function::logistic_table:
        return a * (1 - a);
    case act_function::identity:
    case act_function::identity_plus_bias:
    case act_function::softmax:
        return T(1);
    case act_function::tanh:
        return 1 - a * a;
    case act_function::tanh_half:
        return (1 - a * a) / 2;
    case act_function::elliott: {
        const T q = 1 - std::fabs(a);
        return q * q;
    }
    case act_function::exponential:
        return -x * a;
    case act_function::sinus:
        return T(0.1) * std::cos(T(0.1) * x);
    case act_function::log_sym:
        return T(0.25) - a * a;
    case act_function::exp_unit:
        return -a;
    case act_function::relu:
        return a > 0 ? T(1) : T(0);
    case act_function::leaky_relu:
        return a > 0 ? T(1) : T(leaky_relu_slope);
    default:
        return T(0);
    }
}

template <class T>
inline T apply_output(out_function f, T a)
{
    switch (f) {
    case out_function::clip_01:
        return a < 0 ? T(0) : a > 1 ? T(1) : a;
    case out_function::clip_11:
        return a < -1 ? T(-1) : a > 1 ? T(1) : a;
    case out_function::threshold_05:
        return a < T(0.5) ? T(0) : T(1);
    default:
        return a;
    }
}

// Units hold their functions as numbers of the process's name table (see
// snns/function_names.h). The computed functions' names are entered first,
// in the order of fixed_function_names, so that a number tells the function
// directly (detail::act_of_number in functions.h): 0 is the default, then
// the activations after the logistic, then the output functions after the
// identity.
constexpr int fixed_function_count = act_function_count - 1 + out_function_count - 1;
extern const char* const fixed_function_names[fixed_function_count];

inline act_function act_of_id(unsigned short id)
{
    return detail::act_of_number(id);
}

inline out_function out_of_id(unsigned short id)
{
    return detail::out_of_number(id);
}

inline unsigned short id_of(act_function f)
{
    return static_cast<unsigned short>(f);
}

inline unsigned short id_of(out_function f)
{
    return f == out_function::identity
               ? 0
               : static_cast<unsigned short>(int(f) + act_function_count - 1);
}

}  // namespace ruzoduvuz

#endif
