// Network and Perceptron: the generic network and the layered perceptron,
// their SNNS files, training, evaluation and their parameters as arrays.
#include "bindings.h"
#include "common.h"

#include "net/kernels/scoring.h"

#include <ruzoduvuz/functions.h>
#include <ruzoduvuz/learning.h>
#include <ruzoduvuz/mlp.h>
#include <ruzoduvuz/net.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <string>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ruzoduvuz::python {

namespace {

using network = net<double, double>;
using perceptron = mlp<double, double>;

// Marks a missing link in the weight matrices. NaN compares unequal even to itself, so code
// looking for it has to use std::isnan and never ==.
const double absent = std::numeric_limits<double>::quiet_NaN();

// Patterns to train on or evaluate: a PatternBase, or one made here.
struct given_patterns {
    // Null when the patterns belong to a PatternBase held by Python; base then points into that
    // object, which has to outlive this struct.
    std::unique_ptr<patterns> own;
    const patterns* base;
};

// ValueError unless every value of p is finite (arrays are checked as they
// are given; a base may have been changed through its views since).
const patterns& finite_patterns(const patterns& p)
{
    for (int i = 0; i < p.np(); ++i) {
        require_finite(p.vi()[i], p.ni(), "data");
        require_finite(p.vo()[i], p.no(), "data");
    }
    return p;
}

given_patterns data_arg(py::handle data, py::handle targets)
{
    if (py::isinstance<patterns>(data)) {
        if (!targets.is_none())
            throw py::type_error("targets are given with inputs, not with a PatternBase");
        return {nullptr, &finite_patterns(data.cast<const patterns&>())};
    }
    if (targets.is_none())
        throw py::type_error("inputs need their targets");
    auto own = std::make_unique<patterns>(make_patterns(data, targets, ""));
    const patterns* base = own.get();
    return {std::move(own), base};
}

// Compares both widths, because training and scoring use the targets as well as the inputs. A
// network with 4 inputs and 2 outputs refuses patterns of 4 and 3. It has to run before the
// library is given the base.
void require_widths(const network& n, const patterns& p)
{
    if (p.ni() != n.ni() || p.no() != n.no())
        throw py::value_error("the network has " + std::to_string(n.ni()) + " inputs and " +
                              std::to_string(n.no()) + " outputs, the patterns " +
                              std::to_string(p.ni()) + " and " + std::to_string(p.no()));
}

// outputs once the evaluation has given status; RefusedError otherwise.
array evaluated(int status, array outputs)
{
    // Status 0 is success. On any other value the exception leaves outputs to be released here, so
    // a partly filled array never reaches Python.
    if (status != 0)
        refuse(refusal::state, "the network cannot compute its outputs");
    return outputs;
}

// The input vectors of p as the rows of one array (np, ni).
array input_rows(const patterns& p)
{
    array x = new_array(p.np(), p.ni());
    for (int i = 0; i < p.np(); ++i)
        std::copy(p.vi()[i], p.vi()[i] + p.ni(), mutable_row(x, i));
    return x;
}

// The outputs (rows, no) of the rows of x (rows, ni), in runs of rows that
// grow while one takes under 20 ms, so that Ctrl-C is seen between two of
// them; every row gives the same bits either way.
array predict_rows(const network& n, const array& x, int threads)
{
    if (x.shape(0) > std::numeric_limits<int>::max())
        throw py::value_error("inputs have more rows than a network evaluates at once");
    const int rows = static_cast<int>(x.shape(0));
    array out = new_array(rows, n.no());
    const double* in = x.data();
    double* y = out.mutable_data();
    interruption stop(1);
    const int status = call([&] {
        int first = 0;
        int run = 256;
        int status = 0;
        do {
            const int count = std::min(run, rows - first);
            const auto start = std::chrono::steady_clock::now();
            status = n.prop_all(in + static_cast<std::ptrdiff_t>(first) * n.ni(), count, n.ni(),
                                y + static_cast<std::ptrdiff_t>(first) * n.no(), threads);
            first += count;
            if (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(20))
                run = std::min(run, std::numeric_limits<int>::max() / 2) * 2;
        } while (status == 0 && first < rows && !stop.requested());
        return status;
    });
    stop.raise_if_requested();
    return evaluated(status, std::move(out));
}

// Evaluates every input vector, a PatternBase's (copied once into rows, which
// the library evaluates to the same bits) or the rows of a 2-D array (read
// where it lies when it is aligned C-contiguous float64, else converted
// once); (n, no) outputs.
array predict(const network& n, py::handle inputs, int threads)
{
    const in_use hold(n);
    if (py::isinstance<patterns>(inputs)) {
        const patterns& p = inputs.cast<const patterns&>();
        const in_use read(p);
        finite_patterns(p);
        if (p.ni() != n.ni())
            throw py::value_error("the network has " + std::to_string(n.ni()) +
                                  " inputs, the patterns " + std::to_string(p.ni()));
        return predict_rows(n, input_rows(p), threads);
    }
    const array x = as_array(inputs, "inputs", 2);
    require_columns(x, n.ni(), "inputs");
    return predict_rows(n, x, threads);
}

// The score of the network on the patterns: their outputs as predict makes
// them (so Ctrl-C stops it between runs of rows), scored as the library's
// score() scores them, to the same bits.
net_score<double> score(const network& n, py::handle inputs, py::handle targets, int threads)
{
    const in_use hold(n);
    const given_patterns d = data_arg(inputs, targets);
    const in_use read(*d.base);
    require_widths(n, *d.base);
    const array outputs = predict_rows(n, input_rows(*d.base), threads);
    return score_outputs(*d.base, outputs.data());
}

// Trains for cycles cycles in one call: run(base, on_cycle) makes the
// library's call and returns its status; callback(cycle, error) returning
// False stops the run. An exception raised by the callback, or by a signal
// handler (KeyboardInterrupt), stops it too and is raised again once the
// library has returned. random_state seeds the draws of the call (see
// randomize). The error of each cycle, as an array.
template <class Run>
array run_cycles(network& n, py::handle data, py::handle targets, int cycles,
                 py::object callback, const py::object& random_state, bool progress, Run run)
{
    const in_use hold(n);
    if (cycles < 0)
        throw py::value_error("cycles must not be negative");
    given_patterns d = data_arg(data, targets);
    const in_use read(*d.base);
    require_widths(n, *d.base);
    std::vector<double> errors;
    errors.reserve(static_cast<std::size_t>(cycles));
    std::optional<py::error_already_set> failure;
    const bool watched = !callback.is_none();
    const py::object display =
        progress ? py::module_::import("ruzoduvuz._progress").attr("Progress")(cycles)
                 : py::none();
    auto on_cycle = [&](int cycle, double error) {
        errors.push_back(error);
        py::gil_scoped_acquire locked;
        try {
            forward_capture();  // progress shows as it comes
            // Ctrl-C stops a long run between two cycles.
            if (PyErr_CheckSignals() != 0)
                throw py::error_already_set();
            if (progress)
                display.attr("update")(cycle + 1, error);  // cycles count from 0
            if (!watched)
                return true;
            py::object go_on = callback(cycle, error);
            return go_on.is_none() || static_cast<bool>(py::bool_(go_on));
        } catch (py::error_already_set& e) {
            failure.emplace(std::move(e));
        }
        return false;
    };
    random_state_scope draws(random_state);
    const int status =
        call([&] { return run(*d.base, std::function<bool(int, double)>(on_cycle)); });
    if (progress)
        display.attr("close")();
    if (failure)
        throw std::move(*failure);
    if (status != 0)
        refuse(refusal::state, "training refused");
    array a = new_array(static_cast<py::ssize_t>(errors.size()));
    std::copy(errors.begin(), errors.end(), a.mutable_data());
    return a;
}

// The learning function named method with params (its usual parameters
// when None); ValueError for a name the library does not know or more than
// five parameters.
learning_function learning_function_arg(const std::string& method, py::handle params)
{
    const learning_function named(method);
    if (named.kind() == learning_kind::unknown)
        throw py::value_error("unknown learning function: " + method);
    if (params.is_none())
        return named;
    const std::vector<double> values = params.cast<std::vector<double>>();
    require_finite(values.data(), static_cast<py::ssize_t>(values.size()), "params");
    if (values.size() > learning_function::max_parameters)
        throw py::value_error("a learning function takes at most 5 parameters");
    return learning_function(method, values.data(), static_cast<int>(values.size()));
}

// Without rate or method: the network's learning function (the one set, or
// named by its file). With rate: on-line back-propagation in a random order
// at that rate. With method: that learning function from now on.
array train(network& n, py::handle data, py::handle targets, int cycles,
            std::optional<double> rate, std::optional<std::string> method, py::handle params,
            int threads, bool shuffle, py::object callback, bool verbose,
            const py::object& random_state, bool progress)
{
    const in_use hold(n);
    if (rate)
        finite_arg(*rate, "rate");
    if (rate && (method || !params.is_none()))
        throw py::type_error("rate is on-line back-propagation's; a method takes params");
    if (!method && !params.is_none())
        throw py::type_error("params need their method");
    if (threads < 1)
        throw py::value_error("threads must be at least 1");
    if (method)
        n.set_learning_function(learning_function_arg(*method, params));
    const int shown = verbose ? 1 : 0;
    return run_cycles(n, data, targets, cycles, callback, random_state, progress,
                      [&](const patterns& base, const std::function<bool(int, double)>& on) {
                          double err = 0;
                          if (rate)
                              return n.backprop(base, cycles, *rate, shown, &err, on);
                          training_options options;
                          options.threads = threads;
                          options.shuffle = shuffle;
                          return n.train(base, cycles, shown, &err, on, options);
                      });
}

py::tuple learning_function_of(const network& n)
{
    const in_use hold(n);
    const learning_function& f = n.learning_function();
    return py::make_tuple(f.name(), py::tuple(py::cast(std::vector<double>(
                                        f.parameters().begin(), f.parameters().end()))));
}

// Draws every weight and bias in [low, high], the seeds from random_state
// when it is given.
void randomize(network& n, double low, double high, const py::object& random_state)
{
    const in_use hold(n);
    finite_arg(low, "low");
    finite_arg(high, "high");
    random_state_scope draws(random_state);
    call([&] { n.rand_w(low, high); });
}

// The (nu, nu) matrix W[target, origin], NaN where there is no link.
array weights(const network& n)
{
    const in_use hold(n);
    const int nu = n.nu();
    array w = new_array(nu, nu);
    double* out = w.mutable_data();
    std::fill(out, out + static_cast<std::ptrdiff_t>(nu) * nu, absent);
    for (int k = 0; k < n.nac(); ++k) {
        const neur_link<double>& list = n.l()[k];
        for (int e = 0; e < list.nl(); ++e)
            out[static_cast<std::ptrdiff_t>(list.ta()) * nu + list.le()[e].org()] =
                list.le()[e].w();
    }
    return w;
}

// Gives every link its value from the (nu, nu) matrix; ValueError, before
// anything changes, when it holds a number for a missing link or NaN for a
// link.
void set_weights(network& n, py::handle values)
{
    const in_use hold(n);
    array w = as_array(values, "weights", 2, allowed::finite_or_nan);
    require_rows(w, n.nu(), "weights");
    require_columns(w, n.nu(), "weights");
    std::vector<char> linked(static_cast<std::size_t>(n.nu()) * n.nu(), 0);
    for (int k = 0; k < n.nac(); ++k) {
        const neur_link<double>& list = n.l()[k];
        for (int e = 0; e < list.nl(); ++e)
            linked[static_cast<std::size_t>(list.ta()) * n.nu() + list.le()[e].org()] = 1;
    }
    for (int t = 0; t < n.nu(); ++t)
        for (int o = 0; o < n.nu(); ++o) {
            const bool link = linked[static_cast<std::size_t>(t) * n.nu() + o];
            if (std::isnan(*w.data(t, o)) == link)
                throw py::value_error("weights[" + std::to_string(t) + ", " + std::to_string(o) +
                                      "] must be " +
                                      (link ? "a number: the link exists"
                                            : "NaN: there is no such link"));
        }
    for (int k = 0; k < n.nac(); ++k) {
        neur_link<double>& list = n.l()[k];
        for (int e = 0; e < list.nl(); ++e)
            list.le()[e].set_w(*w.data(list.ta(), list.le()[e].org()));
    }
}

array unit_values(const network& n, double (unit<double>::*field)() const)
{
    const in_use hold(n);
    array a = new_array(n.nu());
    for (int k = 0; k < n.nu(); ++k)
        a.mutable_data()[k] = (n.u()[k].*field)();
    return a;
}

void set_biases(network& n, py::handle values)
{
    const in_use hold(n);
    array b = as_array(values, "biases", 1);
    require_columns(b, n.nu(), "biases");
    for (int k = 0; k < n.nu(); ++k)
        n.u()[k].set_bi(b.data()[k]);
}

py::array_t<int> unit_types(const network& n)
{
    const in_use hold(n);
    py::array_t<int> a(n.nu());
    for (int k = 0; k < n.nu(); ++k)
        a.mutable_data()[k] = n.u()[k].t();
    return a;
}

void save(const network& n, py::handle path, bool exact)
{
    const in_use hold(n);
    save_file(path, "network file", [&](const char* file) { return n.save(file, exact) == 0; });
}

// The category of the warning a loaded network with functions the library
// does not compute gives (ruzoduvuz.FunctionWarning, a LibraryWarning).
py::handle function_warning()
{
    static PyObject* category = PyErr_NewExceptionWithDoc(
        "ruzoduvuz.FunctionWarning",
        "A network holds functions the library keeps but does not compute: predict, "
        "score and train will refuse it.",
        library_warning(), nullptr);
    return category;
}

// Warns (FunctionWarning) of every function name the network keeps but does
// not compute where it would be computed, naming its units.
void warn_of_kept_functions(const network& n)
{
    std::map<std::string, std::vector<int>> kept;
    for (int k = 0; k < n.nu(); ++k) {
        const unit<double>& u = n.u()[k];
        if (u.t() != 0 && u.act() == act_function::kept)
            kept[u.act_func()].push_back(k);
        if (u.out() == out_function::kept)
            kept[u.out_func()].push_back(k);
    }
    if (kept.empty())
        return;
    std::string text = "the network keeps functions the library does not compute:";
    for (const auto& [name, units] : kept) {
        text += " " + name + " (units";
        for (int k : units)
            text += " " + std::to_string(k);
        text += ")";
    }
    text += "; predict, score and train will refuse it";
    if (PyErr_WarnEx(function_warning().ptr(), text.c_str(), 1) != 0)
        throw py::error_already_set();
}

template <class N>
std::unique_ptr<N> load(py::handle path)
{
    std::unique_ptr<N> n = load_file(path, "network file", std::make_unique<N>(),
                                     [](N& n, const char* file) { return n.load(file) == 0; });
    warn_of_kept_functions(*n);
    return n;
}

// The function a short or SNNS name stands for; ValueError for another.
act_function activation_arg(const std::string& name)
{
    const act_function f = act_function_named(name.c_str());
    if (f == act_function::kept || name.empty())
        throw py::value_error("unknown activation function '" + name + "'");
    return f;
}

out_function output_arg(const std::string& name)
{
    const out_function f = out_function_named(name.c_str());
    if (f == out_function::kept || name.empty())
        throw py::value_error("unknown output function '" + name + "'");
    return f;
}

// The SNNS names of every unit's activation (output) functions.
std::vector<std::string> function_names(const network& n, bool activation)
{
    const in_use hold(n);
    std::vector<std::string> names;
    for (int k = 0; k < n.nu(); ++k) {
        const char* name = activation ? n.act_func(k) : n.out_func(k);
        names.push_back(name ? name : activation ? "Act_Logistic" : "Out_Identity");
    }
    return names;
}

void set_unit_functions(network& n, int k, const std::optional<std::string>& activation,
                        const std::optional<std::string>& output)
{
    const in_use hold(n);
    if (k < 0 || k >= n.nu())
        throw py::index_error("no unit " + std::to_string(k));
    const act_function a = activation ? activation_arg(*activation) : n.u()[k].act();
    const out_function o = output ? output_arg(*output) : n.u()[k].out();
    if (activation)
        n.u()[k].set_act_func(a);
    if (output)
        n.u()[k].set_out_func(o);
}

py::tuple computed_names(int count, const char* (*name)(int))
{
    py::tuple names(count);
    for (int k = 0; k < count; ++k)
        names[k] = name(k);
    return names;
}

// Run before the constructor sees the sizes: [3] fails for having a single layer, and [3, 0, 2]
// for an empty one.
std::vector<int> sizes_arg(const std::vector<int>& sizes)
{
    if (sizes.size() < 2)
        throw py::value_error("a perceptron needs at least 2 layers");
    for (int s : sizes)
        if (s < 1)
            throw py::value_error("every layer needs at least 1 unit");
    return sizes;
}

// Unit numbers of layer k of p: first and count.
std::pair<int, int> layer_span(const perceptron& p, int k)
{
    // The callers take first, first + 1 and so on as the units of the layer, so this relies on a
    // layer having consecutive unit numbers. A span of 2 and 3 means units 2, 3 and 4.
    return {p.get_neur(k, 0), p.couch()[k]};
}

// Matrices W_k (sizes[k], sizes[k-1]) of the links between consecutive layers.
py::list layer_weights(const perceptron& p)
{
    const in_use hold(p);
    py::list out;
    const array all = weights(p);
    for (int k = 1; k < p.nc(); ++k) {
        auto [t0, nt] = layer_span(p, k);
        auto [o0, no] = layer_span(p, k - 1);
        array w = new_array(nt, no);
        for (int j = 0; j < nt; ++j)
            for (int i = 0; i < no; ++i)
                *w.mutable_data(j, i) = *all.data(t0 + j, o0 + i);
        out.append(w);
    }
    return out;
}

void set_layer_weights(perceptron& p, const py::sequence& values)
{
    const in_use hold(p);
    if (static_cast<int>(py::len(values)) != p.nc() - 1)
        throw py::value_error("one matrix per pair of layers: " + std::to_string(p.nc() - 1));
    array all = weights(p);
    for (int k = 1; k < p.nc(); ++k) {
        auto [t0, nt] = layer_span(p, k);
        auto [o0, no] = layer_span(p, k - 1);
        const std::string what = "weights of layer " + std::to_string(k);
        array w = as_array(values[k - 1], what.c_str(), 2, allowed::finite_or_nan);
        require_rows(w, nt, what.c_str());
        require_columns(w, no, what.c_str());
        for (int j = 0; j < nt; ++j)
            for (int i = 0; i < no; ++i)
                *all.mutable_data(t0 + j, o0 + i) = *w.data(j, i);
    }
    set_weights(p, all);
}

}  // namespace

void bind_networks(py::module_& m)
{
    m.attr("FunctionWarning") = function_warning();
    m.attr("ACTIVATION_FUNCTIONS") =
        computed_names(int(act_function::kept), [](int k) { return short_name(act_function(k)); });
    m.attr("OUTPUT_FUNCTIONS") =
        computed_names(int(out_function::kept), [](int k) { return short_name(out_function(k)); });

    py::class_<net_score<double>>(m, "Score", "How a network does on a pattern base.")
        .def_readonly("mse", &net_score<double>::mse,
                      "Mean of (target - output)**2 over every output value.")
        .def_readonly("mae", &net_score<double>::mae,
                      "Mean of |target - output| over every output value.")
        .def_readonly("rate", &net_score<double>::rate,
                      "Fraction of the patterns classified right.")
        .def("__repr__", [](const net_score<double>& s) {
            return "Score(mse=" + py::repr(py::float_(s.mse)).cast<std::string>() +
                   ", mae=" + py::repr(py::float_(s.mae)).cast<std::string>() +
                   ", rate=" + py::repr(py::float_(s.rate)).cast<std::string>() + ")";
        });

    py::class_<network>(m, "Network",
                        "A generic feed-forward network: units (inputs, hidden, outputs) and "
                        "weighted links, trained by on-line back-propagation.")
        .def(py::init<>(), "An empty network.")
        .def_static("load", &load<network>, py::arg("path"),
                    "Reads an SNNS network file. OSError when it cannot be read, FormatError "
                    "when it is not a network file.")
        .def("save", &save, py::arg("path"), py::arg("exact") = true,
             "Writes the network as an SNNS network file: reals in the shortest text that "
             "reads back to the same value (a network saved so computes the same bits once "
             "loaded), or with 5 significant digits, as the simulator writes them, when "
             "exact is False. OSError when it cannot be written.")
        .def_property_readonly(
            "name", [](const network& n) { return py::bytes(n.nm()).attr("decode")("latin-1"); },
            "The network's name.")
        .def_property_readonly("n_units", &network::nu, "Number of units.")
        .def_property_readonly("n_inputs", &network::ni, "Number of input units.")
        .def_property_readonly("n_outputs", &network::no, "Number of output units.")
        .def_property_readonly("unit_types", &unit_types,
                               "Type of each unit: 0 input, 1 hidden, 2 output.")
        .def_property_readonly(
            "outputs", [](const network& n) { return unit_values(n, &unit<double>::o); },
            "Output of each unit after the last evaluation.")
        .def_property(
            "biases", [](const network& n) { return unit_values(n, &unit<double>::bi); },
            &set_biases, "Bias of each unit, shape (n_units,).")
        .def_property("weights", &weights, &set_weights,
                      "Weights as a matrix W[target, origin] of shape (n_units, n_units), "
                      "NaN where there is no link. Setting it requires NaN exactly there.")
        .def("randomize", &randomize, py::arg("low") = -1.0, py::arg("high") = 1.0,
             py::kw_only(), py::arg("random_state") = py::none(),
             "Draws every weight and bias in [low, high] (the generator reseeded first, "
             "from the stream of seeds begun by seed(), or by random_state: an int or a "
             "numpy.random.Generator for this call alone).")
        .def("train", &train, py::arg("data"), py::arg("targets") = py::none(), py::kw_only(),
             py::arg("cycles") = 100, py::arg("rate") = py::none(),
             py::arg("method") = py::none(), py::arg("params") = py::none(),
             py::arg("threads") = 1, py::arg("shuffle") = false,
             py::arg("callback") = py::none(), py::arg("verbose") = false,
             py::arg("random_state") = py::none(), py::arg("progress") = false,
             "Trains over data (a PatternBase, or inputs (n, n_inputs) with targets (n, "
             "n_outputs)) for cycles cycles (100 unless given). With rate: on-line back-propagation at that "
             "rate, the patterns of each cycle in a random order (drawn as randomize draws, "
             "random_state included); returns the summed "
             "absolute output error of each cycle. Otherwise with the learning function "
             "method (\"Rprop\", \"SCG\", \"Quickprop\", \"BackpropBatch\", "
             "\"BackpropMomentum\", \"BackpropWeightDecay\", \"Std_Backpropagation\") "
             "and its params in the simulator's order (its usual ones when None), which the "
             "network keeps, or without method the network's own learning_function; the "
             "patterns in their order unless shuffle (drawn the same way); threads share out "
             "the functions that step once per cycle, the same bits for any count. Returns the summed squared "
             "error of each cycle. callback(cycle, error), when given, is called after each "
             "cycle; returning False stops the run. progress=True shows one line of "
             "progress on sys.stderr (tqdm's bar when it is installed). ValueError for an "
             "unknown method, "
             "RefusedError, nothing changed, when the library refuses: a network predict "
             "refuses, a unit function training cannot follow (steps, signs, thresholds), "
             "or a learning function it does not know, read from a file).")
        .def_property(
            "learning_function", &learning_function_of,
            [](network& n, py::handle value) {
                const in_use hold(n);
                if (py::isinstance<py::str>(value)) {
                    n.set_learning_function(
                        learning_function_arg(value.cast<std::string>(), py::none()));
                    return;
                }
                const py::tuple pair = value.cast<py::tuple>();
                if (pair.size() != 2)
                    throw py::value_error("a learning function is a name, or (name, params)");
                n.set_learning_function(
                    learning_function_arg(pair[0].cast<std::string>(), pair[1]));
            },
            "The learning function train() uses without rate or method: (name, params), "
            "five parameters in the simulator's order. Set a name (its usual parameters) or "
            "(name, params); a new name drops the state the former function carried.")
        .def("reset_learning_state",
             [](network& n) {
                 const in_use hold(n);
                 n.reset_learning_state();
             },
             "Drops the state the learning function carries from cycle to cycle (step "
             "sizes, previous steps, the search of SCG): the next train() starts afresh.")
        .def_property_readonly(
            "activation_functions", [](const network& n) { return function_names(n, true); },
            "The SNNS name of each unit's activation function (\"Act_Logistic\", "
            "\"Act_TanH\", ...), including names the library keeps but does not compute.")
        .def_property_readonly(
            "output_functions", [](const network& n) { return function_names(n, false); },
            "The SNNS name of each unit's output function (\"Out_Identity\", ...).")
        .def("set_unit_functions", &set_unit_functions, py::arg("unit"),
             py::arg("activation") = py::none(), py::arg("output") = py::none(),
             "Gives unit its activation and/or output function, by short name (one of "
             "ACTIVATION_FUNCTIONS or OUTPUT_FUNCTIONS) or SNNS name. ValueError for "
             "another name, IndexError for a unit that does not exist; nothing changed then.")
        .def("predict", &predict, py::arg("inputs"), py::arg("threads") = 1,
             "The outputs for each row of inputs (n, n_inputs), or for each input vector of "
             "a PatternBase: an array (n, n_outputs), the same bits for any number of "
             "threads (a bound: only as many run as pay for the blocks of 8 rows; 0 means as "
             "many as pay, below 0 counts as 1). An aligned C-contiguous float64 array is read in "
             "place, another converted once. The network is not changed. RefusedError when "
             "the network cannot compute its outputs (a loop, or a function the library "
             "does not compute).")
        .def("score", &score, py::arg("data"), py::arg("targets") = py::none(),
             py::arg("threads") = 1,
             "How the network does on data (a PatternBase, or inputs with targets): a Score "
             "with the mean squared and mean absolute errors over every output value and "
             "the rate of patterns classified right (the largest output where the largest "
             "target is; with one output, both on the same side of 0.5). Refused as "
             "predict is.");

    py::class_<perceptron, network>(m, "Perceptron",
                                    "A layered perceptron: layer 0 the inputs, the last "
                                    "layer the outputs, every unit of a layer linked to every "
                                    "unit of the previous one.")
        .def(py::init([](const std::vector<int>& sizes, const std::string& name,
                         const std::string& hidden, const std::string& output,
                         bool random_weights, const py::object& random_state) {
                 std::vector<int> s = sizes_arg(sizes);
                 auto p = std::make_unique<perceptron>(name.c_str(), static_cast<int>(s.size()),
                                                       s.data(), activation_arg(hidden),
                                                       activation_arg(output));
                 if (random_weights)
                     randomize(*p, -1.0, 1.0, random_state);
                 return p;
             }),
             py::arg("sizes"), py::arg("name") = "", py::kw_only(),
             py::arg("hidden") = "logistic", py::arg("output") = "logistic",
             py::arg("random_weights") = true, py::arg("random_state") = py::none(),
             "A fully connected perceptron of the given layer sizes (at least 2 layers of at "
             "least 1 unit), units named \"Unite <k>\". hidden and output name the "
             "activation function of the hidden layers and of the output layer (one of "
             "ACTIVATION_FUNCTIONS, or an SNNS name); \"softmax\" on the outputs trains with "
             "cross-entropy; ValueError for another name. Its weights and biases are drawn "
             "in [-1, 1] as randomize() draws them (random_state included), or are all 0 "
             "with random_weights=False.")
        .def(
            "set_layer_functions",
            [](perceptron& p, int k, const std::string& activation, const std::string& output) {
                const in_use hold(p);
                if (k < 1 || k >= p.nc())
                    throw py::index_error("no layer " + std::to_string(k) +
                                          " after the inputs");
                p.set_layer_functions(k, activation_arg(activation), output_arg(output));
            },
            py::arg("layer"), py::arg("activation"), py::arg("output") = "identity",
            "Gives every unit of layer (1 .. len(layer_sizes) - 1) the activation and "
            "output functions named. ValueError for an unknown name, IndexError for "
            "another layer.")
        .def_static("load", &load<perceptron>, py::arg("path"),
                    "Reads an SNNS network file and finds its layers. OSError when it cannot "
                    "be read, FormatError when it is not a layered network.")
        .def_property_readonly(
            "layer_sizes",
            [](const perceptron& p) {
                return std::vector<int>(p.couch(), p.couch() + p.nc());
            },
            "Number of units of each layer.")
        .def_property("layer_weights", &layer_weights, &set_layer_weights,
                      "One matrix per pair of layers: W[k-1][j, i] is the weight from unit i "
                      "of layer k-1 to unit j of layer k, NaN where there is no link. Links "
                      "that skip layers appear only in weights.")
        .def_property(
            "layer_biases",
            [](const perceptron& p) {
                const in_use hold(p);
                py::list out;
                for (int k = 1; k < p.nc(); ++k) {
                    auto [first, count] = layer_span(p, k);
                    array b = new_array(count);
                    for (int j = 0; j < count; ++j)
                        b.mutable_data()[j] = p.u()[first + j].bi();
                    out.append(b);
                }
                return out;
            },
            [](perceptron& p, const py::sequence& values) {
                const in_use hold(p);
                if (static_cast<int>(py::len(values)) != p.nc() - 1)
                    throw py::value_error("one vector per layer after the inputs: " +
                                          std::to_string(p.nc() - 1));
                array all = unit_values(p, &unit<double>::bi);
                for (int k = 1; k < p.nc(); ++k) {
                    auto [first, count] = layer_span(p, k);
                    const std::string what = "biases of layer " + std::to_string(k);
                    array b = as_array(values[k - 1], what.c_str(), 1);
                    require_columns(b, count, what.c_str());
                    std::copy(b.data(), b.data() + count, all.mutable_data() + first);
                }
                set_biases(p, all);
            },
            "Biases of the units of each layer after the inputs.");
}

}  // namespace ruzoduvuz::python
