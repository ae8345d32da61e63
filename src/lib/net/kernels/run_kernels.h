// The two inner loops over a list whose origins are consecutive units, their
// outputs in an array (from[j] is the output of element j's origin), with
// versions for each level of vector instructions. They load and store whole
// link elements and pick the weights out in registers: one weight at a time,
// reading or writing the weights costs more than the arithmetic on them.
#ifndef RUZODUVUZ_NET_RUN_KERNELS_H
#define RUZODUVUZ_NET_RUN_KERNELS_H

#include <ruzoduvuz/lelm.h>

namespace ruzoduvuz {

// The sum of from[j] x weight of links[j] over j < n, made as
// sum_of_products makes it (four partial sums, element j in sum j % 4, each
// in element order, combined as (s0 + s1) + (s2 + s3)), so the same bits at
// every level.
double sum_of_run(const lelm<double>* links, int n, const double* from);

// The same sum for a list whose origins are expected to be the consecutive
// units first, first + 1, ...: from[j] is unit first + j's output. Checks
// each origin against that while summing; returns false, sum unspecified,
// when one differs. Requires from[0 .. n-1] readable whatever the origins.
bool sum_of_expected_run(const lelm<double>* links, int n, const double* from, int first,
                         double& sum);

// The sums of two lists of n elements each at once, list k expected to be
// the run from unit first[k], read in from[k]: sums[k] is what
// sum_of_expected_run gives for list k. False, sums unspecified, when an
// origin of either list differs from its expected one.
bool sums_of_expected_runs(const lelm<double>* const links[2], int n,
                           const double* const from[2], const int first[2], double sums[2]);

// The net inputs of one list for a block of pattern_block patterns, as
// block_sums makes them: values[k * pattern_block + b] is unit k's output
// for pattern b.
void block_sums_of(const lelm<double>* links, int n, const double* values, double* sums);

// The same for two lists a and b of n elements whose origins are the same,
// index by index: sums_a and sums_b get, to the bit, what block_sums_of
// gives for each list alone. Where the level allows, each origin's values
// are loaded once for both lists.
void block_pair_sums_of(const lelm<double>* a, const lelm<double>* b, int n,
                        const double* values, double* sums_a, double* sums_b);

// The same for two such lists whose origins are known to be the consecutive
// units from a's first origin on: where the level allows, no other origin
// is read.
void block_pair_run_sums_of(const lelm<double>* a, const lelm<double>* b, int n,
                            const double* values, double* sums_a, double* sums_b);

// What list b of n elements shares with list a of as many, target being
// a's target.
enum class sharing {
    none,     // an origin of b differs from a's at its index, or an origin is target
    origins,  // b's origins are a's, index by index, and none is target
    run       // the same, and they are the consecutive units from a's first origin
};
sharing shared_origins(const lelm<double>* a, const lelm<double>* b, int n, int target);

// Every weight w of links[0..n-1] becomes w + c x from[j], rounded as that
// expression is; origins untouched.
void add_to_run_weights(lelm<double>* links, int n, double c, const double* from);

}  // namespace ruzoduvuz

#endif
