// GaussianNetwork: a radial-basis network, its random initialisers, its six
// learning rules and the alternating schedule, over NumPy arrays.
#include "bindings.h"
#include "common.h"

#include <ruzoduvuz/gaussnet.h>


#include <map>
#include <string>
#include <vector>

namespace ruzoduvuz::python {

namespace {

// Maps each rule name train() accepts to the GaussNet member that performs one step. The members
// share one pointer type, so train() can call whichever was chosen with the same five arguments; a
// new rule needs an entry here and a mention in the docstring of train.
const std::map<std::string, GaussNet::LearnMethod>& rules()
{
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid.
    static const std::map<std::string, GaussNet::LearnMethod> table = {
        {"weights", &GaussNet::learnWeights},   {"centers", &GaussNet::learnCenters},
        {"sigma", &GaussNet::learnSigma},       {"weights_sigma", &GaussNet::learnWtSig},
        {"all", &GaussNet::learnAll},           {"mul_sigma", &GaussNet::learnMulSig},
        {"cycle", &GaussNet::learnCycle},
    };
    return table;
}

// The parameter sets random_init can draw, by name. The shared pointer type fixes the argument
// list but not its meaning, so random_init treats "all" and "centers" apart from the entries it
// calls through the pointer.
const std::map<std::string, GaussNet::InitMethod>& initialisers()
{
    static const std::map<std::string, GaussNet::InitMethod> table = {
        {"all", &GaussNet::randInitAll},         {"weights", &GaussNet::randInitWeights},
        {"centers", &GaussNet::randInitCenters}, {"sigma", &GaussNet::randInitSigma},
        {"weights_sigma", &GaussNet::randInitWtSig},
    };
    return table;
}

// Finds name in one of the two tables above and returns its member pointer by value; what is the
// word the error uses for the kind of name.
template <class M>
typename M::mapped_type lookup(const M& table, const std::string& name, const char* what)
{
    auto found = table.find(name);
    if (found != table.end())
        return found->second;
    // std::map iterates in key order, so the names are listed alphabetically: an unknown
    // initialiser "foo" gives unknown initialiser "foo" (all, centers, sigma, weights,
    // weights_sigma).
    std::string known;
    for (const auto& entry : table)
        known += (known.empty() ? "" : ", ") + entry.first;
    throw py::value_error("unknown " + std::string(what) + " \"" + name + "\" (" + known + ")");
}

// Kernels made here get centre 0 and width 1 rather than unset values.
void fill_fresh(Gaussian& g)
{
    // Writes dim values, so center must already point to an array of that length.
    std::fill(g.center, g.center + g.dim, 0.0);
    // A kernel with singleSigma has one width for all coordinates, so only sigma[0] is written;
    // otherwise there is one width per coordinate.
    std::fill(g.sigma, g.sigma + (g.singleSigma ? 1 : g.dim), 1.0);
}

// The arrays of the network as one block: RefusedError unless every kernel
// has arrays for the network's dim coordinates and the first kernel's kind of
// width (a file may hold other kernels, which the arrays cannot show and the
// rules cannot be given inputs for).
void require_uniform(const GaussNet& n)
{
    // An empty network passes, since the loop body, and with it gauss(0), is not reached.
    for (unsigned i = 0; i < n.nGauss(); ++i) {
        const Gaussian& g = n.gauss(i);
        const std::string which = "kernel " + std::to_string(i);
        // The callers copy n.dim values to or from each kernel's arrays, so a null centre or
        // another dim has to be refused before any copy. The empty text passed to raise() makes it
        // use the fallback as the message.
        if (!g.center || g.dim != n.dim)
            raise(refusal::state, "",
                  which + " has not the network's " + std::to_string(n.dim) + " coordinates");
        if (g.singleSigma != n.gauss(0).singleSigma)
            raise(refusal::state, "", which + " has another kind of width than kernel 0");
    }
}

// Number of columns in the widths array: 1 for single-width kernels, otherwise dim. Because the
// uniformity check comes first, kernel 0 can speak for all the others.
unsigned width_count(const GaussNet& n)
{
    require_uniform(n);
    // The test for no kernels short-circuits, so gauss(0) is not read on an empty network; its
    // widths then have shape (0, 1).
    return n.nGauss() == 0 || n.gauss(0).singleSigma ? 1u : n.dim;
}

// Turns x into a matrix with one column per network input, for train() and predict(). A matrix
// with no rows is accepted and leads to an empty result.
array inputs_arg(const GaussNet& n, py::handle x)
{
    require_uniform(n);
    array a = as_array(x, "inputs", 2);
    require_columns(a, n.dim, "inputs");
    return a;
}

// Steps of rule over every row (x_i, t_i), epochs times in row order; the
// output before each step.
array train(GaussNet& n, py::handle inputs, py::handle targets, const std::string& rule,
            double eta, double eta_center, double eta_sigma, int epochs)
{
    const in_use hold(n);
    const GaussNet::LearnMethod method = lookup(rules(), rule, "rule");
    array x = inputs_arg(n, inputs);
    array t = as_array(targets, "targets", 1);
    require_columns(t, x.shape(0), "targets");
    if (epochs < 0)
        throw py::value_error("epochs must not be negative");
    finite_arg(eta, "eta");
    finite_arg(eta_center, "eta_center");
    finite_arg(eta_sigma, "eta_sigma");
    const py::ssize_t rows = x.shape(0);
    array out = new_array(rows * epochs);
    double* y = out.mutable_data();
    interruption stop;
    call([&] {
        std::vector<double> input = row_buffer(n.dim, rows * epochs);
        for (int e = 0; e < epochs; ++e)
            for (py::ssize_t i = 0; i < rows; ++i) {
                if (stop.requested())
                    return;
                std::copy(row(x, i), row(x, i) + n.dim, input.begin());
                *y++ = (n.*method)(input, t.data()[i], eta, eta_center, eta_sigma);
            }
    });
    stop.raise_if_requested();
    return out;
}

array predict(const GaussNet& n, py::handle inputs)
{
    const in_use hold(n);
    array x = inputs_arg(n, inputs);
    const py::ssize_t rows = x.shape(0);
    array out = new_array(rows);
    double* y = out.mutable_data();
    interruption stop;
    call([&] {
        std::vector<double> input = row_buffer(n.dim, rows);
        for (py::ssize_t i = 0; i < rows && !stop.requested(); ++i) {
            std::copy(row(x, i), row(x, i) + n.dim, input.begin());
            y[i] = n.eval(input);
        }
    });
    stop.raise_if_requested();
    return out;
}

array centers(const GaussNet& n)
{
    const in_use hold(n);
    require_uniform(n);
    array a = new_array(n.nGauss(), n.dim);
    for (unsigned i = 0; i < n.nGauss(); ++i)
        std::copy(n.gauss(i).center, n.gauss(i).center + n.dim, mutable_row(a, i));
    return a;
}

void set_centers(GaussNet& n, py::handle values)
{
    const in_use hold(n);
    require_uniform(n);
    array a = as_array(values, "centers", 2);
    require_rows(a, n.nGauss(), "centers");
    require_columns(a, n.dim, "centers");
    for (unsigned i = 0; i < n.nGauss(); ++i)
        std::copy(row(a, i), row(a, i) + n.dim, n.gauss(i).center);
}

array widths(const GaussNet& n)
{
    const in_use hold(n);
    const unsigned w = width_count(n);
    array a = new_array(n.nGauss(), w);
    for (unsigned i = 0; i < n.nGauss(); ++i)
        std::copy(n.gauss(i).sigma, n.gauss(i).sigma + w, mutable_row(a, i));
    return a;
}

void set_widths(GaussNet& n, py::handle values)
{
    const in_use hold(n);
    const unsigned w = width_count(n);
    array a = as_array(values, "widths", 2);
    require_rows(a, n.nGauss(), "widths");
    require_columns(a, w, "widths");
    for (unsigned i = 0; i < n.nGauss(); ++i)
        std::copy(row(a, i), row(a, i) + w, n.gauss(i).sigma);
}

array weights(const GaussNet& n)
{
    const in_use hold(n);
    array a = new_array(n.nGauss());
    std::copy(n.priv->weights.begin(), n.priv->weights.end(), a.mutable_data());
    return a;
}

void set_weights(GaussNet& n, py::handle values)
{
    const in_use hold(n);
    array a = as_array(values, "weights", 1);
    require_columns(a, n.nGauss(), "weights");
    std::copy(a.data(), a.data() + n.nGauss(), n.priv->weights.begin());
}

void init(GaussNet& n, unsigned dim, unsigned kernels, bool single_width)
{
    const in_use hold(n);
    n.init(dim, kernels, single_width);
    for (unsigned i = 0; i < n.nGauss(); ++i)
        fill_fresh(n.gauss(i));
}

// Factory behind the Python constructor. With the default dim and kernels of 0 the fill loop does
// nothing, and the object can be shaped later with init or replaced by load.
std::unique_ptr<GaussNet> make(unsigned dim, unsigned kernels, bool single_width)
{
    auto n = std::make_unique<GaussNet>();
    init(*n, dim, kernels, single_width);
    return n;
}

}  // namespace

void bind_gaussnet(py::module_& m)
{
    py::class_<GaussNet>(m, "GaussianNetwork",
                         "A Gaussian (radial-basis) network: its output is the weighted sum "
                         "of its kernels' responses exp(-|x - c|^2 / (2 s^2)).")
        .def(py::init(&make), py::arg("dim") = 0, py::arg("kernels") = 0,
             py::arg("single_width") = true,
             "A network of kernels over dim inputs, each with one width (single_width) or "
             "one per input, centre 0, width 1 and weight 1.")
        .def("init", &init, py::arg("dim"), py::arg("kernels"), py::arg("single_width") = true,
             "Replaces the kernels as the constructor makes them; the schedule's countdown "
             "is kept.")
        .def_property_readonly("dim", [](const GaussNet& n) { return n.dim; },
                               "Number of inputs.")
        .def_property_readonly("n_kernels", &GaussNet::nGauss, "Number of kernels.")
        .def("__len__", &GaussNet::nGauss, "Number of kernels.")
        .def(
            "add_kernel",
            [](GaussNet& n) {
                const in_use hold(n);
                fill_fresh(*n.addGaussian());
                return n.nGauss() - 1;
            },
            "Appends a kernel (centre 0, width 1, weight 1) of the first kernel's kind of "
            "width; returns its index.")
        .def(
            "remove_kernel",
            [](GaussNet& n, unsigned i) {
                const in_use hold(n);
                if (i >= n.nGauss())
                    throw py::index_error("kernel " + std::to_string(i) + " out of range");
                n.removeGaussian(i);
            },
            py::arg("i"), "Removes kernel i and its weight. IndexError when out of range.")
        .def(
            "random_init",
            [](GaussNet& n, const std::string& what, double center_low, double center_high,
               double width_low, double width_high, double weight_range,
               const py::object& random_state) {
                const in_use hold(n);
                const GaussNet::InitMethod method = lookup(initialisers(), what, "initialiser");
                finite_arg(center_low, "center_low");
                finite_arg(center_high, "center_high");
                finite_arg(width_low, "width_low");
                finite_arg(width_high, "width_high");
                finite_arg(weight_range, "weight_range");
                // randInitAll draws centres in [-a, a]; the others take a range.
                const bool all =
                    method == static_cast<GaussNet::InitMethod>(&GaussNet::randInitAll);
                if (all && center_low != -center_high)
                    throw py::value_error("\"all\" draws centres in [-a, a]: "
                                          "center_low must be -center_high");
                random_state_scope draws(random_state);
                if (all)
                    call([&] { n.randInitAll(center_high, width_low, width_high, weight_range); });
                else if (method == static_cast<GaussNet::InitMethod>(&GaussNet::randInitCenters))
                    call([&] { n.randInitCenters(0, center_low, center_high, 0); });
                else
                    call([&] { (n.*method)(0, width_low, width_high, weight_range); });
            },
            py::arg("what") = "all", py::kw_only(), py::arg("center_low") = -1.0,
            py::arg("center_high") = 1.0, py::arg("width_low") = 0.5, py::arg("width_high") = 1.0,
            py::arg("weight_range") = 1.0, py::arg("random_state") = py::none(),
            "Draws parameters from the stream of seeds begun by seed(), or by random_state "
            "(an int or a numpy.random.Generator) for this call alone: what is \"all\" "
            "(centres, widths and weights), \"weights\", \"centers\", \"sigma\" (widths) or "
            "\"weights_sigma\". Weights fall in [-weight_range, weight_range]. Resets the "
            "schedule's countdown.")
        .def("train", &train, py::arg("inputs"), py::arg("targets"), py::arg("rule") = "mul_sigma",
             py::kw_only(), py::arg("eta"), py::arg("eta_center") = 0.0,
             py::arg("eta_sigma") = 0.0, py::arg("epochs") = 1,
             "One gradient step per row of inputs (n, dim) towards targets (n,), rows in "
             "order, epochs times. rule is \"weights\", \"centers\", \"sigma\", "
             "\"weights_sigma\", \"all\", \"mul_sigma\" or \"cycle\" (the alternating "
             "schedule); eta is the weight rate, eta_center and eta_sigma the centre and "
             "width rates (0 stands for eta). Returns the output before each step.")
        .def("predict", &predict, py::arg("inputs"),
             "The output for each row of inputs (n, dim): an array (n,).")
        .def_property("centers", &centers, &set_centers,
                      "Kernel centres, shape (n_kernels, dim).")
        .def_property("widths", &widths, &set_widths,
                      "Kernel widths, shape (n_kernels, 1) or (n_kernels, dim).")
        .def_property("weights", &weights, &set_weights, "Kernel weights, shape (n_kernels,).")
        .def_property(
            "cycle",
            [](const GaussNet& n) {
                const in_use hold(n);
                return n.priv->cycle;
            },
            [](GaussNet& n, unsigned c) {
                const in_use hold(n);
                n.priv->cycle = c;
            },
            "Countdown of the alternating schedule.")
        .def_property_readonly("sigma_floor_count", &GaussNet::sigmaFloorCount,
                               "How many times a width step left a width at 0 or below and "
                               "the width was set to 1e-30 instead.")
        .def(
            "save",
            [](const GaussNet& n, py::handle path) {
                const in_use hold(n);
                save_file(path, "network file", [&](const char* file) { return n.save(file); });
            },
            py::arg("path"),
            "Writes the network file, every real in the shortest text that reads back the "
            "same. OSError when it cannot be written.")
        .def_static(
            "load",
            [](py::handle path) {
                return load_file(path, "network file", std::make_unique<GaussNet>(),
                                 [](GaussNet& n, const char* file) { return n.load(file); });
            },
            py::arg("path"),
            "Reads a network file. OSError when it cannot be read, FormatError when it is "
            "not a Gaussian network file.")
        .def_property_static(
            "cycle_period", [](py::object) { return GaussNet::CyclePeriod; },
            [](py::object, unsigned p) { GaussNet::CyclePeriod = p; },
            "Length of the blocks of the alternating schedule, for the whole process.");
}

}  // namespace ruzoduvuz::python
