// ruzoduvuz train NET PATTERNS -o OUT: trains a network and saves it.
#include "commands.h"

namespace tool {

void add_train(CLI::App&) {}

}  // namespace tool
