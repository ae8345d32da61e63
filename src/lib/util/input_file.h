// The opening of a file that a load reads, with the system's reason kept for
// last_load_error() when it cannot be opened or read.
#ifndef RUZODUVUZ_UTIL_INPUT_FILE_H
#define RUZODUVUZ_UTIL_INPUT_FILE_H

#include <ruzoduvuz/messages.h>

#include <fstream>

namespace ruzoduvuz {

// Opens file into is and fills its buffer once: false when the system
// refused either (a missing or forbidden file, a folder), the reason then
// kept as the calling thread's last_load_error(); true otherwise, the reason
// set to 0, nothing consumed. A load from a file name opens it so.
bool open_input(std::ifstream& is, const char* file);

}  // namespace ruzoduvuz

#endif
