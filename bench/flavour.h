// The reference kernels are built twice from one source: with the project's
// own flags, as the library is (baseline), and for this machine's own
// instructions (native: -march=native, still without fused multiply-adds or
// -ffast-math, so the same arithmetic). Each reference class takes its
// flavour as a template argument; X.cpp instantiates the baseline one and
// X_native.cpp the native one.
#ifndef BENCH_FLAVOUR_H
#define BENCH_FLAVOUR_H

namespace bench {

enum class flavour { baseline, native };

}  // namespace bench

#endif
