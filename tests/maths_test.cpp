// angle and EnergyFunc against values derived by hand.
#include <ruzoduvuz/maths.h>

#include <gtest/gtest.h>

namespace {

constexpr double pi = 3.141592653589793;

// The origin has no direction, yet angle(0, 0) has to give pi/2, the same as the positive y axis.
// On the negative x axis the result has to be +pi and not -pi.
TEST(Angle, QuadrantsAxesAndTheZeroVector)
{
    struct Case {
        float x, y;
        double expected;
    };
    const Case cases[] = {
        {1, 1, pi / 4},     {-1, 1, 3 * pi / 4}, {-1, -1, -3 * pi / 4},
        {1, -1, -pi / 4},   {2, 0, 0},           {-1, 0, pi},
        {0, -2, -pi / 2},   {0, 3, pi / 2},      {0, 0, pi / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        EXPECT_FLOAT_EQ(angle(c.x, c.y), static_cast<float>(c.expected));
    }
    // The axis values are the rounded constants exactly.
    EXPECT_EQ(angle(0, 0), 1.5707964f);
    EXPECT_EQ(angle(0, -1), -1.5707964f);
    EXPECT_EQ(angle(-1, 0), static_cast<float>(pi));
}

// These values fit 16x^4 / (15x^4 + 16): 16/31 at 1, 256/256 at 2, and close to 16/15 once x is
// large. The last check asks that the curve still rises from 1.5 to 1.6.
TEST(EnergyFunc, EvenBoundedCurve)
{
    EXPECT_EQ(EnergyFunc(0), 0);
    EXPECT_FLOAT_EQ(EnergyFunc(1), 16.0f / 31);
    EXPECT_FLOAT_EQ(EnergyFunc(-1), 16.0f / 31);
    EXPECT_EQ(EnergyFunc(2), 1);
    EXPECT_EQ(EnergyFunc(-2), 1);
    EXPECT_FLOAT_EQ(EnergyFunc(1e6f), 16.0f / 15);
    EXPECT_LT(EnergyFunc(1.5f), EnergyFunc(1.6f));
}

}  // namespace
