// The seed of every draw the library makes.
#include "bindings.h"
#include "common.h"

#include <ruzoduvuz/random.h>

#include <atomic>
#include <cstdlib>

namespace ruzoduvuz::python {

namespace {

std::atomic<unsigned> fixed_seed{0};

unsigned seed_source()
{
    return fixed_seed.load();
}

}  // namespace

void bind_random(py::module_& m)
{
    m.def(
        "seed",
        [](unsigned long long value) {
            fixed_seed.store(static_cast<unsigned>(value));
            set_seed_source(seed_source);
            std::srand(static_cast<unsigned>(value));
        },
        py::arg("value"),
        "Fixes the library's draws: every later reseeding (random weights, training "
        "runs) uses value instead of the clock, and the generator is seeded with it now. "
        "value is taken modulo 2**32.");
    m.def(
        "unseed", [] { set_seed_source(nullptr); },
        "Gives the reseedings back to the clock, as without seed().");
}

}  // namespace ruzoduvuz::python
