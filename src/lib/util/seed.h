// The library's reseeding of the system generator, and the random
// presentation order the training runs share with randOrder.
#ifndef RUZODUVUZ_UTIL_SEED_H
#define RUZODUVUZ_UTIL_SEED_H

#include <cstdint>

namespace ruzoduvuz {

// srand() with a value of the seed source (the clock unless set_seed_source
// chose another).
void reseed_system_generator();

// Draws one rand() key per index 0..n-1, in index order, and writes the
// indices into order[0..n-1] by ascending key, equal keys in ascending index
// order. scratch must hold n values. Allocates nothing.
void random_order(int* order, std::uint64_t* scratch, int n);

}  // namespace ruzoduvuz

#endif
