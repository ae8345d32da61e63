// The map's fatal conditions: a message on standard error and status 1.
#ifndef RUZODUVUZ_SOM_FATAL_H
#define RUZODUVUZ_SOM_FATAL_H

#include "util/messages.h"

#include <string>

namespace ruzoduvuz {

[[noreturn]] inline void map_fatal(const char* message)
{
    fatal(message_stream::err, message, 1);
}

// For the messages that end with the number of a code vector.
[[noreturn]] inline void map_fatal(const char* message, unsigned vector_number)
{
    fatal(message_stream::err, message + std::to_string(vector_number) + "\n", 1);
}

}  // namespace ruzoduvuz

#endif
