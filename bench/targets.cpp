#include "targets.h"

#include "names.h"

#include <cstdio>
#include <string>

namespace bench {

namespace {

// ours / other >= at_least, both read from the same counter (at_least 0: the
// ratio is shown, nothing is asked of it); or, when other is null, ours'
// time per iteration <= at_most seconds.
struct target {
    const char* what;
    const char* ours;
    const char* other;
    // Has to be a counter that both benchmarks set; null in the rows judged by time.
    const char* counter;
    double at_least;
    // Read only when other is null; the ratio rows leave it at 0.
    double at_most;
};

const target targets[] = {
    {"perceptron training / FANN", names::mlp_train, names::fann_train, names::updates, 2.3, 0},
    {"perceptron training / reference", names::mlp_train, names::dense_train, names::updates, 0.3, 0},
    {"perceptron training / native reference", names::mlp_train, names::dense_train_native, names::updates, 0.4, 0},
    {"perceptron training / baseline level", names::mlp_train, names::mlp_train_baseline, names::updates, 0, 0},
    {"perceptron training / misaligned arrays", names::mlp_train, names::mlp_train_misaligned, names::updates, 0, 0},
    {"perceptron forward / fann_run", names::mlp_forward, names::fann_forward, names::evaluations, 1.4, 0},
    {"prop_all 1 thread / forward", names::mlp_batch, names::mlp_forward, names::evaluations, 1.8, 0},
    {"prop_all 4 threads / 1 thread", names::mlp_batch_4_timed, names::mlp_batch, names::evaluations, 3.3, 0},
    {"prop_all 32 patterns, 4 threads / 1", names::mlp_batch_32_4_timed, names::mlp_batch_32, names::evaluations, 2.5, 0},
    {"perceptron forward / reference", names::mlp_forward, names::dense_forward, names::evaluations, 0.3, 0},
    {"perceptron forward / native reference", names::mlp_forward, names::dense_forward_native, names::evaluations, 0, 0},
    {"perceptron forward / baseline level", names::mlp_forward, names::mlp_forward_baseline, names::evaluations, 0, 0},
    {"whole-base evaluation / dgemm", names::mlp_batch, names::blas_batch, names::evaluations, 0.7, 0},
    {"whole-base evaluation / baseline level", names::mlp_batch, names::mlp_batch_baseline, names::evaluations, 0, 0},
    {"whole-base evaluation / misaligned arrays", names::mlp_batch, names::mlp_batch_misaligned, names::evaluations, 0, 0},
    {"tanh-identity training / logistic", names::mlp_train_tanh, names::mlp_train, names::updates, 1 / 1.15, 0},
    {"tanh-identity forward / logistic", names::mlp_forward_tanh, names::mlp_forward, names::evaluations, 1 / 1.15, 0},
    {"tanh-identity prop_all / logistic", names::mlp_batch_tanh, names::mlp_batch, names::evaluations, 1 / 1.15, 0},
    {"generic network training / FANN", names::net_train, names::fann_train, names::updates, 1.0, 0},
    {"Rprop cycle / FANN RPROP", names::rprop_train, names::fann_rprop, names::updates, 1.5, 0},
    {"Quickprop cycle / FANN QUICKPROP", names::quickprop_train, names::fann_quickprop, names::updates, 1.5, 0},
    {"BackpropBatch cycle / FANN BATCH", names::batch_train, names::fann_batch, names::updates, 1.5, 0},
    {"Rprop 4 threads / 1 thread", names::rprop_train_4_timed, names::rprop_train, names::updates, 3.0, 0},
    {"Kohonen Learn / reference", names::kohonen_learn, names::kohonen_learn_ref, names::steps, 0.7, 0},
    {"Kohonen Learn / native reference", names::kohonen_learn, names::kohonen_learn_native, names::steps, 0.6, 0},
    {"Kohonen Learn / matrix reference", names::kohonen_learn, names::kohonen_learn_matrix, names::steps, 0, 0},
    {"Kohonen Learn / native matrix reference", names::kohonen_learn, names::kohonen_learn_matrix_native, names::steps, 0.6, 0},
    {"Kohonen winner / native matrix reference", names::kohonen_winner, names::kohonen_winner_matrix_native, names::steps, 0, 0},
    {"Kohonen Learn / baseline level", names::kohonen_learn, names::kohonen_learn_baseline, names::steps, 0, 0},
    {"Gaussian learnAll / reference", names::gauss_learn, names::gauss_learn_ref, names::examples, 0.5, 0},
    {"Gaussian learnAll / native reference", names::gauss_learn, names::gauss_learn_native, names::examples, 0.8, 0},
    {"Gaussian learnAll / baseline level", names::gauss_learn, names::gauss_learn_baseline, names::examples, 0, 0},
    {"pattern file load / from_chars", names::pattern_load, names::pattern_parse, names::megabytes, 1.0 / 3, 0},
    {"map file load / from_chars", names::map_load, names::map_parse, names::megabytes, 1.0 / 3, 0},
    {"network file load / from_chars", names::network_load, names::network_parse, names::megabytes, 1.0 / 5, 0},
    {"pattern file save / to_chars", names::pattern_save, names::pattern_format, names::megabytes, 1.0 / 3, 0},
    {"network file save / to_chars", names::network_save, names::network_format, names::megabytes, 1.0 / 3, 0},
    {"map file save / to_chars", names::map_save, names::map_format, names::megabytes, 1.0 / 3, 0},
    {"trie of 3,000 units (seconds)", names::trie, nullptr, nullptr, 0, 0.2},
    {"50,000-unit network / pattern file load", names::large_network_load, names::large_pattern_load, names::megabytes, 1.0 / 3, 0},
    {"out-of-order 50,000 units mlp::load (s)", names::large_mlp_load, nullptr, nullptr, 0, 2},
    {"reversed chain prop / ordered", names::chain_prop_reversed, names::chain_prop, names::units, 0.5, 0},
    {"reversed chain training / ordered", names::chain_train_reversed, names::chain_train, names::units, 0.5, 0},
};

// Gives -1 both for a benchmark without figures and for one that lacks the counter. Rates are not
// negative, so -1 cannot be taken for a measured value, while 0 still can be one.
double counter_of(const figures* f, const char* counter)
{
    if (!f) return -1;
    auto it = f->counters.find(counter);
    return it == f->counters.end() ? -1 : it->second;
}

// The format must take exactly one double. Text beyond 47 characters is cut.
std::string number(const char* format, double value)
{
    char text[48];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Serves the heading as well as the rows, which keeps the columns aligned. A text wider than its
// column is not cut but pushes the rest of the line to the right.
void print_row(std::ostream& os, const std::string& what, const std::string& ours,
               const std::string& other, const std::string& ratio, const std::string& needed,
               const std::string& result)
{
    char line[200];
    std::snprintf(line, sizeof line, "%-40s %20s %20s %6s %8s  %s\n", what.c_str(), ours.c_str(),
                  other.c_str(), ratio.c_str(), needed.c_str(), result.c_str());
    os << line;
}

}  // namespace

int print_targets(const recording_reporter& results, std::ostream& os)
{
    int missed = 0;
    os << "\nTargets, one core (ratio = our rate / the other's rate)\n";
    print_row(os, "target", "ours", "other", "ratio", "needed", "result");
    os << std::string(109, '-') << '\n';
    for (const target& t : targets) {
        const figures* ours = results.find(t.ours);
        // Time rows have to be handled before any counter is read: their counter is null, and
        // looking it up would build a string from a null pointer.
        if (!t.other) {
            if (!ours) {
                print_row(os, t.what, "", "", "", "", "not measured");
                continue;
            }
            // The limit itself passes: with at most 0.2 s asked, 0.2 is a pass and 0.21 a miss.
            const bool pass = ours->seconds <= t.at_most;
            print_row(os, t.what, number("%.4f s", ours->seconds), "", "",
                      number("<= %.2f", t.at_most), pass ? "pass" : "FAIL");
            missed += !pass;
            continue;
        }
        const double a = counter_of(ours, t.counter);
        const double b = counter_of(results.find(t.other), t.counter);
        // A zero rate on the other side is refused too, since it is the divisor. A zero on our
        // side counts as measured and gives a ratio of 0.
        if (a < 0 || b <= 0) {
            print_row(os, t.what, "", "", "", "", "not measured");
            continue;
        }
        const std::string unit = std::string(" ") + t.counter;
        // With 900 for ours and 400 for the other the ratio is 2.25, which passes a target of 2.0.
        // When at_least is 0 this is true for any measured pair, so rows that are only shown add
        // nothing to the misses.
        const bool pass = a / b >= t.at_least;
        const bool asked = t.at_least > 0;
        // The ratio is rounded for display only: 1.996 prints as 2.00 and still fails a target of
        // 2.0.
        print_row(os, t.what, number("%.4g", a) + unit, number("%.4g", b) + unit,
                  number("%.2f", a / b), asked ? number(">= %.2f", t.at_least) : "",
                  asked ? (pass ? "pass" : "FAIL") : "shown");
        missed += !pass;
    }
    return missed;
}

}  // namespace bench
