// ruzoduvuz som DATA -o MAP.koh: a Kohonen map of the data.
#include "commands.h"

namespace tool {

void add_som(CLI::App&) {}

}  // namespace tool
