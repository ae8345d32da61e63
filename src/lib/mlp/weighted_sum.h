// The net input of a unit: the sum over its incoming list of (output of the
// origin) x (weight).
#ifndef RUZODUVUZ_MLP_WEIGHTED_SUM_H
#define RUZODUVUZ_MLP_WEIGHTED_SUM_H

#include <ruzoduvuz/lelm.h>
#include <ruzoduvuz/unit.h>

namespace ruzoduvuz {

// The sum is kept in four partial sums, element j going to sum j % 4, and
// combined as (s0 + s1) + (s2 + s3): the additions no longer wait for one
// another, the result is the same on every run, and it agrees with the sum
// taken in list order to rounding (exactly so for lists of up to three
// elements). When ready is not null, *ready tells whether every origin is
// marked in it; the sum is then meaningful only when it is.
template <class T, class U>
T weighted_sum(const lelm<U>* links, int n, const unit<T>* units, const char* marks = nullptr,
               bool* ready = nullptr)
{
    T s[4] = {0, 0, 0, 0};
    char all = 1;
    int j = 0;
    for (; j + 4 <= n; j += 4)
        for (int k = 0; k < 4; ++k) {
            const int o = links[j + k].org();
            s[k] += units[o].o() * links[j + k].w();
            if (marks)
                all &= marks[o];
        }
    for (int k = 0; j < n; ++j, ++k) {
        const int o = links[j].org();
        s[k] += units[o].o() * links[j].w();
        if (marks)
            all &= marks[o];
    }
    if (ready)
        *ready = all != 0;
    return (s[0] + s[1]) + (s[2] + s[3]);
}

}  // namespace ruzoduvuz

#endif
