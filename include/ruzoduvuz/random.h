// Random numbers: the shuffled minimal-standard generator ran1 and the
// deviates built on it, random orders, and the source of every reseeding.
#ifndef RUZODUVUZ_RANDOM_H
#define RUZODUVUZ_RANDOM_H

namespace ruzoduvuz {

/// A uniform deviate in (0, 1). Its first call in a process (in a thread, when
/// thread random is on) reseeds the system generator (srand) and takes its
/// seed from one rand() value.
double ran1();

/// A normal deviate of the given mean and standard deviation (polar
/// Box-Muller; every second call returns the deviate saved by the first).
double GaussRand(double mean, double sigma);

/// A deviate of the distribution whose cumulative distribution function is F,
/// by damped Newton steps from start, kept in [lo, hi]. Gives up after 10000
/// steps and returns its last estimate.
double OwnRand(double (*F)(double), double start, double lo, double hi);

/// Fills a[0..n-1] with a random permutation of 0..n-1 drawn with rand();
/// nothing for n <= 0.
void randOrder(int* a, int n);

/// Every reseeding of the system generator in the library (random weights,
/// training runs, the first ran1) calls srand(source()). The default source is
/// the clock, time(0); null restores it. A fixed source makes runs repeatable.
void set_seed_source(unsigned (*source)());

/// A seed source for set_seed_source that gives a new seed at each call: the
/// k-th call after seed_stream(first) returns the k-th value of a fixed
/// sequence started by first (the high 32 bits of splitmix64's steps), so
/// one-cycle loops and restarts differ while a run still repeats from one
/// program run to the next. Distinct values of first start distinct
/// sequences (first = 0 and 1 included, which srand takes alike). One
/// sequence for the process, restarted by each call of seed_stream; threads
/// that reseed at once take its values in the order they reseed.
unsigned (*seed_stream(unsigned long long first))();

/// Off (the default): every draw and reseeding in the library uses the C
/// library's rand()/srand(), and ran1 and GaussRand keep one state for the
/// process. On: they use a generator of the calling thread instead, with the
/// C library's rand() algorithm and state size, and ran1 and GaussRand keep
/// their state per thread; the caller's own rand() is untouched. Applies to
/// every thread; switch it before the threads that draw start.
void set_thread_random(bool on);

/// Seeds the calling thread's generator as srand(seed) seeds the C library's
/// (0 counts as 1; a thread that never seeds it draws as after seed 1). A
/// thread that seeds it as a program seeds srand draws what that program
/// draws with rand().
void thread_srand(unsigned seed);

}  // namespace ruzoduvuz

#ifndef RUZODUVUZ_NO_GLOBAL_NAMES
using ruzoduvuz::GaussRand;
using ruzoduvuz::OwnRand;
using ruzoduvuz::ran1;
using ruzoduvuz::randOrder;
using ruzoduvuz::seed_stream;
using ruzoduvuz::set_seed_source;
using ruzoduvuz::set_thread_random;
using ruzoduvuz::thread_srand;
#endif

#endif
