#include "som/distances.h"

#include "util/simd_dispatch.h"

#ifdef RUZODUVUZ_SIMD_DISPATCH
#include <immintrin.h>
#endif

namespace ruzoduvuz {

namespace {

// Each group of four as four chains of additions, side by side.
void four_plainly(const double* x, const double* const* v, std::size_t n, double* d)
{
    const double *a = v[0], *b = v[1], *c = v[2], *e = v[3];
    double sa = 0.0, sb = 0.0, sc = 0.0, se = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double xi = x[i];
        const double da = xi - a[i], db = xi - b[i], dc = xi - c[i], de = xi - e[i];
        sa += da * da;
        sb += db * db;
        sc += dc * dc;
        se += de * de;
    }
    d[0] = sa;
    d[1] = sb;
    d[2] = sc;
    d[3] = se;
}

#ifdef RUZODUVUZ_SIMD_DISPATCH

// Lane k sums code vector k. Four components of each vector are loaded at
// once and turned in the registers so that one register holds component i
// of all four (a 4 x 4 transposition); the components are then added in
// their order, one register after the other, the rest one by one.
__attribute__((target("avx2"))) inline void four_avx2(const double* x, const double* const* v,
                                                      std::size_t n, double* d)
{
    __m256d sums = _mm256_setzero_pd();
    auto add = [&](__m256d component, double xi) __attribute__((target("avx2"))) {
        const __m256d diff = _mm256_sub_pd(_mm256_set1_pd(xi), component);
        sums = _mm256_add_pd(sums, _mm256_mul_pd(diff, diff));
    };
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m256d r0 = _mm256_loadu_pd(v[0] + i);  // a0 a1 a2 a3
        const __m256d r1 = _mm256_loadu_pd(v[1] + i);
        const __m256d r2 = _mm256_loadu_pd(v[2] + i);
        const __m256d r3 = _mm256_loadu_pd(v[3] + i);
        const __m256d lo01 = _mm256_unpacklo_pd(r0, r1);  // a0 b0 a2 b2
        const __m256d hi01 = _mm256_unpackhi_pd(r0, r1);  // a1 b1 a3 b3
        const __m256d lo23 = _mm256_unpacklo_pd(r2, r3);  // c0 d0 c2 d2
        const __m256d hi23 = _mm256_unpackhi_pd(r2, r3);  // c1 d1 c3 d3
        add(_mm256_permute2f128_pd(lo01, lo23, 0x20), x[i]);      // a0 b0 c0 d0
        add(_mm256_permute2f128_pd(hi01, hi23, 0x20), x[i + 1]);  // a1 b1 c1 d1
        add(_mm256_permute2f128_pd(lo01, lo23, 0x31), x[i + 2]);  // a2 b2 c2 d2
        add(_mm256_permute2f128_pd(hi01, hi23, 0x31), x[i + 3]);  // a3 b3 c3 d3
    }
    for (; i < n; ++i)
        add(_mm256_setr_pd(v[0][i], v[1][i], v[2][i], v[3][i]), x[i]);
    _mm256_storeu_pd(d, sums);
}

__attribute__((target("avx2"))) void groups_avx2(const double* x, const double* const* v,
                                                 std::size_t count, std::size_t n, double* d)
{
    for (std::size_t k = 0; k < count; k += side_by_side)
        four_avx2(x, v + k, n, d + k);
}

#endif

void groups_plainly(const double* x, const double* const* v, std::size_t count, std::size_t n,
                    double* d)
{
    for (std::size_t k = 0; k < count; k += side_by_side)
        four_plainly(x, v + k, n, d + k);
}

}  // namespace

void squared_distances(const double* x, const double* const* v, std::size_t count,
                       std::size_t n, double* d)
{
#ifdef RUZODUVUZ_SIMD_DISPATCH
    // The AVX2 form serves the AVX-512 level too: a transposition of eight
    // would only pay for code vectors of many more components.
    if (simd_level_in_use() != simd_level::baseline) {
        groups_avx2(x, v, count, n, d);
        return;
    }
#endif
    groups_plainly(x, v, count, n, d);
}

}  // namespace ruzoduvuz
