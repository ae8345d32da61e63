// Formatting for a shared stream without touching its format state: the text
// is formatted in a buffer that takes the stream's flags, fill, precision and
// locale, then written to the stream at once. Widths and fills set while
// formatting stay on the buffer, so other threads' writes to the same stream
// never see them.
#ifndef RUZODUVUZ_UTIL_STREAM_FORMAT_H
#define RUZODUVUZ_UTIL_STREAM_FORMAT_H

#include <ostream>
#include <sstream>

namespace ruzoduvuz {

class formatted_text : public std::ostringstream {
public:
    // Formats as os would, with os's width taken as 0.
    explicit formatted_text(const std::ostream& os);

    // Writes the text formatted so far to os in one piece and empties the
    // buffer; the format stays.
    void write_to(std::ostream& os);
};

}  // namespace ruzoduvuz

#endif
