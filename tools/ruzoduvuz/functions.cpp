#include "functions.h"

namespace tool {

// The library computes its own two functions; any other name a file gives
// is kept and written back, and computed as those.
bool activation_computed(const char* name)
{
    return name == nullptr;
}

bool output_computed(const char* name)
{
    return name == nullptr;
}

}  // namespace tool
