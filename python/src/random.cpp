// The seed of every draw the library makes from Python.
#include "bindings.h"
#include "common.h"

#include <ruzoduvuz/random.h>

#include <atomic>
#include <ctime>

namespace ruzoduvuz::python {

namespace {

// The seed of the calling thread when it chose one, else the seed chosen
// last by any thread, else the clock.
thread_local bool thread_seeded = false;
thread_local unsigned thread_seed = 0;
std::atomic<bool> process_seeded{false};
std::atomic<unsigned> process_seed{0};

unsigned seed_source()
{
    if (thread_seeded)
        return thread_seed;
    if (process_seeded.load())
        return process_seed.load();
    return static_cast<unsigned>(std::time(nullptr));
}

}  // namespace

void bind_random(py::module_& m)
{
    // Each thread draws from its own generator: Python threads that train at
    // once draw what they would draw alone, and the C library's rand() of the
    // interpreter and other extensions is left alone.
    set_thread_random(true);
    set_seed_source(seed_source);
    m.def(
        "seed",
        [](py::handle value) {
            // Any integer (operator.index), negative ones too, modulo 2**32
            // as Python computes it.
            py::int_ whole = py::module_::import("operator").attr("index")(value);
            const auto seed = (whole & py::int_(0xFFFFFFFFu)).cast<unsigned>();
            thread_seed = seed;
            thread_seeded = true;
            process_seed.store(seed);
            process_seeded.store(true);
            thread_srand(seed);
        },
        py::arg("value"),
        "Fixes the library's draws in the calling thread: every later reseeding there "
        "(random weights, training runs, the first draw for a map) uses value instead of "
        "the clock, and the thread's generator is seeded with value now. Threads that "
        "never call seed() take the value given last by any thread. value is any integer, "
        "taken modulo 2**32 (-1 seeds as 2**32 - 1); TypeError for another type.");
    m.def(
        "unseed",
        [] {
            thread_seeded = false;
            process_seeded.store(false);
        },
        "Gives the reseedings of the calling thread, and of threads that never called "
        "seed(), back to the clock.");
}

}  // namespace ruzoduvuz::python
