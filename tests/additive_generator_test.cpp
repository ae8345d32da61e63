// The generator behind thread random: the C library's rand() sequence for
// every seed, the signed and the zero seeds included.
#include "util/additive_generator.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class AdditiveGenerator : public testing::TestWithParam<unsigned> {};

TEST_P(AdditiveGenerator, DrawsWhatRandDrawsAfterTheSameSeed)
{
    const unsigned seed = GetParam();
    ruzoduvuz::additive_generator generator;
    generator.seed(seed);
    std::srand(seed);
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(generator.next(), std::rand()) << "draw " << i;
}

INSTANTIATE_TEST_SUITE_P(Seeds, AdditiveGenerator,
                         testing::Values(0u, 1u, 2u, 12345u, 20240611u, 0x7FFFFFFFu,
                                         0x80000000u, 0xFFFFFFFFu));

TEST(AdditiveGenerator, UnseededDrawsAsAfterSeedOne)
{
    ruzoduvuz::additive_generator generator;
    EXPECT_EQ(generator.next(), 1804289383);
    EXPECT_EQ(generator.next(), 846930886);
}

}  // namespace
