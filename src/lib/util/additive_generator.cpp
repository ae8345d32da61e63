// The C library's rand() algorithm, one state per object.
#include "util/additive_generator.h"

namespace ruzoduvuz {

void additive_generator::seed(unsigned s)
{
    if (s == 0)
        s = 1;
    // The seed is taken as a signed 32-bit word, as the C library does.
    std::int32_t word = static_cast<std::int32_t>(s);
    state_[0] = word;
    for (int i = 1; i < degree; ++i) {
        // 16807 * word mod (2^31 - 1) by Schrage's factorisation.
        const long hi = word / 127773;
        const long lo = word % 127773;
        word = static_cast<std::int32_t>(16807 * lo - 2836 * hi);
        if (word < 0)
            word += 2147483647;
        state_[i] = word;
    }
    front_ = separation;
    rear_ = 0;
    for (int i = 0; i < 10 * degree; ++i)
        next();
}

int additive_generator::next()
{
    const std::uint32_t sum =
        static_cast<std::uint32_t>(state_[front_]) + static_cast<std::uint32_t>(state_[rear_]);
    state_[front_] = static_cast<std::int32_t>(sum);
    front_ = front_ + 1 == degree ? 0 : front_ + 1;
    rear_ = rear_ + 1 == degree ? 0 : rear_ + 1;
    return static_cast<int>(sum >> 1);
}

}  // namespace ruzoduvuz
