// Copies, pickles and representations of the models. A pickle holds a
// model's exact text form (every real written so that it reads back to the
// same bits), so what is unpickled computes what was pickled; a copy is the
// library's own copy of the object. Both hold the object for reading.
#include "bindings.h"
#include "common.h"

#include <ruzoduvuz/functions.h>
#include <ruzoduvuz/gaussnet.h>
#include <ruzoduvuz/kohonen.h>
#include <ruzoduvuz/mlp.h>
#include <ruzoduvuz/net.h>

#include <memory>
#include <sstream>
#include <string>

namespace ruzoduvuz::python {

namespace {

using network = net<double, double>;
using perceptron = mlp<double, double>;

// The class a module function registered, to add methods to it here.
template <class T, class... Bases>
py::class_<T, Bases...> registered(py::module_& m, const char* name)
{
    return py::reinterpret_borrow<py::class_<T, Bases...>>(m.attr(name));
}

std::string exact_text(const network& n)
{
    const in_use hold(n);
    std::ostringstream os;
    if (call([&] { return n.save(os, true); }) != 0)
        refuse(refusal::state, "the network cannot be written");
    return os.str();
}

template <class T>
std::unique_ptr<T> network_from_text(const std::string& text)
{
    auto n = std::make_unique<T>();
    std::istringstream is(text);
    if (call([&] { return n->load(is); }) != 0)
        refuse(refusal::format, "the pickled network cannot be read back");
    return n;
}

std::string exact_text(const GaussNet& n)
{
    const in_use hold(n);
    std::ostringstream os;
    call([&] { os << n; });
    if (!os)
        refuse(refusal::state, "the Gaussian network cannot be written");
    return os.str();
}

std::unique_ptr<GaussNet> gauss_from_text(const std::string& text)
{
    auto n = std::make_unique<GaussNet>();
    std::istringstream is(text);
    if (!call([&] { return static_cast<bool>(is >> *n); }))
        refuse(refusal::format, "the pickled Gaussian network cannot be read back");
    return n;
}

// A map's text with 17 significant digits, which read back to the same bits.
std::string exact_text(const Kohonen& map)
{
    const in_use hold(map);
    std::ostringstream os;
    os.precision(17);
    call([&] { os << map; });
    return os.str();
}

std::unique_ptr<Kohonen> map_from_text(const std::string& text)
{
    auto map = std::make_unique<Kohonen>(1, 1);
    std::istringstream is(text);
    if (!call([&] { return static_cast<bool>(is >> *map); }))
        refuse(refusal::format, "the pickled map cannot be read back");
    return map;
}

// The library's copy of self, which only reads it.
template <class T>
std::unique_ptr<T> copy_of(const T& self)
{
    const in_use hold(self);
    return std::make_unique<T>(self);
}

// __copy__ and __deepcopy__ of T: the library's copy (a model holds no
// Python object, so both are deep).
template <class T, class Class>
void add_copies(Class& cls)
{
    cls.def("__copy__", [](const T& self) { return copy_of(self); }, "A copy of the model.");
    cls.def(
        "__deepcopy__", [](const T& self, py::dict) { return copy_of(self); }, py::arg("memo"),
        "A copy of the model.");
}

template <class T, class Class>
void add_network_pickle(Class& cls)
{
    cls.def(py::pickle([](const T& n) { return py::make_tuple(py::bytes(exact_text(n))); },
                       [](const py::tuple& state) {
                           return network_from_text<T>(state[0].cast<std::string>());
                       }));
}

std::string network_repr(const network& n)
{
    return "Network(units=" + std::to_string(n.nu()) + ", inputs=" + std::to_string(n.ni()) +
           ", outputs=" + std::to_string(n.no()) + ", lists=" + std::to_string(n.nac()) + ")";
}

// The short name of the activation function units first .. last - 1 share,
// or "mixed".
std::string shared_function(const perceptron& p, int first, int last)
{
    for (int k = first + 1; k < last; ++k)
        if (p.u()[k].act() != p.u()[first].act())
            return "mixed";
    return first < last ? short_name(p.u()[first].act()) : "none";
}

std::string perceptron_repr(const perceptron& p)
{
    const in_use hold(p);
    std::string sizes;
    for (int k = 0; k < p.nc(); ++k)
        sizes += (k ? ", " : "") + std::to_string(p.couch()[k]);
    std::string text = "Perceptron([" + sizes + "]";
    if (p.nc() > 2)
        text += ", hidden='" + shared_function(p, p.ni(), p.fo()) + "'";
    return text + ", output='" + shared_function(p, p.fo(), p.nu()) + "')";
}

}  // namespace

void bind_copies(py::module_& m)
{
    auto networks = registered<network>(m, "Network");
    add_copies<network>(networks);
    add_network_pickle<network>(networks);
    networks.def("__repr__", &network_repr);

    auto perceptrons = registered<perceptron, network>(m, "Perceptron");
    add_copies<perceptron>(perceptrons);
    add_network_pickle<perceptron>(perceptrons);
    perceptrons.def("__repr__", &perceptron_repr);

    // A pattern base pickles as the arguments that make it again.
    auto bases = registered<patterns>(m, "PatternBase");
    add_copies<patterns>(bases);
    bases.def("__reduce__", [](py::object self) {
        return py::make_tuple(self.attr("__class__"),
                              py::make_tuple(self.attr("inputs"), self.attr("targets"),
                                             self.attr("name"), self.attr("class_names")));
    });

    auto maps = registered<Kohonen>(m, "KohonenMap");
    add_copies<Kohonen>(maps);
    maps.def(py::pickle(
        [](const Kohonen& map) { return py::make_tuple(py::bytes(exact_text(map))); },
        [](const py::tuple& state) { return map_from_text(state[0].cast<std::string>()); }));
    maps.def("__repr__", [](const Kohonen& map) {
        const in_use hold(map);
        return "KohonenMap(n_dims=" + std::to_string(map.NDim) + ", n_components=" +
               std::to_string(map.NCDim) + ", vectors=" + std::to_string(map.VectCodes.size()) +
               ")";
    });

    auto gaussians = registered<GaussNet>(m, "GaussianNetwork");
    add_copies<GaussNet>(gaussians);
    gaussians.def(py::pickle(
        [](const GaussNet& n) { return py::make_tuple(py::bytes(exact_text(n))); },
        [](const py::tuple& state) { return gauss_from_text(state[0].cast<std::string>()); }));
    gaussians.def("__repr__", [](const GaussNet& n) {
        return "GaussianNetwork(dim=" + std::to_string(n.dim) +
               ", kernels=" + std::to_string(n.nGauss()) + ")";
    });
}

}  // namespace ruzoduvuz::python
