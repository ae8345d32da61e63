// What a network's learning function carries from one cycle to the next,
// and from one training call to the next: kept with the network, made
// afresh when the function or the network's structure changes.
#ifndef RUZODUVUZ_NET_LEARNING_LEARNING_STATE_H
#define RUZODUVUZ_NET_LEARNING_LEARNING_STATE_H

#include <ruzoduvuz/learning.h>

#include "net/learning/backprop_momentum.h"
#include "net/learning/gradient_pass.h"
#include "net/learning/quickprop.h"
#include "net/learning/rprop.h"
#include "net/learning/scg.h"
#include "net/learning/training_layout.h"

#include <memory>
#include <vector>

namespace ruzoduvuz {

struct learning_state {
    learning_kind kind;
    std::vector<int> shape;  ///< the layout it was made for
    momentum_state momentum;
    rprop_state rprop;
    quickprop_state quickprop;
    scg_state scg;
    /// The working arrays of the whole-base gradient, kept so that a call of
    /// one cycle does not make them anew (they carry nothing between cycles).
    std::unique_ptr<base_gradient<double>> gradient;
};

/// The state to train with f over layout: the one held when it was made for
/// the same function on the same structure, else a fresh one in its place.
inline learning_state& state_for(std::unique_ptr<learning_state>& held,
                                 const learning_function& f, const training_layout& layout)
{
    if (held && held->kind == f.kind() && held->shape == layout.shape)
        return *held;
    auto fresh = std::make_unique<learning_state>();
    fresh->kind = f.kind();
    fresh->shape = layout.shape;
    switch (f.kind()) {
    case learning_kind::backprop_momentum:
        fresh->momentum.change.assign(layout.size, 0.0);
        break;
    case learning_kind::rprop:
        rprop(f, fresh->rprop).start(layout.size);
        break;
    case learning_kind::quickprop:
        quickprop(f, fresh->quickprop).start(layout.size);
        break;
    case learning_kind::scg:
        scg(f, fresh->scg).start(layout.size);
        break;
    default:
        break;
    }
    held = std::move(fresh);
    return *held;
}

}  // namespace ruzoduvuz

#endif
