// mlp<T,U>: the functions of whole layers. Included by mlp.cpp.
#include <ruzoduvuz/mlp.h>

#include "catalogue/catalogue.h"
#include "util/messages.h"

namespace ruzoduvuz {

template <class T, class U>
mlp<T, U>::mlp(const char* nm, int nc, const int* couch, act_function hidden,
               act_function output)
    : mlp(nm, nc, couch)
{
    set_functions(hidden, output);
}

template <class T, class U>
int mlp<T, U>::set_layer_functions(int k, act_function act, out_function out)
{
    if (k < 1 || k >= nc_) {
        say(message_out(), msg::mlp_no_layer, k);
        return 1;
    }
    if (act == act_function::kept || out == out_function::kept || !table_usable())
        return 1;
    unit<T>* const units = this->u_.get();
    for (int i = layer_start(k), end = i + couch_[k]; i < end; ++i) {
        units[i].set_act_func(act);
        units[i].set_out_func(out);
    }
    return 0;
}

template <class T, class U>
int mlp<T, U>::set_functions(act_function hidden, act_function output)
{
    if (nc_ < 2 || hidden == act_function::kept || output == act_function::kept ||
        !table_usable())
        return 1;
    for (int k = 1; k + 1 < nc_; ++k)
        set_layer_functions(k, hidden);
    return set_layer_functions(nc_ - 1, output);
}

}  // namespace ruzoduvuz
