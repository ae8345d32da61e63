// How the level of the inner loops is chosen from a request and from what
// the processor supports; kept apart from the process's state so that it can
// be tried with any processor in mind.
#ifndef RUZODUVUZ_UTIL_SIMD_CHOICE_H
#define RUZODUVUZ_UTIL_SIMD_CHOICE_H

#include <ruzoduvuz/simd.h>

namespace ruzoduvuz {

// The level a request names: null or empty asks for widest; "baseline",
// "avx2" and "avx512" ask for themselves and get at most widest. known is
// false for any other text, which gets widest.
simd_level choose_simd_level(const char* request, simd_level widest, bool& known);

}  // namespace ruzoduvuz

#endif
