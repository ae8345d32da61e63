// The seeds of every draw the library makes from Python: streams of seeds,
// one per thread that chose one, one for the process, one per call given a
// random_state.
#include "bindings.h"
#include "common.h"

#include <ruzoduvuz/random.h>

#include "util/seed.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <random>

namespace ruzoduvuz::python {

namespace {

// The stream of threads that never called seed(): started by the last seed()
// of any thread, else by the operating system's entropy.
struct process_stream {
    std::mutex lock;
    std::uint64_t state = 0;

    void restart(std::uint64_t first)
    {
        std::lock_guard<std::mutex> hold(lock);
        state = first;
    }
    unsigned next()
    {
        std::lock_guard<std::mutex> hold(lock);
        return next_stream_seed(state);
    }
};

process_stream& shared_stream()
{
    static process_stream stream;
    return stream;
}

std::uint64_t unpredictable()
{
    std::random_device entropy;
    return (static_cast<std::uint64_t>(entropy()) << 32) ^ entropy();
}

thread_local std::optional<std::uint64_t> thread_stream;  // after seed() here
thread_local std::uint64_t* call_stream = nullptr;        // a call's random_state

// Every reseeding of the library from Python: the running call's stream, else
// the thread's, else the process's.
unsigned seed_source()
{
    if (call_stream)
        return next_stream_seed(*call_stream);
    if (thread_stream)
        return next_stream_seed(*thread_stream);
    return shared_stream().next();
}

// Starts the calling thread's draws from stream: its generator seeded with the
// stream's first value, ran1 and GaussRand to reseed at their next draw.
void start_thread_draws(std::uint64_t& stream)
{
    thread_srand(next_stream_seed(stream));
    restart_deviates();
}

// value modulo 2**64, for any Python integer.
std::uint64_t seed_value(const py::int_& value)
{
    const py::int_ mask(~std::uint64_t{0});
    return value.attr("__and__")(mask).cast<std::uint64_t>();
}

}  // namespace

random_state_scope::random_state_scope(const py::object& random_state)
{
    if (random_state.is_none())
        return;
    py::object value = random_state;
    if (py::hasattr(random_state, "integers") && !py::isinstance<py::int_>(random_state))
        value = random_state.attr("integers")(0, py::int_(1) << py::int_(63));
    else if (!py::isinstance<py::int_>(random_state) || py::isinstance<py::bool_>(random_state))
        throw py::type_error("random_state must be None, an int or a numpy.random.Generator, not " +
                             py::str(py::type::of(random_state)).cast<std::string>());
    state_ = seed_value(value);
    previous_ = call_stream;
    call_stream = &*state_;
    start_thread_draws(*state_);
}

random_state_scope::~random_state_scope()
{
    if (state_)
        call_stream = previous_;
}

void bind_random(py::module_& m)
{
    // Each thread draws from its own generator: Python threads that train at
    // once draw what they would draw alone, and the C library's rand() of the
    // interpreter and other extensions is left alone.
    set_thread_random(true);
    shared_stream().restart(unpredictable());
    set_seed_source(seed_source);
    m.def(
        "seed",
        [](const py::int_& value) {
            const std::uint64_t first = seed_value(value);
            shared_stream().restart(first);
            thread_stream = first;
            start_thread_draws(*thread_stream);
        },
        py::arg("value"),
        "Starts the library's draws in the calling thread from one stream of seeds "
        "begun by value: every later reseeding there (random weights, training runs, "
        "map and kernel initialisations) takes the stream's next seed, so a script is "
        "repeatable from its top and two restarts in it differ. Threads that never call "
        "seed() draw from the stream begun by the last seed() of any thread. value is "
        "any integer, taken modulo 2**64; distinct values give distinct streams.");
    m.def(
        "unseed",
        [] {
            thread_stream.reset();
            shared_stream().restart(unpredictable());
        },
        "Gives the draws of the calling thread, and of threads that never called "
        "seed(), back to an unpredictable stream of seeds.");
}

}  // namespace ruzoduvuz::python
