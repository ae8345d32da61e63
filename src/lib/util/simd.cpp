// The level of the inner loops in use in this process.
#include <ruzoduvuz/simd.h>

#include "catalogue/catalogue.h"
#include "util/messages.h"
#include "util/simd_choice.h"

#include <atomic>
#include <cstdlib>
#include <ostream>

namespace ruzoduvuz {

namespace {

// -1 until the first operation that needs it chooses.
std::atomic<int> level_in_use{-1};

bool valid(simd_level level)
{
    return level == simd_level::baseline || level == simd_level::avx2 ||
           level == simd_level::avx512;
}

}  // namespace

simd_level widest_simd_level()
{
#if defined(__x86_64__) || defined(__i386__)
    // These report a feature only when the operating system also saves the
    // registers it needs.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
        __builtin_cpu_supports("avx512dq"))
        return simd_level::avx512;
    if (__builtin_cpu_supports("avx2"))
        return simd_level::avx2;
#endif
    return simd_level::baseline;
}

simd_level simd_level_in_use()
{
    const int level = level_in_use.load(std::memory_order_relaxed);
    if (level >= 0)
        return static_cast<simd_level>(level);
    const char* request = std::getenv("RUZODUVUZ_SIMD");
    bool known;
    const simd_level chosen = choose_simd_level(request, widest_simd_level(), known);
    int unchosen = -1;
    // Whoever comes first reports a bad request and sets the level.
    if (level_in_use.compare_exchange_strong(unchosen, static_cast<int>(chosen)) && !known)
        say(message_err(), msg::unknown_simd_level, request, simd_level_name(chosen));
    return static_cast<simd_level>(level_in_use.load(std::memory_order_relaxed));
}

bool set_simd_level(simd_level level)
{
    if (!valid(level) || level > widest_simd_level())
        return false;
    level_in_use.store(static_cast<int>(level), std::memory_order_relaxed);
    return true;
}

}  // namespace ruzoduvuz
