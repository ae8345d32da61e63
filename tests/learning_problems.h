// The small problems the learning functions are measured on, shared by the
// convergence test and the convergence table of the bench: XOR, the 4-2-4
// encoder and 200 points of the two spirals of the examples, drawn from a
// generator of their own.
#ifndef RUZODUVUZ_TESTS_LEARNING_PROBLEMS_H
#define RUZODUVUZ_TESTS_LEARNING_PROBLEMS_H

#include <ruzoduvuz/pat.h>

#include <cmath>

namespace learning_problems {

inline ruzoduvuz::pat<double> xor_base()
{
    ruzoduvuz::pat<double> p("xor", 4, 2, 1);
    for (int q = 0; q < 4; ++q) {
        p.vi()[q][0] = q & 1;
        p.vi()[q][1] = q >> 1;
        p.vo()[q][0] = (q & 1) ^ (q >> 1);
    }
    return p;
}

inline ruzoduvuz::pat<double> encoder_base()
{
    ruzoduvuz::pat<double> p("encoder", 4, 4, 4);
    for (int q = 0; q < 4; ++q)
        for (int k = 0; k < 4; ++k)
            p.vi()[q][k] = p.vo()[q][k] = q == k;
    return p;
}

// 200 points on two arms half a turn apart, as the examples draw them; the
// target is the arm.
inline ruzoduvuz::pat<double> spirals_base()
{
    ruzoduvuz::pat<double> p("spirals", 200, 2, 1);
    unsigned state = 12345;
    auto uniform = [&] {
        state = state * 1103515245u + 12345u;
        return ((state >> 8) & 0xFFFF) / 65536.0;
    };
    const double pi = std::acos(-1.0);
    for (int q = 0; q < 200; ++q) {
        const int arm = q % 2;
        const double t = uniform();
        const double a = 2 * pi * t + arm * pi;
        const double r = 0.15 + 0.8 * t;
        p.vi()[q][0] = r * std::cos(a) + 0.03 * (uniform() - 0.5);
        p.vi()[q][1] = r * std::sin(a) + 0.03 * (uniform() - 0.5);
        p.vo()[q][0] = arm;
    }
    return p;
}

}  // namespace learning_problems

#endif
