// KohonenMap: a self-organising map, its codebook and grid coordinates as
// arrays, learning from the rows of an array, winners and map files.
#include "bindings.h"
#include "common.h"

#include <ruzoduvuz/kohonen.h>


#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace ruzoduvuz::python {

namespace {

// Either the field of every code vector as a matrix (N, width) ...
array field_matrix(const Kohonen& map, std::vector<double> VectCode::*field, unsigned width)
{
    const in_use hold(map);
    const auto n = static_cast<py::ssize_t>(map.VectCodes.size());
    array a = new_array(n, width);
    for (py::ssize_t i = 0; i < n; ++i) {
        const std::vector<double>& v = map.VectCodes[i]->*field;
        std::copy(v.begin(), v.end(), mutable_row(a, i));
    }
    return a;
}

// ... or that field replaced from one, with the same number of rows.
void set_field_matrix(Kohonen& map, std::vector<double> VectCode::*field, unsigned width,
                      py::handle values, const char* what)
{
    const in_use hold(map);
    array a = as_array(values, what, 2);
    require_rows(a, static_cast<py::ssize_t>(map.VectCodes.size()), what);
    require_columns(a, width, what);
    for (std::size_t i = 0; i < map.VectCodes.size(); ++i)
        std::copy(row(a, i), row(a, i) + width, (map.VectCodes[i]->*field).begin());
}

// The rows of an input matrix of ncdim columns.
array inputs_arg(const Kohonen& map, py::handle x)
{
    // A matrix without rows passes; learn() and winners() decide for themselves what that means
    // for them.
    array a = as_array(x, "inputs", 2);
    require_columns(a, map.NCDim, "inputs");
    return a;
}

// A value per learning step: None keeps the map's value (NaN marks it), a
// number holds for every step, a sequence gives one per step, a callable is
// called with the step number.
std::vector<double> schedule(py::handle given, int steps, const char* what)
{
    std::vector<double> values(static_cast<std::size_t>(steps),
                               std::numeric_limits<double>::quiet_NaN());
    if (given.is_none())
        return values;
    if (PyCallable_Check(given.ptr())) {
        for (int s = 0; s < steps; ++s)
            values[s] = finite_arg(given(s).cast<double>(), what);
        return values;
    }
    if (PyFloat_Check(given.ptr()) || PyLong_Check(given.ptr())) {
        std::fill(values.begin(), values.end(), finite_arg(given.cast<double>(), what));
        return values;
    }
    array a = as_array(given, what, 1);
    require_columns(a, steps, what);
    std::copy(a.data(), a.data() + steps, values.begin());
    return values;
}

py::array_t<int> learn(Kohonen& map, py::handle data, py::object steps_arg, py::handle rate,
                       py::handle ray)
{
    const in_use hold(map);
    array x = inputs_arg(map, data);
    const py::ssize_t rows = x.shape(0);
    const int steps = steps_arg.is_none() ? static_cast<int>(rows) : steps_arg.cast<int>();
    if (steps < 0)
        throw py::value_error("steps must not be negative");
    if (steps > 0 && rows == 0)
        throw py::value_error("inputs must have at least one row");
    if (steps > 0 && map.VectCodes.empty())
        raise(refusal::state, "", "the map has no code vectors");
    const std::vector<double> rates = schedule(rate, steps, "rate");
    const std::vector<double> rays = schedule(ray, steps, "ray");
    py::array_t<int> winners(steps);
    int* w = winners.mutable_data();
    interruption stop;
    call([&] {
        std::vector<double> input = row_buffer(map.NCDim, steps);
        for (int s = 0; s < steps && !stop.requested(); ++s) {
            if (!std::isnan(rates[s]))
                map.LearnFactor = rates[s];
            if (!std::isnan(rays[s]))
                map.LearnRay = rays[s];
            const double* r = row(x, s % rows);
            std::copy(r, r + map.NCDim, input.begin());
            w[s] = map.Learn(&input);
        }
    });
    stop.raise_if_requested();
    return winners;
}

py::object winners(Kohonen& map, py::handle data, bool distances)
{
    const in_use hold(map);
    array x = inputs_arg(map, data);
    const py::ssize_t rows = x.shape(0);
    if (rows > 0 && map.VectCodes.empty())
        raise(refusal::state, "", "the map has no code vectors");
    py::array_t<int> index(rows);
    array dist = new_array(rows);
    int* w = index.mutable_data();
    double* d = dist.mutable_data();
    interruption stop;
    call([&] {
        std::vector<double> input = row_buffer(map.NCDim, rows);
        for (py::ssize_t i = 0; i < rows && !stop.requested(); ++i) {
            std::copy(row(x, i), row(x, i) + map.NCDim, input.begin());
            map.FindWinner(&input);
            w[i] = map.WinnerIndex;
            d[i] = map.WinnerDist;
        }
    });
    stop.raise_if_requested();
    if (distances)
        return py::make_tuple(index, dist);
    return std::move(index);
}

// A real parameter of the map, refused unless finite when set.
template <double Kohonen::*field>
struct finite_field {
    static double get(const Kohonen& map)
    {
        const in_use hold(map);
        return map.*field;
    }
    static auto set(const char* what)
    {
        return [what](Kohonen& map, double value) {
            const in_use hold(map);
            map.*field = finite_arg(value, what);
        };
    }
};

// Takes signed counts so that zero and negative values arrive here and raise ValueError before a
// map is constructed.
std::unique_ptr<Kohonen> make_map(int ndim, int ncdim)
{
    if (ndim <= 0 || ncdim <= 0)
        throw py::value_error("a map needs at least 1 coordinate and 1 component");
    return std::make_unique<Kohonen>(ndim, ncdim);
}

}  // namespace

void bind_kohonen(py::module_& m)
{
    py::class_<Kohonen>(m, "KohonenMap",
                        "A self-organising map: code vectors with coordinates on the map "
                        "(n_dims) and components in the input space (n_components).")
        .def(py::init(&make_map), py::arg("n_dims"), py::arg("n_components"),
             "An empty map. ValueError unless both counts are at least 1.")
        .def_static(
            "load",
            [](py::handle path) {
                return load_file(path, "map file", std::make_unique<Kohonen>(1, 1),
                                 [](Kohonen& map, const char* file) { return map.Load(file) == 1; });
            },
            py::arg("path"),
            "Reads a map file (\".koh\" is added to a name that does not end with it). "
            "OSError when it cannot be read, FatalError when it is not a map file.")
        .def(
            "save",
            [](const Kohonen& map, py::handle path, bool exact) {
                const in_use hold(map);
                save_file(path, "map file",
                          [&](const char* file) { return map.Save(file, exact) == 1; });
            },
            py::arg("path"), py::arg("exact") = true,
            "Writes the map file (\".koh\" is added to a name that does not end with it): "
            "every real in the shortest text that reads back to the same value, or with 6 "
            "significant digits when exact is False. OSError when it cannot be written.")
        .def(
            "grid",
            [](Kohonen& map, unsigned side, double low, double high,
               const py::object& random_state) {
                const in_use hold(map);
                finite_arg(low, "low");
                finite_arg(high, "high");
                random_state_scope draws(random_state);
                call([&] { map.CreateUniformVC(side, low, high); });
            },
            py::arg("side"), py::arg("low") = 0.0, py::arg("high") = 1.0, py::kw_only(),
            py::arg("random_state") = py::none(),
            "Replaces the code vectors by a grid of side**n_dims points of whole "
            "coordinates 0..side-1, components drawn in [low, high] (random_state as randomize "
            "takes it).")
        .def(
            "randomize",
            [](Kohonen& map, double low, double high, const py::object& random_state) {
                const in_use hold(map);
                finite_arg(low, "low");
                finite_arg(high, "high");
                random_state_scope draws(random_state);
                call([&] { map.RandVC(low, high); });
            },
            py::arg("low") = 0.0, py::arg("high") = 1.0, py::kw_only(),
            py::arg("random_state") = py::none(),
            "Draws every component of every code vector in [low, high], from the stream of "
            "seeds begun by seed(), or by random_state for this call alone.")
        .def(
            "add",
            [](Kohonen& map, py::handle coords, py::handle components, int cls) {
                const in_use hold(map);
                array c = as_array(coords, "coordinates", 1);
                array v = as_array(components, "components", 1);
                require_columns(c, map.NDim, "coordinates");
                require_columns(v, map.NCDim, "components");
                auto code = std::make_unique<VectCode>();
                code->Coord.assign(c.data(), c.data() + map.NDim);
                code->Vect.assign(v.data(), v.data() + map.NCDim);
                code->Class = cls;
                map.AddVectCode(code.release());
            },
            py::arg("coordinates"), py::arg("components"), py::arg("cls") = 0,
            "Appends a code vector at the given map coordinates with the given components "
            "and class.")
        .def("__len__",
             [](const Kohonen& map) {
                 const in_use hold(map);
                 return map.VectCodes.size();
             },
             "Number of code vectors.")
        .def_property_readonly("n_dims", [](const Kohonen& map) { return map.NDim; },
                               "Number of map coordinates of each code vector.")
        .def_property_readonly("n_components", [](const Kohonen& map) { return map.NCDim; },
                               "Number of components of each code vector.")
        .def_property(
            "codebook",
            [](const Kohonen& map) { return field_matrix(map, &VectCode::Vect, map.NCDim); },
            [](Kohonen& map, py::handle v) {
                set_field_matrix(map, &VectCode::Vect, map.NCDim, v, "codebook");
            },
            "A copy of the components of the code vectors, shape (len, n_components); "
            "setting it replaces them (same shape).")
        .def_property(
            "coordinates",
            [](const Kohonen& map) { return field_matrix(map, &VectCode::Coord, map.NDim); },
            [](Kohonen& map, py::handle v) {
                set_field_matrix(map, &VectCode::Coord, map.NDim, v, "coordinates");
            },
            "A copy of the map coordinates of the code vectors, shape (len, n_dims).")
        .def_property(
            "classes",
            [](const Kohonen& map) {
                const in_use hold(map);
                py::array_t<int> a(static_cast<py::ssize_t>(map.VectCodes.size()));
                for (std::size_t i = 0; i < map.VectCodes.size(); ++i)
                    a.mutable_data()[i] = map.VectCodes[i]->Class;
                return a;
            },
            [](Kohonen& map, const py::array_t<int, py::array::c_style | py::array::forcecast>& c) {
                const in_use hold(map);
                if (c.ndim() != 1 || c.shape(0) != static_cast<py::ssize_t>(map.VectCodes.size()))
                    throw py::value_error("classes must have one value per code vector");
                for (std::size_t i = 0; i < map.VectCodes.size(); ++i)
                    map.VectCodes[i]->Class = c.data()[i];
            },
            "The class label of each code vector.")
        .def_property(
            "user_data",
            [](const Kohonen& map) {
                const in_use hold(map);
                array a = new_array(static_cast<py::ssize_t>(map.UserData.size()));
                std::copy(map.UserData.begin(), map.UserData.end(), a.mutable_data());
                return a;
            },
            [](Kohonen& map, py::handle v) {
                const in_use hold(map);
                array a = as_array(v, "user_data", 1);
                map.UserData.assign(a.data(), a.data() + a.shape(0));
            },
            "Free values saved with the map.")
        .def_property("learn_ray", finite_field<&Kohonen::LearnRay>::get,
                      finite_field<&Kohonen::LearnRay>::set("learn_ray"),
                      "Neighbourhood: bound on the squared map distance of the code vectors "
                      "a step moves, and the decay length of their rates.")
        .def_property("learn_factor", finite_field<&Kohonen::LearnFactor>::get,
                      finite_field<&Kohonen::LearnFactor>::set("learn_factor"),
                      "Learning rate at the winner.")
        .def_property("density_ray", finite_field<&Kohonen::DensityRay>::get,
                      finite_field<&Kohonen::DensityRay>::set("density_ray"),
                      "Bound on the squared distance counted by density().")
        .def("learn", &learn, py::arg("inputs"), py::arg("steps") = py::none(),
             py::arg("rate") = py::none(), py::arg("ray") = py::none(),
             "Learns one row of inputs (n, n_components) per step, rows taken in turn "
             "(steps defaults to n). rate (learn_factor) and ray (learn_ray) are None (kept), "
             "a number, a sequence of one value per step, or a callable of the step number. "
             "Returns the winner of each step. RefusedError on a map without code vectors.")
        .def("winners", &winners, py::arg("inputs"), py::arg("distances") = false,
             "Index of the code vector nearest to each row of inputs; with distances, also "
             "the squared distances, as a pair of arrays.")
        .def(
            "density",
            [](const Kohonen& map, py::handle data) {
                const in_use hold(map);
                array x = inputs_arg(map, data);
                py::array_t<int> counts(x.shape(0));
                int* c = counts.mutable_data();
                interruption stop;
                call([&] {
                    std::vector<double> input = row_buffer(map.NCDim, x.shape(0));
                    for (py::ssize_t i = 0; i < x.shape(0) && !stop.requested(); ++i) {
                        std::copy(row(x, i), row(x, i) + map.NCDim, input.begin());
                        c[i] = map.Density(&input);
                    }
                });
                stop.raise_if_requested();
                return counts;
            },
            py::arg("inputs"),
            "Number of code vectors within density_ray (squared distance) of each row.");
}

}  // namespace ruzoduvuz::python
