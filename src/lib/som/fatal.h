// The map's fatal conditions: a message on standard error, then exit(1).
#ifndef RUZODUVUZ_SOM_FATAL_H
#define RUZODUVUZ_SOM_FATAL_H

#include <cstdlib>
#include <iostream>

namespace ruzoduvuz {

[[noreturn]] inline void map_fatal(const char* message)
{
    std::cerr << message;
    std::exit(1);
}

// For the messages that end with the number of a code vector.
[[noreturn]] inline void map_fatal(const char* message, unsigned vector_number)
{
    std::cerr << message << vector_number << "\n";
    std::exit(1);
}

}  // namespace ruzoduvuz

#endif
