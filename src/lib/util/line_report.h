// Naming the line of a file where a reader stopped: readers find their way
// by keyword and by number, so the line is counted only when a message
// needs it.
#ifndef RUZODUVUZ_UTIL_LINE_REPORT_H
#define RUZODUVUZ_UTIL_LINE_REPORT_H

#include <iosfwd>
#include <string>

namespace ruzoduvuz {

// The read position of is, whatever its state (the state is kept); -1 when
// the stream cannot tell.
std::streamoff read_offset(std::istream& is);

// The number (from 1) of the line that holds offset at, counting lines from
// offset start; 0 when the stream cannot seek (but for a forward_window,
// which counts them as it goes, while at is in its window). The stream's state and read
// position are left as they were.
long long line_at(std::istream& is, std::streamoff start, std::streamoff at);

// Writes "Ligne <n> : <reason>.\n" (in the messages' language) on the message
// stream of standard output, n being the line of offset at ("?" when the
// stream cannot seek).
void report_line(std::istream& is, std::streamoff start, std::streamoff at,
                 const std::string& reason);

// The same at the stream's read position.
void report_here(std::istream& is, std::streamoff start, const std::string& reason);

}  // namespace ruzoduvuz

#endif
