// Small mathematical helpers in single precision.
#ifndef RUZODUVUZ_MATHS_H
#define RUZODUVUZ_MATHS_H

namespace ruzoduvuz {

/// The polar angle of the vector (x, y) (x first), in (-pi, pi], as
/// atan2(y, x) but computed with atanf; the zero vector gives pi/2.
float angle(float x, float y);

/// x^4 / (0.9375 x^4 + 1): even, 0 at 0, 1 at |x| = 2, rising towards 16/15.
float EnergyFunc(float x);

}  // namespace ruzoduvuz

#ifndef RUZODUVUZ_NO_GLOBAL_NAMES
using ruzoduvuz::angle;
using ruzoduvuz::EnergyFunc;
#endif

#endif
