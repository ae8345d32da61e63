// A fixed seed source, so that runs that draw random weights or orders give
// the same values every time.
#ifndef RUZODUVUZ_TESTS_FIXED_SEED_H
#define RUZODUVUZ_TESTS_FIXED_SEED_H

#include <ruzoduvuz/random.h>

inline unsigned fixed_seed()
{
    return 20240611u;
}

// Makes fixed_seed the seed source, and the clock again when it ends.
struct fixed_seed_source {
    fixed_seed_source() { set_seed_source(fixed_seed); }
    ~fixed_seed_source() { set_seed_source(nullptr); }
    fixed_seed_source(const fixed_seed_source&) = delete;
    fixed_seed_source& operator=(const fixed_seed_source&) = delete;
};

#endif
