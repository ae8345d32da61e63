#include "functions.h"

#include <ruzoduvuz/functions.h>

namespace tool {

// The library computes every function of its table; any other name a file
// gives is kept and written back, and a network that uses it is refused.
bool activation_computed(const char* name)
{
    return ruzoduvuz::act_function_named(name) != ruzoduvuz::act_function::kept;
}

bool output_computed(const char* name)
{
    return ruzoduvuz::out_function_named(name) != ruzoduvuz::out_function::kept;
}

}  // namespace tool
