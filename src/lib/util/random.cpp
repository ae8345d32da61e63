// Draws and seeding of the system generator, shared or per thread, and
// random orders of indices.
#include <ruzoduvuz/random.h>

#include "util/additive_generator.h"
#include "util/seed.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace ruzoduvuz {

namespace {

unsigned clock_seed()
{
    return static_cast<unsigned>(std::time(nullptr));
}

std::atomic<unsigned (*)()> seed_source{clock_seed};

std::atomic<bool> thread_random{false};

// The state of seed_stream's sequence: a splitmix64 counter.
std::atomic<std::uint64_t> stream_state{0};

unsigned stream_seed()
{
    constexpr std::uint64_t step = 0x9E3779B97F4A7C15ull;
    std::uint64_t state = stream_state.fetch_add(step, std::memory_order_relaxed);
    return next_stream_seed(state);
}

additive_generator& thread_generator()
{
    thread_local additive_generator generator;
    return generator;
}

}  // namespace

void set_thread_random(bool on)
{
    thread_random.store(on, std::memory_order_relaxed);
}

void thread_srand(unsigned seed)
{
    thread_generator().seed(seed);
}

bool thread_random_on()
{
    return thread_random.load(std::memory_order_relaxed);
}

int draw_rand()
{
    return thread_random_on() ? thread_generator().next() : std::rand();
}

void seed_rand(unsigned seed)
{
    if (thread_random_on())
        thread_generator().seed(seed);
    else
        std::srand(seed);
}

void set_seed_source(unsigned (*source)())
{
    seed_source.store(source ? source : clock_seed);
}

unsigned next_stream_seed(std::uint64_t& state)
{
    state += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<unsigned>(z >> 32);
}

unsigned (*seed_stream(unsigned long long first))()
{
    stream_state.store(first, std::memory_order_relaxed);
    return stream_seed;
}

void reseed_system_generator()
{
    seed_rand(seed_source.load()());
}

void random_order(int* order, std::uint64_t* scratch, int n)
{
    // Key in the high half, index in the low half: an ordinary sort of these
    // values is the stable ordering by key, without a buffer of its own.
    for (int i = 0; i < n; ++i)
        scratch[i] = (static_cast<std::uint64_t>(static_cast<unsigned>(draw_rand())) << 32) |
                     static_cast<std::uint32_t>(i);
    std::sort(scratch, scratch + n);
    for (int i = 0; i < n; ++i)
        order[i] = static_cast<int>(scratch[i] & 0xFFFFFFFFu);
}

void randOrder(int* a, int n)
{
    if (n <= 0)
        return;
    std::vector<std::uint64_t> scratch(static_cast<std::size_t>(n));
    random_order(a, scratch.data(), n);
}

}  // namespace ruzoduvuz
