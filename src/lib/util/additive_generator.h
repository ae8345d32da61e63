// The C library's rand() algorithm as a value: an additive lagged Fibonacci
// generator (x[n] = x[n-31] + x[n-3] modulo 2^32, output x[n] >> 1) over 31
// words, seeded by minimal-standard steps and warmed up by 310 draws. Seeded
// with the same number, it gives the numbers srand()/rand() give.
#ifndef RUZODUVUZ_UTIL_ADDITIVE_GENERATOR_H
#define RUZODUVUZ_UTIL_ADDITIVE_GENERATOR_H

#include <cstdint>

namespace ruzoduvuz {

class additive_generator {
public:
    // The state srand(1) gives, as a program that never seeds has.
    additive_generator() { seed(1); }

    // As srand(s): 0 counts as 1.
    void seed(unsigned s);
    // As rand(): a value in 0..2^31 - 1.
    int next();

private:
    static constexpr int degree = 31;
    static constexpr int separation = 3;

    std::int32_t state_[degree];
    int front_ = separation;  // the word that receives the sum
    int rear_ = 0;            // the word added to it
};

}  // namespace ruzoduvuz

#endif
