// Deviates built on ran1: normal ones, and ones of a caller's distribution.
#include <ruzoduvuz/random.h>

#include "util/seed.h"

#include <cmath>

namespace ruzoduvuz {

namespace {

// GaussRand makes its deviates in pairs and keeps the second for the next
// call: one saved deviate for the process, one per thread for when thread
// random is on.
struct saved_deviate {
    bool saved = false;
    double value = 0.0;
};

saved_deviate shared_deviate;

saved_deviate& deviate()
{
    thread_local saved_deviate own;
    return thread_random_on() ? own : shared_deviate;
}

}  // namespace

void restart_deviates()
{
    deviate() = saved_deviate{};
    restart_ran1();
}

double GaussRand(double mean, double sigma)
{
    saved_deviate& d = deviate();
    if (d.saved) {
        d.saved = false;
        return mean + sigma * d.value;
    }
    double y1;
    double y2;
    double r;
    do {
        y1 = 2.0 * ran1() - 1.0;
        y2 = 2.0 * ran1() - 1.0;
        r = y1 * y1 + y2 * y2;
    } while (r >= 1.0 || r == 0.0);
    const double f = std::sqrt(-2.0 * std::log(r) / r);
    d.value = y1 * f;
    d.saved = true;
    return mean + sigma * y2 * f;
}

double OwnRand(double (*F)(double), double start, double lo, double hi)
{
    constexpr double tolerance = 1e-05;
    constexpr double step = 1e-05;  // of the backward difference
    constexpr double damping = 0.9;
    constexpr int max_steps = 10000;

    const double u = ran1();
    double x = start;
    for (int steps = 0; std::fabs(F(x) - u) > tolerance && steps < max_steps; ++steps) {
        const double fx = F(x);
        double slope = (fx - F(x - step)) / step;
        if (slope == 0.0)
            slope = step;
        x += damping * (u - fx) / slope;
        if (x < lo)
            x = lo;
        else if (x > hi)
            x = hi;
    }
    return x;
}

}  // namespace ruzoduvuz
