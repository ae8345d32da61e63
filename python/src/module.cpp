// The compiled module ruzoduvuz._ruzoduvuz; the package re-exports its names.
#include "bindings.h"
#include "common.h"

PYBIND11_MODULE(_ruzoduvuz, m)
{
    using namespace ruzoduvuz::python;
    m.doc() = "Neural-network models over NumPy arrays: perceptrons and networks in SNNS "
              "files, pattern bases, Kohonen maps and Gaussian networks.";
    bind_common(m);
    bind_random(m);
    bind_patterns(m);
    bind_networks(m);
    bind_kohonen(m);
    bind_gaussnet(m);
    bind_copies(m);
}
