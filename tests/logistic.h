// The logistic function, against which the units' outputs are checked.
#ifndef RUZODUVUZ_TESTS_LOGISTIC_H
#define RUZODUVUZ_TESTS_LOGISTIC_H

#include <cmath>

inline double logistic(double x)
{
    return 1 / (1 + std::exp(-x));
}

#endif
