// Copying names into the fixed buffers of units, networks and pattern bases.
#ifndef RUZODUVUZ_UTIL_FIXED_NAME_H
#define RUZODUVUZ_UTIL_FIXED_NAME_H

#include <cstddef>
#include <cstring>

namespace ruzoduvuz {

// Copies name into buffer, cut to N - 1 characters so that it never
// overruns; a null name gives "".
template <std::size_t N>
void copy_name(char (&buffer)[N], const char* name)
{
    std::size_t length = name ? std::strlen(name) : 0;
    if (length > N - 1)
        length = N - 1;
    if (length)
        std::memmove(buffer, name, length);
    buffer[length] = '\0';
}

}  // namespace ruzoduvuz

#endif
