// with_simd(body) runs body compiled for the level in use. body is a lambda
// holding an inner loop, or a whole pass or training run: each level has its
// own copy of it with every call inside flattened into it (the attribute
// flatten), so that the loops it reaches are compiled for that level's
// instructions too. Calls that cannot be inlined (virtual ones, the maths
// library) stay calls. Every level computes the same results: the library is
// compiled without contraction of multiplies and adds into fused ones, and
// the compiler vectorises no sum whose order that would change.
#ifndef RUZODUVUZ_UTIL_SIMD_DISPATCH_H
#define RUZODUVUZ_UTIL_SIMD_DISPATCH_H

#include <ruzoduvuz/simd.h>

namespace ruzoduvuz {

namespace simd_detail {

template <class Body>
__attribute__((flatten)) decltype(auto) run_baseline(Body& body)
{
    return body();
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define RUZODUVUZ_SIMD_DISPATCH 1

template <class Body>
__attribute__((target("avx2"), flatten)) decltype(auto) run_avx2(Body& body)
{
    return body();
}

// Full-width vectors: left to itself the compiler prefers 256 bits.
#if defined(__clang__)
#define RUZODUVUZ_AVX512_TARGET "avx512f,avx512vl,avx512dq"
#else
#define RUZODUVUZ_AVX512_TARGET "avx512f,avx512vl,avx512dq,prefer-vector-width=512"
#endif

template <class Body>
__attribute__((target(RUZODUVUZ_AVX512_TARGET), flatten)) decltype(auto) run_avx512(Body& body)
{
    return body();
}

#undef RUZODUVUZ_AVX512_TARGET
#endif

}  // namespace simd_detail

template <class Body>
decltype(auto) with_simd(Body body)
{
#ifdef RUZODUVUZ_SIMD_DISPATCH
    switch (simd_level_in_use()) {
    case simd_level::avx512:
        return simd_detail::run_avx512(body);
    case simd_level::avx2:
        return simd_detail::run_avx2(body);
    case simd_level::baseline:
        break;
    }
#endif
    return simd_detail::run_baseline(body);
}

}  // namespace ruzoduvuz

#endif
