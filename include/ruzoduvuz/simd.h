// Run-time choice of the vector instructions the inner loops use.
#ifndef RUZODUVUZ_SIMD_H
#define RUZODUVUZ_SIMD_H

namespace ruzoduvuz {

/// The instruction sets the inner loops (net inputs, gradient steps, winner
/// searches, Kohonen and Gaussian steps) are compiled for, narrowest first.
/// Every level gives the same results, bit for bit: no level fuses a multiply
/// with an add, and every sum is made in the same order.
enum class simd_level { baseline, avx2, avx512 };

/// The widest level this processor and its operating system support.
simd_level widest_simd_level();

/// The level the inner loops use. Chosen at the first call of any library
/// operation that needs it: the widest supported level, or the one the
/// environment variable RUZODUVUZ_SIMD names ("baseline", "avx2" or
/// "avx512"), lowered to the widest supported one when the processor lacks
/// it. Another value is reported on the error stream and ignored.
simd_level simd_level_in_use();

/// Makes the inner loops use level from now on and returns true; refuses a
/// level the processor does not support (returns false, the level in use
/// unchanged). Meant for tests and benchmarks; do not call it while another
/// thread runs a library operation.
bool set_simd_level(simd_level level);

/// "baseline", "avx2" or "avx512"; "?" for a value outside the enumeration.
const char* simd_level_name(simd_level level);

}  // namespace ruzoduvuz

#ifndef RUZODUVUZ_NO_GLOBAL_NAMES
using ruzoduvuz::set_simd_level;
using ruzoduvuz::simd_level;
using ruzoduvuz::simd_level_in_use;
using ruzoduvuz::simd_level_name;
using ruzoduvuz::widest_simd_level;
#endif

#endif
