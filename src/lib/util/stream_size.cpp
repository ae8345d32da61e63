// Remaining length of a seekable stream.
#include "util/stream_size.h"

#include <istream>

namespace ruzoduvuz {

long long bytes_left(std::istream& is)
{
    // Seeking on the buffer, not through is, leaves eofbit and failbit untouched.
    std::streambuf* const buffer = is.rdbuf();
    if (!buffer)
        return -1;
    const std::streampos unknown(std::streamoff(-1));
    const std::streampos here = buffer->pubseekoff(0, std::ios_base::cur, std::ios_base::in);
    if (here == unknown)
        return -1;
    const std::streampos end = buffer->pubseekoff(0, std::ios_base::end, std::ios_base::in);
    // Goes back before end is tested, so that the -1 for a failed seek also comes after the
    // position is restored.
    buffer->pubseekpos(here, std::ios_base::in);
    if (end == unknown)
        return -1;
    return static_cast<long long>(end - here);
}

}  // namespace ruzoduvuz
