// Std_Backpropagation [eta, dmax]: after each pattern, every trained unit's
// bias moves by eta delta and each of its weights by eta delta times the
// origin's output.
#ifndef RUZODUVUZ_NET_LEARNING_STD_BACKPROPAGATION_H
#define RUZODUVUZ_NET_LEARNING_STD_BACKPROPAGATION_H

#include <ruzoduvuz/learning.h>

#include "net/kernels/list_kernels.h"
#include "net/kernels/run_kernels.h"
#include "net/learning/gradient_pass.h"

#include <type_traits>

namespace ruzoduvuz {

/// Every weight of list t moves by c x output of its origin, the target's
/// bias by c.
template <class T, class U>
inline void move_along_outputs(const trained_list& t, unit<T>* units, neur_link<U>* lists,
                               const T* values, double c)
{
    lelm<U>* const links = lists[t.list].le();
    const int n = lists[t.list].nl();
    if constexpr (std::is_same_v<T, double> && std::is_same_v<U, double>) {
        if (t.first >= 0) {
            add_to_run_weights(links, n, c, values + t.first);
            units[t.target].set_bi(units[t.target].bi() + c);
            return;
        }
    }
    add_to_weights(links, n, U(c), [&](int j) { return values[links[j].org()]; });
    units[t.target].set_bi(units[t.target].bi() + c);
}

struct std_backpropagation {
    double eta;
    double dmax;

    explicit std_backpropagation(const learning_function& f)
        : eta(f.parameter(0)), dmax(f.parameter(1))
    {
    }
    error_rule rule() const { return {dmax, 0}; }

    template <class T, class U>
    void step(const trained_list& t, double delta, const T* values, unit<T>* units,
              neur_link<U>* lists)
    {
        move_along_outputs(t, units, lists, values, eta * delta);
    }
};

}  // namespace ruzoduvuz

#endif
