// The random draws of the Gaussian networks: one 15-bit draw_rand() value per
// number, spread over 32768 equally spaced points with both ends included.
#ifndef RUZODUVUZ_GAUSS_DRAW_H
#define RUZODUVUZ_GAUSS_DRAW_H

#include "util/seed.h"

namespace ruzoduvuz {

inline int draw15()
{
    return draw_rand() & 0x7FFF;
}

// A value from lo to hi (either order), both included.
inline double draw_between(double lo, double hi)
{
    return lo + (hi - lo) * draw15() / 32767;
}

// A weight from -h to h, both included.
inline double draw_weight(double h)
{
    return h * draw15() * 2 / 32767 - h;
}

}  // namespace ruzoduvuz

#endif
