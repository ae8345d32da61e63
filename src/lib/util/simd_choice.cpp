/*
 * Matches a request against the names simd_level_name returns, so that reading a level and
 * reporting one share a single spelling.
 */
#include "util/simd_choice.h"

#include <algorithm>
#include <cstring>

namespace ruzoduvuz {

simd_level choose_simd_level(const char* request, simd_level widest, bool& known)
{
    known = true;
    if (!request || !*request)
        return widest;
    // std::min relies on the enumerators rising with width: "avx512" with widest avx2 gives avx2,
    // and known stays true.
    for (simd_level level : {simd_level::baseline, simd_level::avx2, simd_level::avx512})
        if (std::strcmp(request, simd_level_name(level)) == 0)
            return std::min(level, widest);
    known = false;
    return widest;
}

const char* simd_level_name(simd_level level)
{
    switch (level) {
    case simd_level::baseline:
        return "baseline";
    case simd_level::avx2:
        return "avx2";
    case simd_level::avx512:
        return "avx512";
    }
    return "?";
}

}  // namespace ruzoduvuz
