// net<T,U>::write_c: the network as one self-contained C99 function that
// computes what prop() computes, operation for operation, so that compiled
// without fused multiply-adds it gives the same bits. Included by net.cpp
// after net_learn.tpp, whose refusal of a loop it shares.
#include <ruzoduvuz/mlp.h>
#include <ruzoduvuz/net.h>

#include "catalogue/catalogue.h"
#include "net/functions/network_functions.h"
#include "net/kernels/block_evaluation.h"
#include "net/order/prop_order.h"
#include "util/messages.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace ruzoduvuz {

namespace {

// The C type and constants of the code written: double, each constant the
// shortest digits that read back to the same double, so that the code
// computes the library's bits; or float (smaller and faster on small
// targets, not the same bits), each constant rounded to the nearest float
// and written with its suffix, the maths functions in their float forms.
// Negative constants stand in parentheses so that they follow any operator.
struct c_reals {
    bool single = false;

    const char* type() const { return single ? "float" : "double"; }

    std::string num(double value) const
    {
        if (std::isnan(value))
            return "NAN";
        if (std::isinf(value))
            return std::string(value > 0 ? "" : "(-") + (single ? "HUGE_VALF" : "HUGE_VAL") +
                   (value > 0 ? "" : ")");
        char text[64];
        const auto written = single ? std::to_chars(text, text + sizeof text, float(value))
                                    : std::to_chars(text, text + sizeof text, value);
        std::string digits(text, written.ptr);
        if (digits == "inf" || digits == "-inf")  // beyond the floats
            return num(value > 0 ? HUGE_VAL : -HUGE_VAL);
        if (digits.find_first_of(".e") == std::string::npos)
            digits += ".0";
        if (single)
            digits += 'f';
        return digits[0] == '-' ? "(" + digits + ")" : digits;
    }

    std::string fn(const char* name) const { return single ? std::string(name) + "f" : name; }
};

bool c_identifier(const char* name)
{
    if (!name || !*name || std::isdigit(static_cast<unsigned char>(name[0])))
        return false;
    for (const char* c = name; *c; ++c)
        if (!std::isalnum(static_cast<unsigned char>(*c)) && *c != '_')
            return false;
    return true;
}

// A name for a comment: letters, digits and a few signs only, without the
// blanks around it.
std::string comment_text(const char* name)
{
    std::string text;
    for (const char* c = name; *c; ++c)
        text += std::isalnum(static_cast<unsigned char>(*c)) || std::strchr(" _.-", *c) ? *c : '_';
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

// The output function on the C expression a.
std::string c_output(const std::string& a, out_function f, const c_reals& r)
{
    switch (f) {
    case out_function::clip_01:
        return a + " < " + r.num(0) + " ? " + r.num(0) + " : " + a + " > " + r.num(1) + " ? " +
               r.num(1) + " : " + a;
    case out_function::clip_11:
        return a + " < " + r.num(-1) + " ? " + r.num(-1) + " : " + a + " > " + r.num(1) +
               " ? " + r.num(1) + " : " + a;
    case out_function::threshold_05:
        return a + " < " + r.num(0.5) + " ? " + r.num(0) + " : " + r.num(1);
    default: return a;
    }
}

// The four partial sums of a list as the library makes them: element j
// goes to sum j % 4, each sum starting from 0 and adding in list order.
template <class U>
void write_partial_sums(std::ostream& c, const lelm<U>* links, int n, const c_reals& r)
{
    for (int k = 0; k < 4; ++k) {
        c << "    s" << k << " = " << r.num(0);
        for (int j = k; j < n; j += 4)
            c << " + o[" << links[j].org() << "] * " << r.num(links[j].w());
        c << ";\n";
    }
}

// The statements that give a unit its output from its net input: the
// partial sums s0..s3 made, s their sum, b its bias (a constant or a table
// entry), each function's formula as function_table.h computes it, with
// the network's own logistic (the perceptron caps its exponent at 700).
// A softmax unit keeps x, normalised once every unit is computed. uses
// gathers the variables the statements need.
struct c_variables {
    bool x = false;
};

void write_unit_output(std::ostream& c, act_function act, out_function out,
                       const std::string& target, const std::string& b, bool capped,
                       const std::string& indent, const c_reals& r, c_variables& uses)
{
    auto n = [&](double v) { return r.num(v); };
    const std::string exp = r.fn("exp");
    // The library's tanh: 1 - 2 / (e^2|v| + 1) with the sign of v.
    auto fast_tanh = [&](const std::string& v) {
        return r.fn("copysign") + "(" + n(1) + " - " + n(2) + " / (" + exp + "(" + n(2) + " * " +
               r.fn("fabs") + "(" + v + ")) + " + n(1) + "), " + v + ")";
    };
    c << indent << "s = (s0 + s1) + (s2 + s3);\n";
    auto logistic = [&](const std::string& after) {
        if (capped) {
            uses.x = true;
            c << indent << "x = -s - " << b << ";\n"
              << indent << "if (x > " << n(700) << ")\n" << indent << "    x = " << n(700)
              << ";\n"
              << indent << "a = " << n(1) << " / (" << exp << "(x) + " << n(1) << ")" << after
              << ";\n";
        } else {
            c << indent << "a = " << n(1) << " / (" << n(1) << " + " << exp << "(-s - " << b
              << "))" << after << ";\n";
        }
    };
    auto with_x = [&](const std::string& formula) {
        uses.x = true;
        c << indent << "x = s + " << b << ";\n" << indent << "a = " << formula << ";\n";
    };
    switch (act) {
    case act_function::logistic:
    case act_function::logistic_table: logistic(""); break;
    case act_function::log_sym: logistic(" - " + n(0.5)); break;
    case act_function::identity: c << indent << "a = s;\n"; break;
    case act_function::identity_plus_bias:
    case act_function::softmax: with_x("x"); break;
    case act_function::tanh: with_x(fast_tanh("x")); break;
    case act_function::tanh_half:
        with_x("x < " + n(-9) + " ? " + n(-9) + " : x > " + n(9) + " ? " + n(9) + " : x");
        c << indent << "x = a / " << n(2) << ";\n" << indent << "a = " << fast_tanh("x") << ";\n";
        break;
    case act_function::elliott: with_x("x / (" + n(1) + " + " + r.fn("fabs") + "(x))"); break;
    case act_function::signum:
        c << indent << "a = s > " << n(0) << " ? " << n(1) << " : " << n(-1) << ";\n";
        break;
    case act_function::signum0:
        c << indent << "a = s > " << n(0) << " ? " << n(1) << " : s < " << n(0) << " ? "
          << n(-1) << " : " << n(0) << ";\n";
        break;
    case act_function::step:
        c << indent << "a = s > " << n(0) << " ? " << n(1) << " : " << n(0) << ";\n";
        break;
    case act_function::perceptron:
        c << indent << "a = s >= " << b << " ? " << n(1) << " : " << n(0) << ";\n";
        break;
    case act_function::exponential:
        uses.x = true;
        c << indent << "x = " << b << " + s;\n"
          << indent << "a = " << exp << "(-x * x / " << n(2) << ");\n";
        break;
    case act_function::sinus:
        c << indent << "a = " << r.fn("sin") << "(" << n(0.1) << " * (" << b << " + s));\n";
        break;
    case act_function::exp_unit:
        with_x(exp + "(-x < " + n(700) + " ? -x : " + n(700) + ")");
        break;
    case act_function::relu: with_x("x > " + n(0) + " ? x : " + n(0)); break;
    case act_function::leaky_relu:
        with_x("x > " + n(0) + " ? x : " + n(leaky_relu_slope) + " * x");
        break;
    case act_function::kept: break;  // refused before
    }
    c << indent << target << " = "
      << (act == act_function::softmax ? std::string("a") : c_output("a", out, r)) << ";\n";
}

// The functions of unit t (the defaults on a network that has only those).
struct unit_pair {
    act_function act;
    out_function out;
    bool operator==(const unit_pair& o) const { return act == o.act && out == o.out; }
};

unit_pair functions_of(const unit_functions& f, int t)
{
    if (f.plain)
        return {act_function::logistic, out_function::identity};
    return {f.act[t], f.out[t]};
}

// Lists from..to-1 (in array order) whose targets are consecutive units of
// the same functions and whose origins are the same run of consecutive
// units, a run that none of the targets is in: one layer of a perceptron,
// computed by a loop.
template <class U>
bool dense_block(const neur_link<U>* lists, const unit_functions& f, int from, int to)
{
    const int n = lists[from].nl();
    if (n == 0 || to - from < 2)
        return false;
    const int first = lists[from].le()[0].org();
    const int t0 = lists[from].ta();
    if (t0 < first + n && first < t0 + (to - from))
        return false;
    for (int k = from; k < to; ++k) {
        if (lists[k].ta() != t0 + (k - from) || lists[k].nl() != n ||
            !(functions_of(f, lists[k].ta()) == functions_of(f, t0)))
            return false;
        for (int j = 0; j < n; ++j)
            if (lists[k].le()[j].org() != first + j)
                return false;
    }
    return true;
}

// The end of the longest dense block of lists that starts at from (at
// least from + 1).
template <class U>
int dense_block_end(const neur_link<U>* lists, const unit_functions& f, int nac, int from)
{
    int end = from + 1;
    while (end < nac && dense_block(lists, f, from, end + 1))
        ++end;
    return end;
}

// A layer as tables of weights and biases and a loop over its units, with
// the sums of write_partial_sums and the output of write_unit_output.
template <class T, class U>
void write_dense_block(std::ostream& c, const unit<T>* units, const neur_link<U>* lists,
                       const unit_functions& f, int from, int to, const c_reals& r,
                       c_variables& uses)
{
    const int n = lists[from].nl();
    const int first = lists[from].le()[0].org();
    const int t0 = lists[from].ta();
    const int count = to - from;
    c << "    /* units " << t0 << " to " << t0 + count - 1 << " from units " << first << " to "
      << first + n - 1 << " */\n";
    const char* const real = r.type();
    c << "    {\n        static const " << real << " w[" << count << "][" << n << "] = {\n";
    for (int k = from; k < to; ++k) {
        c << "            {";
        for (int j = 0; j < n; ++j)
            c << (j ? ", " : "") << r.num(lists[k].le()[j].w());
        c << "}" << (k + 1 < to ? "," : "") << "\n";
    }
    c << "        };\n        static const " << real << " b[" << count << "] = {";
    for (int k = from; k < to; ++k)
        c << (k > from ? ", " : "") << r.num(units[lists[k].ta()].bi());
    c << "};\n"
      << "        const " << real << "* const in = o + " << first << ";\n"
      << "        " << real << "* const out = o + " << t0 << ";\n"
      << "        int i" << (n >= 4 ? ", j" : "") << ";\n"
      << "        for (i = 0; i < " << count << "; ++i) {\n"
      << "            s0 = " << r.num(0) << ";\n            s1 = " << r.num(0) << ";\n"
      << "            s2 = " << r.num(0) << ";\n            s3 = " << r.num(0) << ";\n";
    if (n >= 4)
        c << "            for (j = 0; j + 4 <= " << n << "; j += 4) {\n"
          << "                s0 += in[j] * w[i][j];\n"
          << "                s1 += in[j + 1] * w[i][j + 1];\n"
          << "                s2 += in[j + 2] * w[i][j + 2];\n"
          << "                s3 += in[j + 3] * w[i][j + 3];\n"
          << "            }\n";
    // The elements after the last four, as the loop leaves them.
    for (int k = n - n % 4; k < n; ++k)
        c << "            s" << k % 4 << " += in[" << k << "] * w[i][" << k << "];\n";
    const unit_pair pair = functions_of(f, t0);
    write_unit_output(c, pair.act, pair.out, "out[i]", "b[i]", true, "            ", r, uses);
    c << "        }\n    }\n";
}

}  // namespace

template <class T, class U>
int net<T, U>::write_c(std::ostream& os, const char* function_name) const
{
    return write_c(os, function_name, false);
}

template <class T, class U>
int net<T, U>::write_c(std::ostream& os, const char* function_name, bool single) const
{
    if (!c_identifier(function_name)) {
        say(message_out(), msg::net_invalid_c_name, function_name ? function_name : "(null)");
        return 1;
    }
    const auto* const perceptron = dynamic_cast<const mlp<T, U>*>(this);
    const unit<T>* const units = u_.get();
    const neur_link<U>* const lists = l_.get();
    // Refused as propagation refuses: functions it does not compute.
    unit_functions f;
    if (plan_functions(units, nu_, lists, nac_, false, f))
        return 1;
    // What prop() computes: a perceptron every list in array order, a
    // generic network the lists its plan gives.
    std::vector<int> order;
    if (perceptron) {
        for (int k = 0; k < nac_; ++k)
            order.push_back(k);
    } else {
        const prop_order plan = plan_prop(units, lists, nac_, nu_, no_);
        if (!plan.complete)
            return refuse_loop();
        order = plan.lists;
    }
    // Which units take the inputs: the perceptron's first ni(), the generic
    // network's first ni() input units in unit order.
    std::vector<int> inputs;
    for (int i = 0; i < nu_ && int(inputs.size()) < ni_; ++i)
        if (perceptron || units[i].t() == 0)
            inputs.push_back(i);
    const std::vector<int> outputs = output_columns(units, nu_, no_);

    // The statements first, to know which variables they use.
    std::ostringstream body;
    c_variables uses;
    c_reals r;
    r.single = single;
    const char* const real = r.type();
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        const std::string value = "inputs[" + std::to_string(k) + "]";
        body << "    o[" << inputs[k] << "] = "
             << (units[inputs[k]].default_functions() ? value
                                                      : c_output(value, units[inputs[k]].out(), r))
             << ";\n";
    }
    for (std::size_t at = 0; at < order.size();) {
        const int k = order[at];
        const int end = perceptron ? dense_block_end(lists, f, nac_, k) : k + 1;
        if (end - k > 1) {
            write_dense_block(body, units, lists, f, k, end, r, uses);
            at += std::size_t(end - k);
            continue;
        }
        const int t = lists[k].ta();
        body << "    /* unit " << t << " */\n";
        write_partial_sums(body, lists[k].le(), lists[k].nl(), r);
        const unit_pair pair = functions_of(f, t);
        write_unit_output(body, pair.act, pair.out, "o[" + std::to_string(t) + "]",
                          r.num(units[t].bi()), perceptron != nullptr, "    ", r, uses);
        ++at;
    }
    if (!f.softmax.empty()) {
        // The output units normalised together, from the largest net input.
        body << "    /* softmax */\n    top = o[" << f.softmax[0] << "];\n";
        for (const int u : f.softmax)
            body << "    if (top < o[" << u << "])\n        top = o[" << u << "];\n";
        body << "    sum = " << r.num(0) << ";\n";
        for (const int u : f.softmax)
            body << "    o[" << u << "] = " << r.fn("exp") << "(o[" << u << "] - top);\n"
                 << "    sum += o[" << u << "];\n";
        for (const int u : f.softmax)
            body << "    o[" << u << "] = "
                 << c_output("o[" + std::to_string(u) + "] / sum", f.out[u], r) << ";\n";
    }
    for (std::size_t m = 0; m < outputs.size(); ++m)
        body << "    outputs[" << m << "] = "
             << (outputs[m] >= 0 ? "o[" + std::to_string(outputs[m]) + "]" : r.num(0))
             << ";\n";

    std::ostringstream c;
    c << "/* The network \"" << comment_text(name_) << "\" as a C99 function: " << ni_
      << " inputs, " << no_ << " outputs.\n"
      << "   It computes what the library's propagation computes, the same operations\n"
      << "   in the same order"
      << (single ? " but in single precision: its outputs are near the library's,\n"
                   "   not the same bits. */\n"
                 : ": compiled without fused multiply-adds\n"
                   "   (-ffp-contract=off) its outputs are the library's to the bit. */\n")
      << "/* The units that take inputs[0], inputs[1], ...:";
    for (const int u : inputs)
        c << ' ' << u;
    c << ".\n";
    for (std::size_t m = 0; m < outputs.size(); ++m) {
        c << "   outputs[" << m << "]: ";
        if (outputs[m] < 0)
            c << "no output unit, 0";
        else
            c << "unit " << outputs[m] << " \"" << comment_text(units[outputs[m]].nm()) << "\"";
        c << (m + 1 < outputs.size() ? "\n" : "");
    }
    c << " */\n"
      << "#include <math.h>\n\n"
      << "void " << function_name << "(const " << real << "* inputs, " << real
      << "* outputs)\n{\n";
    if (nu_ > 0) {
        c << "    " << real << " o[" << nu_ << "] = {";
        for (int i = 0; i < nu_; ++i)
            c << (i ? ", " : "") << r.num(units[i].o());
        c << "};\n";
    }
    if (!order.empty())
        c << "    " << real << " s0, s1, s2, s3, s, a;\n";
    if (uses.x)
        c << "    " << real << " x;\n";
    if (!f.softmax.empty())
        c << "    " << real << " top, sum;\n";
    c << "    (void)inputs;\n" << body.str() << "}\n";
    os << c.str();
    return os ? 0 : 1;
}

}  // namespace ruzoduvuz
