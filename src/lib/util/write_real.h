// Writing a real to a stream as `os << std::setw(width) << value` does,
// through std::to_chars when the stream is in the state that makes the two
// the same, which spares the C library's general formatting of every number.
#ifndef RUZODUVUZ_UTIL_WRITE_REAL_H
#define RUZODUVUZ_UTIL_WRITE_REAL_H

#include <ostream>

namespace ruzoduvuz {

// The general format at the stream's precision, right-aligned in width
// characters with the stream's fill. A stream with other flags or another
// locale, and a value that is not finite, go through operator<< itself.
void write_real(std::ostream& os, double value, int width);

// The shortest text that reads back to the same double (std::to_chars
// without a format), right-aligned in width characters with the stream's
// fill, whatever the stream's flags and locale. A value that is not finite
// goes through operator<<.
void write_shortest_real(std::ostream& os, double value, int width);

}  // namespace ruzoduvuz

#endif
