// Readers that take characters straight from a caller's stream buffer skip
// the stream's own guard: a buffer that throws (the standard file buffer
// does when the system refuses a read, as for a folder opened as a file)
// would throw out of the library.
#ifndef RUZODUVUZ_UTIL_BUFFER_FAILURE_H
#define RUZODUVUZ_UTIL_BUFFER_FAILURE_H

#include <istream>

namespace ruzoduvuz {

// Called in a handler of the exception a stream buffer threw: marks the
// stream bad, as its own extractions do, and lets the exception go on only
// when the caller asked the stream for exceptions.
inline void buffer_failed(std::istream& is)
{
    if (is.exceptions() != std::ios_base::goodbit)
        throw;
    is.setstate(std::ios_base::badbit);
}

}  // namespace ruzoduvuz

#endif
