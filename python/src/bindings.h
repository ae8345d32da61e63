// One function per model family adds its classes to the module.
#ifndef RUZODUVUZ_PYTHON_BINDINGS_H
#define RUZODUVUZ_PYTHON_BINDINGS_H

#include <ruzoduvuz/pat.h>

#include <pybind11/pybind11.h>

namespace ruzoduvuz::python {

namespace py = pybind11;

using patterns = pat<double>;

void bind_random(py::module_& m);
void bind_patterns(py::module_& m);
void bind_networks(py::module_& m);
void bind_kohonen(py::module_& m);
void bind_gaussnet(py::module_& m);
/// Copies, pickles and representations of the classes the others added.
void bind_copies(py::module_& m);

/// A pattern base from inputs (n, ni) and targets (n, no); the checks of
/// PatternBase's constructor.
patterns make_patterns(py::handle inputs, py::handle targets, const char* name);

}  // namespace ruzoduvuz::python

#endif
