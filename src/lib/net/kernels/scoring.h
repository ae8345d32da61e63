// The score of a network's outputs against a pattern base's targets.
#ifndef RUZODUVUZ_NET_KERNELS_SCORING_H
#define RUZODUVUZ_NET_KERNELS_SCORING_H

#include <ruzoduvuz/net.h>
#include <ruzoduvuz/pat.h>

#include <cstddef>

namespace ruzoduvuz {

// The score of outputs (np x no values, row by row) against the targets of
// p, as net_score describes it; sums in pattern order, so the same for any
// number of threads.
template <class T>
net_score<T> score_outputs(const pat<T>& p, const T* outputs)
{
    const int np = p.np() > 0 ? p.np() : 0;
    const int no = p.no();
    T squares = 0, absolutes = 0;
    int right = 0;
    for (int q = 0; q < np; ++q) {
        const T* const o = outputs + std::size_t(q) * no;
        const T* const t = p.vo()[q];
        int best_o = 0, best_t = 0;
        for (int m = 0; m < no; ++m) {
            const T e = t[m] - o[m];
            squares += e * e;
            absolutes += e < 0 ? -e : e;
            if (o[m] > o[best_o])
                best_o = m;
            if (t[m] > t[best_t])
                best_t = m;
        }
        if (no == 1)
            right += (o[0] > T(0.5)) == (t[0] > T(0.5));
        else if (no > 1)
            right += best_o == best_t;
    }
    const T values = T(np) * T(no);
    net_score<T> s{0, 0, 0};
    if (values > 0) {
        s.mse = squares / values;
        s.mae = absolutes / values;
    }
    if (np > 0)
        s.rate = T(right) / T(np);
    return s;
}

}  // namespace ruzoduvuz

#endif
