// The one place of the library's draws from the system generator: rand(),
// srand() and the reseeding, on the C library's generator or, when thread
// random is on, on the calling thread's; and the random presentation order the
// training runs share with randOrder.
#ifndef RUZODUVUZ_UTIL_SEED_H
#define RUZODUVUZ_UTIL_SEED_H

#include <cstdint>

namespace ruzoduvuz {

// Whether set_thread_random(true) is in force: then ran1 and GaussRand keep
// their state per thread too.
bool thread_random_on();

// rand(): the C library's, or the calling thread's generator's.
int draw_rand();

// srand(seed) on the same generator as draw_rand.
void seed_rand(unsigned seed);

// seed_rand with a value of the seed source (the clock unless set_seed_source
// chose another).
void reseed_system_generator();

// The next seed of a stream of seeds: one splitmix64 step of state, its
// high 32 bits. seed_stream's source and the Python module's streams use it.
unsigned next_stream_seed(std::uint64_t& state);

// Forgets the calling thread's (or, without thread random, the process's)
// ran1 state, so that the next ran1 reseeds from the seed source as a first
// call does; restart_deviates forgets GaussRand's saved deviate too.
void restart_ran1();
void restart_deviates();

// Draws one draw_rand() key per index 0..n-1, in index order, and writes the
// indices into order[0..n-1] by ascending key, equal keys in ascending index
// order. scratch must hold n values. Allocates nothing.
void random_order(int* order, std::uint64_t* scratch, int n);

}  // namespace ruzoduvuz

#endif
