// Opens the files that loads read and keeps why one could not be read.
#include "util/input_file.h"

#include <ruzoduvuz/messages.h>

#include <cerrno>
#include <ios>
#include <system_error>

namespace ruzoduvuz {

namespace {

thread_local int load_error = 0;

}  // namespace

int last_load_error()
{
    return load_error;
}

bool open_input(std::ifstream& is, const char* file)
{
    errno = 0;
    is.open(file);
    if (!is.is_open()) {
        load_error = errno != 0 ? errno : ENOENT;
        return false;
    }
    // A folder opens, then refuses the first read (EISDIR). The standard
    // library may throw that refusal from the buffer, whatever the stream's
    // exception mask: it is caught here, before a reader sees the stream.
    try {
        errno = 0;
        if (std::ifstream::traits_type::eq_int_type(is.rdbuf()->sgetc(),
                                                    std::ifstream::traits_type::eof()) &&
            errno != 0) {
            load_error = errno;
            return false;
        }
    } catch (const std::ios_base::failure& e) {
        // The code carries errno (generic category in libstdc++).
        const std::error_category& kind = e.code().category();
        const bool system = kind == std::generic_category() || kind == std::system_category();
        load_error = system && e.code().value() != 0 ? e.code().value() : EIO;
        return false;
    }
    load_error = 0;
    return true;
}

}  // namespace ruzoduvuz
