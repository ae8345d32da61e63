// The uniform generator ran1: minimal-standard multiplicative congruential
// steps (16807 modulo 2^31 - 1) passed through a shuffle table of 32 entries.
#include <ruzoduvuz/random.h>

#include "util/seed.h"

#include <cstdint>

namespace ruzoduvuz {

namespace {

constexpr std::int32_t multiplier = 16807;
constexpr std::int32_t modulus = 2147483647;  // 2^31 - 1
constexpr std::int32_t schrage_quotient = 127773;  // modulus / multiplier
constexpr std::int32_t schrage_remainder = 2836;   // modulus % multiplier
constexpr int table_size = 32;
constexpr std::int32_t table_divisor = 1 + (modulus - 1) / table_size;  // 2^26
constexpr int warm_up_steps = table_size + 8;
constexpr double scale = 4.656612875245797e-10;  // 1 / modulus
constexpr double largest = 0.99999988;           // 1 - 1.2e-7

// The generator's state: one for the whole process, and one per thread for
// when thread random is on.
struct ran1_state {
    bool seeded = false;
    std::int32_t seed = 0;
    std::int32_t table[table_size] = {};
    std::int32_t last = 0;  // the last value taken from the table; 0 until filled
};

ran1_state shared_state;

ran1_state& state()
{
    thread_local ran1_state own;
    return thread_random_on() ? own : shared_state;
}

// seed = multiplier * seed mod modulus, by Schrage's factorisation so that no
// product leaves 32 bits.
void schrage_step(std::int32_t& seed)
{
    const std::int32_t high = seed / schrage_quotient;
    seed = multiplier * (seed - high * schrage_quotient) - schrage_remainder * high;
    if (seed < 0)
        seed += modulus;
}

// Turns the non-positive seed into a starting value and fills the table with
// the last 32 of 40 steps.
void fill_table(ran1_state& s)
{
    const std::int64_t negated = -static_cast<std::int64_t>(s.seed);
    s.seed = negated < 1 ? 1 : static_cast<std::int32_t>(negated);
    for (int j = warm_up_steps - 1; j >= 0; --j) {
        schrage_step(s.seed);
        if (j < table_size)
            s.table[j] = s.seed;
    }
    s.last = s.table[0];
}

}  // namespace

void restart_ran1()
{
    state() = ran1_state{};
}

double ran1()
{
    ran1_state& s = state();
    if (!s.seeded) {
        s.seeded = true;
        reseed_system_generator();
        s.seed = -draw_rand();
    }
    if (s.seed <= 0 || s.last == 0)
        fill_table(s);
    schrage_step(s.seed);
    const int j = s.last / table_divisor;
    s.last = s.table[j];
    s.table[j] = s.seed;
    const double value = s.last * scale;
    return value > largest ? largest : value;
}

}  // namespace ruzoduvuz
