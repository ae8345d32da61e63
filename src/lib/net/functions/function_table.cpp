// The names and properties of the computed functions, and their public forms.
#include "net/functions/function_table.h"

#include <cstring>

namespace ruzoduvuz {

const function_entry act_entries[act_function_count] = {
    {"Act_Logistic", "logistic", true, false},
    {"Act_LogisticTbl", "logistic_table", true, false},
    {"Act_Identity", "identity", true, false},
    {"Act_IdentityPlusBias", "identity_plus_bias", true, false},
    {"Act_TanH", "tanh", true, false},
    {"Act_TanH_Xdiv2", "tanh_half", true, false},
    {"Act_Elliott", "elliott", true, false},
    {"Act_Signum", "signum", false, false},
    {"Act_Signum0", "signum0", false, false},
    {"Act_StepFunc", "step", false, false},
    {"Act_Perceptron", "perceptron", false, false},
    {"Act_Exponential", "exponential", true, true},
    {"Act_Sinus", "sinus", true, true},
    {"Act_LogSym", "log_sym", true, false},
    {"Act_Softmax", "exp_unit", true, false},
    {"Act_ReLU", "relu", true, false},
    {"Act_LeakyReLU", "leaky_relu", true, false},
    {"Act_SoftmaxNorm", "softmax", true, false},
};

const function_entry out_entries[out_function_count] = {
    {"Out_Identity", "identity", true, false},
    {"Out_Clip_01", "clip_01", true, false},
    {"Out_Clip_11", "clip_11", true, false},
    {"Out_Threshold05", "threshold_05", false, false},
};

const char* const fixed_function_names[fixed_function_count] = {
    "Act_LogisticTbl", "Act_Identity",  "Act_IdentityPlusBias", "Act_TanH",
    "Act_TanH_Xdiv2",  "Act_Elliott",   "Act_Signum",           "Act_Signum0",
    "Act_StepFunc",    "Act_Perceptron", "Act_Exponential",     "Act_Sinus",
    "Act_LogSym",      "Act_Softmax",   "Act_ReLU",             "Act_LeakyReLU",
    "Act_SoftmaxNorm", "Out_Clip_01",   "Out_Clip_11",          "Out_Threshold05",
};

namespace {

template <class F, int count>
F named(const char* name, const function_entry (&entries)[count])
{
    if (!name || !*name)
        return F(0);
    for (int k = 0; k < count; ++k)
        if (std::strcmp(name, entries[k].snns) == 0 ||
            std::strcmp(name, entries[k].short_name) == 0)
            return F(k);
    return F::kept;
}

}  // namespace

const char* snns_name(act_function f)
{
    return f < act_function::kept ? act_entries[int(f)].snns : nullptr;
}

const char* snns_name(out_function f)
{
    return f < out_function::kept ? out_entries[int(f)].snns : nullptr;
}

const char* short_name(act_function f)
{
    return f < act_function::kept ? act_entries[int(f)].short_name : nullptr;
}

const char* short_name(out_function f)
{
    return f < out_function::kept ? out_entries[int(f)].short_name : nullptr;
}

act_function act_function_named(const char* name)
{
    return named<act_function>(name, act_entries);
}

out_function out_function_named(const char* name)
{
    return named<out_function>(name, out_entries);
}

bool trainable(act_function f)
{
    return f < act_function::kept && act_entries[int(f)].trainable;
}

bool trainable(out_function f)
{
    return f < out_function::kept && out_entries[int(f)].trainable;
}

double activation(act_function f, double s, double b)
{
    return activate(f, s, b);
}

double derivative(act_function f, double x, double a)
{
    return trainable(f) ? derive(f, x, a) : 0.0;
}

double output(out_function f, double a)
{
    return apply_output(f, a);
}

}  // namespace ruzoduvuz
