// How much a stream still holds, for readers that must not trust the counts
// a file announces.
#ifndef RUZODUVUZ_UTIL_STREAM_SIZE_H
#define RUZODUVUZ_UTIL_STREAM_SIZE_H

#include <iosfwd>

namespace ruzoduvuz {

// Number of characters between the read position of is and its end, or -1
// when the stream cannot tell (it cannot seek). Leaves the read position and
// the stream state as they were.
long long bytes_left(std::istream& is);

}  // namespace ruzoduvuz

#endif
