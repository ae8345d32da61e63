#include "net/kernels/run_kernels.h"

#include "net/kernels/list_kernels.h"
#include "util/simd_dispatch.h"

#include <cstddef>
#include <type_traits>

#ifdef RUZODUVUZ_SIMD_DISPATCH
#include <immintrin.h>
#endif

namespace ruzoduvuz {

namespace {

double sum_plainly(const lelm<double>* links, int n, const double* from)
{
    return sum_of_products<double>(links, n, [&](int j) { return from[j]; });
}

// Nonzero when an origin of elements j .. n-1 is not first + its index.
unsigned origins_off_run(const lelm<double>* links, int j, int n, int first)
{
    unsigned off = 0;
    for (; j < n; ++j)
        off |= unsigned(links[j].org() ^ (first + j));
    return off;
}

bool expected_plainly(const lelm<double>* links, int n, const double* from, int first,
                      double& sum)
{
    sum = sum_plainly(links, n, from);
    return origins_off_run(links, 0, n, first) == 0;
}

bool expected_pair_plainly(const lelm<double>* const* links, int n, const double* const* from,
                           const int* first, double* sums)
{
    const bool one = expected_plainly(links[0], n, from[0], first[0], sums[0]);
    const bool other = expected_plainly(links[1], n, from[1], first[1], sums[1]);
    return one && other;
}

void block_plainly(const lelm<double>* links, int n, const double* values, double* sums)
{
    block_sums(links, n, values, sums);
}

void block_pair_plainly(const lelm<double>* a, const lelm<double>* b, int n,
                        const double* values, double* sums_a, double* sums_b)
{
    block_sums(a, n, values, sums_a);
    block_sums(b, n, values, sums_b);
}

// Elements from j on: off gains the bits where an origin of b is not a's or
// one of a's is target, off_run those where one of a's is not first + its
// index.
void compare_origins(const lelm<double>* a, const lelm<double>* b, int j, int n, int target,
                     int first, unsigned& off, unsigned& off_run)
{
    for (; j < n; ++j) {
        off |= unsigned(a[j].org() ^ b[j].org()) | unsigned(a[j].org() == target);
        off_run |= unsigned(a[j].org() ^ (first + j));
    }
}

sharing sharing_of(unsigned off, unsigned off_run)
{
    return off != 0 ? sharing::none : off_run != 0 ? sharing::origins : sharing::run;
}

sharing shared_plainly(const lelm<double>* a, const lelm<double>* b, int n, int target)
{
    unsigned off = 0, off_run = 0;
    compare_origins(a, b, 0, n, target, n > 0 ? a[0].org() : 0, off, off_run);
    return sharing_of(off, off_run);
}

void add_plainly(lelm<double>* links, int n, double c, const double* from)
{
    for (int j = 0; j < n; ++j)
        links[j].set_w(links[j].w() + c * from[j]);
}

#ifdef RUZODUVUZ_SIMD_DISPATCH

// Element j is 16 bytes, its origin (and padding) in the first 8, its weight
// in the last 8: seen as doubles, raw[2j + 1] is weight j. The vector
// versions read and write the origins' bytes as they are, never computing
// with them.
static_assert(sizeof(lelm<double>) == 2 * sizeof(double) &&
                  std::is_standard_layout_v<lelm<double>>,
              "a link element is its origin, then its weight, in 16 bytes");

// Four elements' weights, in element order, from the 64 bytes of elements
// j, j + 1 (a) and j + 2, j + 3 (b).
__attribute__((target("avx2"))) inline __m256d four_weights(__m256d a, __m256d b)
{
    // unpackhi gives w0, w2, w1, w3
    return _mm256_permute4x64_pd(_mm256_unpackhi_pd(a, b), 0xD8);
}

// The sum from element j on, the four partial sums so far in the lanes of
// sums: each lane adds its products in element order, as the plain form
// does, blocks of four and then the last elements one by one.
__attribute__((target("avx2"))) inline double sum_avx2_from(const lelm<double>* links, int j,
                                                           int n, const double* from,
                                                           __m256d sums)
{
    const double* const raw = reinterpret_cast<const double*>(links);
    for (; j + 4 <= n; j += 4) {
        const __m256d w = four_weights(_mm256_loadu_pd(raw + 2 * j), _mm256_loadu_pd(raw + 2 * j + 4));
        sums = _mm256_add_pd(sums, _mm256_mul_pd(_mm256_loadu_pd(from + j), w));
    }
    double s[4];
    _mm256_storeu_pd(s, sums);
    for (int k = 0; j + k < n; ++k)
        s[k] += from[j + k] * links[j + k].w();
    return (s[0] + s[1]) + (s[2] + s[3]);
}

// The sums of K lists of n elements each, list k's into sum[k]; with
// Checked, also whether every origin of list k is first[k] + its index
// (false otherwise; true without Checked, first then unread). The lists'
// sums are made side by side, so that the chain of additions of one does
// not wait for another's. The origins are compared in the registers that
// bring the weights, four a round, the low 32 bits of each element's first
// 8 bytes; the last elements one by one.
template <bool Checked, int K>
__attribute__((target("avx2"))) inline bool sums_avx2(const lelm<double>* const* links, int n,
                                                      const double* const* from,
                                                      const int* first, double* sum)
{
    const __m256i four = _mm256_set1_epi32(4);
    __m256i expected[K], same[K];
    __m256d sums[K];
    for (int k = 0; k < K; ++k) {
        // Origins j, j + 2, j + 1, j + 3, in the order unpacklo leaves them;
        // the upper halves are not compared.
        const int f = Checked ? first[k] : 0;
        expected[k] = _mm256_setr_epi32(f, 0, f + 2, 0, f + 1, 0, f + 3, 0);
        same[k] = _mm256_set1_epi32(-1);
        sums[k] = _mm256_setzero_pd();
    }
    int j = 0;
    for (; j + 4 <= n; j += 4)
        for (int k = 0; k < K; ++k) {
            const double* const raw = reinterpret_cast<const double*>(links[k]) + 2 * j;
            const __m256d a = _mm256_loadu_pd(raw);
            const __m256d b = _mm256_loadu_pd(raw + 4);
            if (Checked) {
                const __m256i origins = _mm256_castpd_si256(_mm256_unpacklo_pd(a, b));
                same[k] = _mm256_and_si256(same[k], _mm256_cmpeq_epi32(origins, expected[k]));
                expected[k] = _mm256_add_epi32(expected[k], four);
            }
            sums[k] = _mm256_add_pd(sums[k],
                                    _mm256_mul_pd(_mm256_loadu_pd(from[k] + j), four_weights(a, b)));
        }
    bool consecutive = true;
    for (int k = 0; k < K; ++k) {
        if (Checked)
            consecutive = consecutive &&
                          (_mm256_movemask_ps(_mm256_castsi256_ps(same[k])) & 0x55) == 0x55 &&
                          origins_off_run(links[k], j, n, first[k]) == 0;
        sum[k] = sum_avx2_from(links[k], j, n, from[k], sums[k]);
    }
    return consecutive;
}

// Eight elements a round: element j + i's product goes to lane i % 4,
// elements j .. j + 3 before j + 4 .. j + 7, the order of each sum.
__attribute__((target("avx512f"))) double sum_of_run_avx512(const lelm<double>* links, int n,
                                                           const double* from)
{
    const double* const raw = reinterpret_cast<const double*>(links);
    const __m512i odd = _mm512_set_epi64(15, 13, 11, 9, 7, 5, 3, 1);
    __m256d sums = _mm256_setzero_pd();
    int j = 0;
    for (; j + 8 <= n; j += 8) {
        const __m512d w = _mm512_permutex2var_pd(_mm512_loadu_pd(raw + 2 * j), odd,
                                                 _mm512_loadu_pd(raw + 2 * j + 8));
        const __m512d p = _mm512_mul_pd(_mm512_loadu_pd(from + j), w);
        sums = _mm256_add_pd(sums, _mm512_maskz_extractf64x4_pd(0xF, p, 0));
        sums = _mm256_add_pd(sums, _mm512_maskz_extractf64x4_pd(0xF, p, 1));
    }
    return sum_avx2_from(links, j, n, from, sums);
}

__attribute__((target("avx2"))) double sum_of_run_avx2(const lelm<double>* links, int n,
                                                       const double* from)
{
    double sum;
    sums_avx2<false, 1>(&links, n, &from, nullptr, &sum);
    return sum;
}

__attribute__((target("avx2"))) bool expected_avx2(const lelm<double>* links, int n,
                                                   const double* from, int first, double& sum)
{
    return sums_avx2<true, 1>(&links, n, &from, &first, &sum);
}

__attribute__((target("avx2"))) bool expected_pair_avx2(const lelm<double>* const* links, int n,
                                                        const double* const* from,
                                                        const int* first, double* sums)
{
    return sums_avx2<true, 2>(links, n, from, first, sums);
}

__attribute__((target("avx2"))) void add_avx2(lelm<double>* links, int n, double c,
                                              const double* from)
{
    double* const raw = reinterpret_cast<double*>(links);
    const __m256d factor = _mm256_set1_pd(c);
    int j = 0;
    for (; j + 2 <= n; j += 2) {
        // from[j], from[j], from[j + 1], from[j + 1]
        const __m256d o =
            _mm256_permute4x64_pd(_mm256_castpd128_pd256(_mm_loadu_pd(from + j)), 0x50);
        const __m256d e = _mm256_loadu_pd(raw + 2 * j);
        const __m256d moved = _mm256_add_pd(e, _mm256_mul_pd(factor, o));
        _mm256_storeu_pd(raw + 2 * j, _mm256_blend_pd(e, moved, 0xA));
    }
    add_plainly(links + j, n - j, c, from + j);
}

__attribute__((target("avx512f"))) void add_avx512(lelm<double>* links, int n, double c,
                                                   const double* from)
{
    double* const raw = reinterpret_cast<double*>(links);
    const __m512d factor = _mm512_set1_pd(c);
    const __m512i spread = _mm512_set_epi64(3, 3, 2, 2, 1, 1, 0, 0);
    int j = 0;
    for (; j + 4 <= n; j += 4) {
        // from[j], from[j], ..., from[j + 3], from[j + 3]; the zero-masking
        // forms, whose other lanes are defined.
        const __m512d o =
            _mm512_maskz_permutexvar_pd(0xFF, spread, _mm512_maskz_loadu_pd(0x0F, from + j));
        const __m512d e = _mm512_loadu_pd(raw + 2 * j);
        // Weights only (odd lanes); the origins' lanes pass through untouched.
        _mm512_storeu_pd(raw + 2 * j, _mm512_mask_add_pd(e, 0xAA, e, _mm512_mul_pd(factor, o)));
    }
    add_plainly(links + j, n - j, c, from + j);
}

// The block's eight patterns side by side in two registers per partial sum
// (the plain form compiled for AVX2 runs out of registers and splits one
// sum into halves and single lanes): element j's products go to sum j % 4,
// in element order.
__attribute__((target("avx2"))) void block_avx2(const lelm<double>* links, int n,
                                                const double* values, double* sums)
{
    static_assert(pattern_block == 8, "two registers hold a block");
    __m256d lo[4], hi[4];
    for (int k = 0; k < 4; ++k)
        lo[k] = hi[k] = _mm256_setzero_pd();
    auto add = [&](int k, int j) __attribute__((target("avx2"))) {
        const double* const v = values + std::size_t(links[j].org()) * 8;
        const __m256d w = _mm256_set1_pd(links[j].w());
        lo[k] = _mm256_add_pd(lo[k], _mm256_mul_pd(_mm256_loadu_pd(v), w));
        hi[k] = _mm256_add_pd(hi[k], _mm256_mul_pd(_mm256_loadu_pd(v + 4), w));
    };
    int j = 0;
    for (; j + 4 <= n; j += 4)
        for (int k = 0; k < 4; ++k)
            add(k, j + k);
    for (int k = 0; j + k < n; ++k)
        add(k, j + k);
    _mm256_storeu_pd(sums, _mm256_add_pd(_mm256_add_pd(lo[0], lo[1]), _mm256_add_pd(lo[2], lo[3])));
    _mm256_storeu_pd(sums + 4,
                     _mm256_add_pd(_mm256_add_pd(hi[0], hi[1]), _mm256_add_pd(hi[2], hi[3])));
}

// One partial sum of a block's eight patterns, in two registers.
struct block_partial {
    __m256d lo, hi;
};

// Partial sums p and p + 1 of lists a and b, whose origins are a's: the
// products of element j go to a's and b's first sums when j % 4 is p, to
// their second when it is p + 1, in element order. Each origin's eight
// values are loaded once for both lists: through a's origins, or with Run
// from values + 8 j, without reading them.
template <bool Run>
__attribute__((target("avx2"))) inline void pair_partials_avx2(const lelm<double>* a,
                                                              const lelm<double>* b, int n,
                                                              const double* values, int p,
                                                              block_partial* sums_a,
                                                              block_partial* sums_b)
{
    block_partial a0{_mm256_setzero_pd(), _mm256_setzero_pd()}, a1 = a0, b0 = a0, b1 = a0;
    auto add = [&](block_partial& to_a, block_partial& to_b, int j)
                   __attribute__((target("avx2"))) {
        const double* const v = values + std::size_t(Run ? j : a[j].org()) * 8;
        const __m256d lo = _mm256_loadu_pd(v);
        const __m256d hi = _mm256_loadu_pd(v + 4);
        const __m256d wa = _mm256_set1_pd(a[j].w());
        const __m256d wb = _mm256_set1_pd(b[j].w());
        to_a.lo = _mm256_add_pd(to_a.lo, _mm256_mul_pd(lo, wa));
        to_a.hi = _mm256_add_pd(to_a.hi, _mm256_mul_pd(hi, wa));
        to_b.lo = _mm256_add_pd(to_b.lo, _mm256_mul_pd(lo, wb));
        to_b.hi = _mm256_add_pd(to_b.hi, _mm256_mul_pd(hi, wb));
    };
    int j = p;
    for (; j + 2 <= n; j += 4) {
        add(a0, b0, j);
        add(a1, b1, j + 1);
    }
    if (j < n)
        add(a0, b0, j);
    sums_a[0] = a0;
    sums_a[1] = a1;
    sums_b[0] = b0;
    sums_b[1] = b1;
}

// (s0 + s1) + (s2 + s3) of each pattern into sums.
__attribute__((target("avx2"))) inline void store_block_sums(const block_partial* s,
                                                            double* sums)
{
    _mm256_storeu_pd(sums, _mm256_add_pd(_mm256_add_pd(s[0].lo, s[1].lo),
                                         _mm256_add_pd(s[2].lo, s[3].lo)));
    _mm256_storeu_pd(sums + 4, _mm256_add_pd(_mm256_add_pd(s[0].hi, s[1].hi),
                                             _mm256_add_pd(s[2].hi, s[3].hi)));
}

// Two lists' sums at once: the four partial sums of both would take every
// register, so partial sums 0 and 1 are made in a first round over the
// lists, 2 and 3 in a second.
template <bool Run>
__attribute__((target("avx2"))) inline void pair_avx2(const lelm<double>* a,
                                                      const lelm<double>* b, int n,
                                                      const double* values, double* sums_a,
                                                      double* sums_b)
{
    block_partial partials_a[4], partials_b[4];
    pair_partials_avx2<Run>(a, b, n, values, 0, partials_a, partials_b);
    pair_partials_avx2<Run>(a, b, n, values, 2, partials_a + 2, partials_b + 2);
    store_block_sums(partials_a, sums_a);
    store_block_sums(partials_b, sums_b);
}

__attribute__((target("avx2"))) void block_pair_avx2(const lelm<double>* a,
                                                     const lelm<double>* b, int n,
                                                     const double* values, double* sums_a,
                                                     double* sums_b)
{
    pair_avx2<false>(a, b, n, values, sums_a, sums_b);
}

__attribute__((target("avx2"))) void block_pair_run_avx2(const lelm<double>* a,
                                                         const lelm<double>* b, int n,
                                                         const double* values, double* sums_a,
                                                         double* sums_b)
{
    const std::size_t first = n > 0 ? std::size_t(a[0].org()) : 0;
    pair_avx2<true>(a, b, n, values + first * 8, sums_a, sums_b);
}

// The origins of two elements a round, compared in the registers that load
// them; the weights' lanes (and the origins' padding) are masked out.
__attribute__((target("avx2"))) sharing shared_avx2(const lelm<double>* a,
                                                    const lelm<double>* b, int n, int target)
{
    const __m256i origins = _mm256_setr_epi32(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m256i t = _mm256_set1_epi32(target);
    const int first = n > 0 ? a[0].org() : 0;
    const __m256i two = _mm256_set1_epi32(2);
    __m256i expected = _mm256_setr_epi32(first, 0, 0, 0, first + 1, 0, 0, 0);
    __m256i off = _mm256_setzero_si256(), off_run = off;
    int j = 0;
    for (; j + 2 <= n; j += 2) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + j));
        const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + j));
        off = _mm256_or_si256(off, _mm256_or_si256(_mm256_xor_si256(x, y),
                                                   _mm256_cmpeq_epi32(x, t)));
        off_run = _mm256_or_si256(off_run, _mm256_xor_si256(x, expected));
        expected = _mm256_add_epi32(expected, two);
    }
    const __m256i masked = _mm256_and_si256(off, origins);
    const __m256i masked_run = _mm256_and_si256(off_run, origins);
    unsigned tail = 0, tail_run = 0;
    compare_origins(a, b, j, n, target, first, tail, tail_run);
    return sharing_of(tail | unsigned(!_mm256_testz_si256(masked, masked)),
                      tail_run | unsigned(!_mm256_testz_si256(masked_run, masked_run)));
}

// The block's eight patterns side by side in one register per partial sum:
// element j's products go to sum j % 4, in element order.
__attribute__((target("avx512f"))) void block_avx512(const lelm<double>* links, int n,
                                                    const double* values, double* sums)
{
    static_assert(pattern_block == 8, "one register holds a block");
    __m512d s[4] = {_mm512_setzero_pd(), _mm512_setzero_pd(), _mm512_setzero_pd(),
                    _mm512_setzero_pd()};
    auto add = [&](int k, int j) __attribute__((target("avx512f"))) {
        const __m512d v = _mm512_loadu_pd(values + std::size_t(links[j].org()) * 8);
        s[k] = _mm512_add_pd(s[k], _mm512_mul_pd(v, _mm512_set1_pd(links[j].w())));
    };
    int j = 0;
    for (; j + 4 <= n; j += 4)
        for (int k = 0; k < 4; ++k)
            add(k, j + k);
    for (int k = 0; j + k < n; ++k)
        add(k, j + k);
    _mm512_storeu_pd(sums, _mm512_add_pd(_mm512_add_pd(s[0], s[1]), _mm512_add_pd(s[2], s[3])));
}

// Each list alone: in one register per partial sum, the block's values of
// an origin take one load already.
__attribute__((target("avx512f"))) void block_pair_avx512(const lelm<double>* a,
                                                          const lelm<double>* b, int n,
                                                          const double* values,
                                                          double* sums_a, double* sums_b)
{
    block_avx512(a, n, values, sums_a);
    block_avx512(b, n, values, sums_b);
}

// The version of a kernel for the level in use, of those given.
template <class Kernel>
Kernel for_level(Kernel plain, Kernel avx2, Kernel avx512)
{
    switch (simd_level_in_use()) {
    case simd_level::avx512:
        return avx512;
    case simd_level::avx2:
        return avx2;
    case simd_level::baseline:
        break;
    }
    return plain;
}

#endif

}  // namespace

double sum_of_run(const lelm<double>* links, int n, const double* from)
{
#ifdef RUZODUVUZ_SIMD_DISPATCH
    return for_level(sum_plainly, sum_of_run_avx2, sum_of_run_avx512)(links, n, from);
#else
    return sum_plainly(links, n, from);
#endif
}

bool sum_of_expected_run(const lelm<double>* links, int n, const double* from, int first,
                         double& sum)
{
#ifdef RUZODUVUZ_SIMD_DISPATCH
    // The AVX2 form at the AVX-512 level too: measured, the wider form with
    // its origin compares ran slower on this kind of list.
    return for_level(expected_plainly, expected_avx2, expected_avx2)(links, n, from, first, sum);
#else
    return expected_plainly(links, n, from, first, sum);
#endif
}

bool sums_of_expected_runs(const lelm<double>* const links[2], int n,
                           const double* const from[2], const int first[2], double sums[2])
{
#ifdef RUZODUVUZ_SIMD_DISPATCH
    return for_level(expected_pair_plainly, expected_pair_avx2, expected_pair_avx2)(
        links, n, from, first, sums);
#else
    return expected_pair_plainly(links, n, from, first, sums);
#endif
}

void block_sums_of(const lelm<double>* links, int n, const double* values, double* sums)
{
#ifdef RUZODUVUZ_SIMD_DISPATCH
    for_level(block_plainly, block_avx2, block_avx512)(links, n, values, sums);
#else
    block_plainly(links, n, values, sums);
#endif
}

void block_pair_sums_of(const lelm<double>* a, const lelm<double>* b, int n,
                        const double* values, double* sums_a, double* sums_b)
{
#ifdef RUZODUVUZ_SIMD_DISPATCH
    for_level(block_pair_plainly, block_pair_avx2, block_pair_avx512)(a, b, n, values, sums_a,
                                                                      sums_b);
#else
    block_pair_plainly(a, b, n, values, sums_a, sums_b);
#endif
}

void block_pair_run_sums_of(const lelm<double>* a, const lelm<double>* b, int n,
                            const double* values, double* sums_a, double* sums_b)
{
#ifdef RUZODUVUZ_SIMD_DISPATCH
    for_level(block_pair_plainly, block_pair_run_avx2, block_pair_avx512)(a, b, n, values,
                                                                          sums_a, sums_b);
#else
    block_pair_plainly(a, b, n, values, sums_a, sums_b);
#endif
}

sharing shared_origins(const lelm<double>* a, const lelm<double>* b, int n, int target)
{
#ifdef RUZODUVUZ_SIMD_DISPATCH
    return for_level(shared_plainly, shared_avx2, shared_avx2)(a, b, n, target);
#else
    return shared_plainly(a, b, n, target);
#endif
}

void add_to_run_weights(lelm<double>* links, int n, double c, const double* from)
{
#ifdef RUZODUVUZ_SIMD_DISPATCH
    for_level(add_plainly, add_avx2, add_avx512)(links, n, c, from);
#else
    add_plainly(links, n, c, from);
#endif
}

}  // namespace ruzoduvuz
