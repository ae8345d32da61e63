// angle and EnergyFunc.
#include <ruzoduvuz/maths.h>

#include <cmath>

namespace ruzoduvuz {

namespace {
constexpr double pi = 3.141592653589793;
}

float angle(float x, float y)
{
    if (x == 0)
        return static_cast<float>(y < 0 ? -pi / 2 : pi / 2);
    const float a = std::atan(y / x);  // float overloads: atanf of a float quotient
    if (x > 0)
        return a;
    return static_cast<float>(y >= 0 ? a + pi : a - pi);
}

float EnergyFunc(float x)
{
    const double s = static_cast<double>(x) * x;
    const double q = s * s;
    return static_cast<float>(q / (0.9375 * q + 1));
}

}  // namespace ruzoduvuz
