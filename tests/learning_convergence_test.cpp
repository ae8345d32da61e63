// Each learning function reaches its target error on small problems within
// a number of cycles measured once with fixed seeds and kept here with some
// room, so that a change that breaks or slows convergence shows: XOR on a
// 2-2-1 perceptron, the 4-2-4 encoder, and the two spirals of the examples
// on a 2-16-1 perceptron.
#include <ruzoduvuz/learning.h>
#include <ruzoduvuz/mlp.h>
#include <ruzoduvuz/pat.h>

#include <gtest/gtest.h>

#include "fixed_seed.h"
#include "learning_problems.h"

#include <vector>

namespace {

using perceptron = mlp<double, double>;

struct problem {
    const char* name;
    std::vector<int> sizes;
    pat<double> base;
    double target;  ///< summed squared error to reach
    double range;   ///< the starting weights are drawn in [-range, range]
};

problem xor_problem()
{
    return {"xor", {2, 2, 1}, learning_problems::xor_base(), 0.04, 2};
}

problem encoder_problem()
{
    return {"encoder", {4, 2, 4}, learning_problems::encoder_base(), 0.16, 1};
}

problem spirals_problem()
{
    return {"spirals", {2, 16, 1}, learning_problems::spirals_base(), 4, 1};
}

// Cycles until the error is at most the problem's target, or -1.
int cycles_to_target(const problem& p, const learning_function& f, int most)
{
    const fixed_seed_source seed;
    perceptron n("n", static_cast<int>(p.sizes.size()), p.sizes.data());
    n.rand_w(-p.range, p.range);
    n.set_learning_function(f);
    int reached = -1;
    const int status = n.train(p.base, most, 0, nullptr, [&](int c, double e) {
        if (e > p.target)
            return true;
        reached = c + 1;
        return false;
    });
    EXPECT_EQ(status, 0);
    return reached;
}

struct convergence_case {
    learning_function f;
    int xor_cycles, encoder_cycles, spirals_cycles;  ///< bounds
};

TEST(LearningConvergence, EachFunctionReachesItsTargetInTime)
{
    const problem problems[] = {xor_problem(), encoder_problem(), spirals_problem()};
    // Measured: Std_Backpropagation 211, 136, 62 cycles; BackpropMomentum
    // 56, 41, 58; BackpropBatch 199, 135, 2337; BackpropWeightDecay 213, 136,
    // 66; Rprop 30, 33, 197; Quickprop 61, 27, 458; SCG 10, 20, 91. The
    // bounds leave about half as much again. (Quickprop at a larger rate
    // reaches the spirals' target too, but how soon swings with the last
    // bits of the sums.)
    const convergence_case cases[] = {
        {learning_function("Std_Backpropagation", {2, 0}), 320, 210, 100},
        {learning_function("BackpropMomentum", {0.5, 0.9, 0.1, 0}), 90, 70, 90},
        {learning_function("BackpropBatch", {8, 0}), 300, 210, 3500},
        {learning_function("BackpropWeightDecay", {2, 0.00001, 0, 0}), 320, 210, 100},
        {learning_function("Rprop", {0.1, 50, 0}), 45, 50, 300},
        {learning_function("Quickprop", {0.1, 1.75, 0.0001, 0}), 95, 45, 700},
        {learning_function("SCG", {0, 0, 0, 0}), 15, 30, 125},
    };
    for (const convergence_case& c : cases) {
        const int bounds[] = {c.xor_cycles, c.encoder_cycles, c.spirals_cycles};
        for (int k = 0; k < 3; ++k) {
            const int cycles = cycles_to_target(problems[k], c.f, bounds[k]);
            EXPECT_GT(cycles, 0) << c.f.name() << " on " << problems[k].name;
        }
    }
}

}  // namespace
