// Seeding of the system generator and random orders of indices.
#include <ruzoduvuz/random.h>

#include "util/seed.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace ruzoduvuz {

namespace {

unsigned clock_seed()
{
    return static_cast<unsigned>(std::time(nullptr));
}

unsigned (*seed_source)() = clock_seed;

}  // namespace

void set_seed_source(unsigned (*source)())
{
    seed_source = source ? source : clock_seed;
}

void reseed_system_generator()
{
    std::srand(seed_source());
}

void random_order(int* order, std::uint64_t* scratch, int n)
{
    // Key in the high half, index in the low half: an ordinary sort of these
    // values is the stable ordering by key, without a buffer of its own.
    for (int i = 0; i < n; ++i)
        scratch[i] = (static_cast<std::uint64_t>(static_cast<unsigned>(std::rand())) << 32) |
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
