// The functions of a whole network, found once for a pass or a training
// run: whether every unit has the defaults (the logistic path, unchanged),
// otherwise each unit's functions by number and the output units normalised
// together; and the refusal of a network the library cannot compute or train.
#ifndef RUZODUVUZ_NET_NETWORK_FUNCTIONS_H
#define RUZODUVUZ_NET_NETWORK_FUNCTIONS_H

#include <ruzoduvuz/link.h>
#include <ruzoduvuz/unit.h>

#include "catalogue/catalogue.h"
#include "net/functions/function_table.h"
#include "net/snns/snns_units.h"
#include "util/messages.h"

#include <algorithm>
#include <string>
#include <vector>

namespace ruzoduvuz {

template <class T>
bool all_default(const unit<T>* units, int nu)
{
    for (int i = 0; i < nu; ++i)
        if (!units[i].default_functions())
            return false;
    return true;
}

struct unit_functions {
    bool plain = true;               // every unit Act_Logistic / Out_Identity
    std::vector<act_function> act;   // by unit number; empty when plain
    std::vector<out_function> out;
    std::vector<int> softmax;        // output units normalised together
};

namespace detail {

// The units (library numbers) that carry each name, one message per name.
class refused_names {
public:
    void add(const char* name, int unit)
    {
        auto found = std::find_if(uses_.begin(), uses_.end(),
                                  [&](const auto& use) { return use.first == name; });
        if (found == uses_.end())
            found = uses_.insert(uses_.end(), {name, {}});
        found->second.push_back(unit);
    }
    bool empty() const { return uses_.empty(); }
    // One message per name: text's "{}" are the name, then its units.
    void write(msg text) const
    {
        for (const auto& use : uses_)
            say(message_out(), text, use.first, snns::number_runs(use.second));
    }

private:
    std::vector<std::pair<std::string, std::vector<int>>> uses_;
};

}  // namespace detail

// The functions of the units for a pass (training false) or a training run.
// 1, with one message per function naming its units, when a list's target
// or an input unit carries a function the library does not compute, when a
// unit other than an output that feeds nothing is normalised by the
// softmax, or, for training, when a list's target has a function training
// cannot follow; 0 otherwise.
template <class T, class U>
int plan_functions(const unit<T>* units, int nu, const neur_link<U>* lists, int nac,
                   bool training, unit_functions& plan)
{
    plan = unit_functions();
    if (all_default(units, nu))
        return 0;
    plan.plain = false;
    plan.act.resize(nu);
    plan.out.resize(nu);
    for (int i = 0; i < nu; ++i) {
        plan.act[i] = units[i].act();
        plan.out[i] = units[i].out();
    }
    std::vector<char> target(nu);
    for (int k = 0; k < nac; ++k)
        target[lists[k].ta()] = 1;
    detail::refused_names kept, misplaced, untrainable;
    for (int i = 0; i < nu; ++i) {
        const bool computed = target[i];
        if (computed && plan.act[i] == act_function::kept)
            kept.add(units[i].act_func(), i);
        if ((computed || units[i].t() == 0) && plan.out[i] == out_function::kept)
            kept.add(units[i].out_func(), i);
        if (computed && plan.act[i] == act_function::softmax)
            plan.softmax.push_back(i);
        if (training && computed) {
            if (plan.act[i] != act_function::kept && !trainable(plan.act[i]))
                untrainable.add(units[i].act_func(), i);
            if (plan.out[i] != out_function::kept && !trainable(plan.out[i]))
                untrainable.add(units[i].out_func(), i);
        }
    }
    // The softmax is made once every unit is computed: its units must be
    // outputs that no list reads.
    if (!plan.softmax.empty()) {
        std::vector<char> feeds(nu);
        for (int k = 0; k < nac; ++k)
            for (int j = 0; j < lists[k].nl(); ++j)
                feeds[lists[k].le()[j].org()] = 1;
        std::vector<int> placed;
        for (const int i : plan.softmax) {
            if (units[i].t() == 2 && !feeds[i])
                placed.push_back(i);
            else
                misplaced.add(units[i].act_func(), i);
        }
        plan.softmax = placed;
    }
    kept.write(msg::net_function_not_computed);
    misplaced.write(msg::net_function_misplaced);
    untrainable.write(msg::net_function_untrainable);
    return kept.empty() && misplaced.empty() && untrainable.empty() ? 0 : 1;
}

}  // namespace ruzoduvuz

#endif
