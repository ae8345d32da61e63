// net<T,U>::write_c: the network as one self-contained C99 function that
// computes what prop() computes, operation for operation, so that compiled
// without fused multiply-adds it gives the same bits. Included by net.cpp
// after net_learn.tpp, whose refusal of a loop it shares.
#include <ruzoduvuz/mlp.h>
#include <ruzoduvuz/net.h>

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

// A double as a C constant that reads back to the same value: the
// shortest digits, always with a point or an exponent, negative values in
// parentheses so that they follow any operator.
std::string c_constant(double value)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value > 0 ? "HUGE_VAL" : "(-HUGE_VAL)";
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, value);
    std::string digits(text, written.ptr);
    if (digits.find_first_of(".e") == std::string::npos)
        digits += ".0";
    return digits[0] == '-' ? "(" + digits + ")" : digits;
}

bool c_identifier(const char* name)
{
    if (!name || !*name || std::isdigit(static_cast<unsigned char>(name[0])))
        return false;
    for (const char* c = name; *c; ++c)
        if (!std::isalnum(static_cast<unsigned char>(*c)) && *c != '_')
            return false;
    return true;
}

// The network's name for a comment: letters, digits and a few signs only.
std::string comment_text(const char* name)
{
    std::string text;
    for (const char* c = name; *c; ++c)
        text += std::isalnum(static_cast<unsigned char>(*c)) || std::strchr(" _.-", *c) ? *c : '_';
    return text;
}

// The four partial sums of a list as the library makes them: element j
// goes to sum j % 4, each sum starting from 0 and adding in list order.
template <class U>
void write_partial_sums(std::ostream& c, const lelm<U>* links, int n)
{
    for (int k = 0; k < 4; ++k) {
        c << "    s" << k << " = 0.0";
        for (int j = k; j < n; j += 4)
            c << " + o[" << links[j].org() << "] * " << c_constant(links[j].w());
        c << ";\n";
    }
}

const char* const sum_of_sums = "((s0 + s1) + (s2 + s3))";

// The target's output from its net input: the generic network's logistic,
// or the perceptron's, whose exponent is capped at 700.
void write_activation(std::ostream& c, const std::string& target, const std::string& bias,
                      bool capped)
{
    if (capped)
        c << "    x = -" << sum_of_sums << " - " << bias << ";\n"
          << "    if (x > 700.0)\n        x = 700.0;\n"
          << "    " << target << " = 1.0 / (exp(x) + 1.0);\n";
    else
        c << "    " << target << " = 1.0 / (1.0 + exp(-" << sum_of_sums << " - " << bias
          << "));\n";
}

// Lists from..to-1 (in array order) whose targets are consecutive units
// and whose origins are the same run of consecutive units, a run that none
// of the targets is in: one layer of a perceptron, computed by a loop.
template <class U>
bool dense_block(const neur_link<U>* lists, int from, int to)
{
    const int n = lists[from].nl();
    if (n == 0 || to - from < 2)
        return false;
    const int first = lists[from].le()[0].org();
    const int t0 = lists[from].ta();
    if (t0 < first + n && first < t0 + (to - from))
        return false;
    for (int k = from; k < to; ++k) {
        if (lists[k].ta() != t0 + (k - from) || lists[k].nl() != n)
            return false;
        for (int j = 0; j < n; ++j)
            if (lists[k].le()[j].org() != first + j)
                return false;
    }
    return true;
}

// The longest dense block of lists that starts at from (at least from + 1).
template <class U>
int dense_block_end(const neur_link<U>* lists, int nac, int from)
{
    int end = from + 1;
    while (end < nac && dense_block(lists, from, end + 1))
        ++end;
    return end;
}

// A layer as tables of weights and biases and a loop over its units, with
// the sums and activation of write_partial_sums and write_activation.
template <class T, class U>
void write_dense_block(std::ostream& c, const unit<T>* units, const neur_link<U>* lists,
                       int from, int to)
{
    const int n = lists[from].nl();
    const int first = lists[from].le()[0].org();
    const int t0 = lists[from].ta();
    const int count = to - from;
    c << "    /* units " << t0 << " to " << t0 + count - 1 << " from units " << first << " to "
      << first + n - 1 << " */\n";
    c << "    {\n        static const double w[" << count << "][" << n << "] = {\n";
    for (int k = from; k < to; ++k) {
        c << "            {";
        for (int j = 0; j < n; ++j)
            c << (j ? ", " : "") << c_constant(lists[k].le()[j].w());
        c << "}" << (k + 1 < to ? "," : "") << "\n";
    }
    c << "        };\n        static const double b[" << count << "] = {";
    for (int k = from; k < to; ++k)
        c << (k > from ? ", " : "") << c_constant(units[lists[k].ta()].bi());
    c << "};\n"
      << "        const double* const in = o + " << first << ";\n"
      << "        double* const out = o + " << t0 << ";\n"
      << "        int i, j;\n"
      << "        for (i = 0; i < " << count << "; ++i) {\n"
      << "            s0 = 0.0;\n            s1 = 0.0;\n            s2 = 0.0;\n"
      << "            s3 = 0.0;\n"
      << "            for (j = 0; j + 4 <= " << n << "; j += 4) {\n"
      << "                s0 += in[j] * w[i][j];\n"
      << "                s1 += in[j + 1] * w[i][j + 1];\n"
      << "                s2 += in[j + 2] * w[i][j + 2];\n"
      << "                s3 += in[j + 3] * w[i][j + 3];\n"
      << "            }\n";
    for (int k = 0; k < 3; ++k)
        if (n % 4 > k)
            c << "            s" << k << " += in[j + " << k << "] * w[i][j + " << k << "];\n";
    std::ostringstream activation;
    write_activation(activation, "out[i]", "b[i]", true);
    // Indented twice more, inside the loop.
    std::string body = activation.str();
    for (std::size_t at = 0; at < body.size(); at = body.find('\n', at) + 1)
        body.insert(at, "        ");
    c << body << "        }\n    }\n";
}

}  // namespace

template <class T, class U>
int net<T, U>::write_c(std::ostream& os, const char* function_name) const
{
    if (!c_identifier(function_name)) {
        message_out() << "Nom de fonction C invalide : "
                      << (function_name ? function_name : "(null)") << ".\n";
        return 1;
    }
    const auto* const perceptron = dynamic_cast<const mlp<T, U>*>(this);
    const unit<T>* const units = u_.get();
    const neur_link<U>* const lists = l_.get();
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

    std::ostringstream c;
    c << "/* The network \"" << comment_text(name_) << "\" as a C99 function: " << ni_
      << " inputs, " << no_ << " outputs.\n"
      << "   It computes what the library's propagation computes, the same operations\n"
      << "   in the same order: compiled without fused multiply-adds\n"
      << "   (-ffp-contract=off) its outputs are the library's to the bit. */\n"
      << "#include <math.h>\n\n"
      << "void " << function_name << "(const double* inputs, double* outputs)\n{\n";
    if (nu_ > 0) {
        c << "    double o[" << nu_ << "] = {";
        for (int i = 0; i < nu_; ++i)
            c << (i ? ", " : "") << c_constant(units[i].o());
        c << "};\n";
    }
    if (!order.empty())
        c << "    double s0, s1, s2, s3;\n";
    if (perceptron && !order.empty())
        c << "    double x;\n";
    c << "    (void)inputs;\n";
    for (std::size_t k = 0; k < inputs.size(); ++k)
        c << "    o[" << inputs[k] << "] = inputs[" << k << "];\n";
    for (std::size_t at = 0; at < order.size();) {
        const int k = order[at];
        const int end = perceptron ? dense_block_end(lists, nac_, k) : k + 1;
        if (end - k > 1) {
            write_dense_block(c, units, lists, k, end);
            at += std::size_t(end - k);
            continue;
        }
        const int t = lists[k].ta();
        c << "    /* unit " << t << " */\n";
        write_partial_sums(c, lists[k].le(), lists[k].nl());
        write_activation(c, "o[" + std::to_string(t) + "]", c_constant(units[t].bi()),
                         perceptron != nullptr);
        ++at;
    }
    for (std::size_t m = 0; m < outputs.size(); ++m)
        c << "    outputs[" << m << "] = "
          << (outputs[m] >= 0 ? "o[" + std::to_string(outputs[m]) + "]" : std::string("0.0"))
          << ";\n";
    c << "}\n";
    os << c.str();
    return os ? 0 : 1;
}

}  // namespace ruzoduvuz
