// Counting the lines up to a position of a seekable stream.
#include "util/line_report.h"

#include <istream>
#include <ostream>

#include "catalogue/catalogue.h"
#include "util/forward_window.h"
#include "util/messages.h"

namespace ruzoduvuz {

std::streamoff read_offset(std::istream& is)
{
    // The buffer is asked directly because tellg() gives -1 once the stream has failed, which is
    // when a reader most needs its position.
    std::streambuf* const buffer = is.rdbuf();
    if (!buffer)
        return -1;
    return std::streamoff(buffer->pubseekoff(0, std::ios_base::cur, std::ios_base::in));
}

long long line_at(std::istream& is, std::streamoff start, std::streamoff at)
{
    std::streambuf* const buffer = is.rdbuf();
    if (!buffer || start < 0 || at < start)
        return 0;
    if (const auto* window = dynamic_cast<const forward_window*>(buffer)) {
        // A stream that cannot seek counts its lines as they go by.
        const long long first = start == 0 ? 1 : window->line_at(start);
        const long long line = window->line_at(at);
        return first > 0 && line > 0 ? line - first + 1 : 0;
    }
    const std::streamoff here = read_offset(is);
    if (here < 0 || std::streamoff(buffer->pubseekpos(start, std::ios_base::in)) != start)
        return 0;
    long long line = 1;
    for (std::streamoff k = start; k < at; ++k) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof())
            break;
        if (c == '\n')
            ++line;
    }
    buffer->pubseekpos(here, std::ios_base::in);
    return line;
}

void report_line(std::istream& is, std::streamoff start, std::streamoff at,
                 const std::string& reason)
{
    const long long line = line_at(is, start, at);
    if (line > 0)
        say(message_out(), msg::line_reason, line, reason);
    else
        say(message_out(), msg::line_reason, '?', reason);
}

void report_here(std::istream& is, std::streamoff start, const std::string& reason)
{
    report_line(is, start, read_offset(is), reason);
}

}  // namespace ruzoduvuz
