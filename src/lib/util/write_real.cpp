#include "util/write_real.h"

#include <charconv>
#include <cmath>
#include <iomanip>
#include <locale>

namespace ruzoduvuz {

namespace {

// Flags under which operator<< writes what printf("%*.*g") writes.
bool plain_general_format(const std::ostream& os)
{
    constexpr auto changing = std::ios_base::floatfield | std::ios_base::showpos |
                              std::ios_base::showpoint | std::ios_base::uppercase |
                              std::ios_base::left | std::ios_base::internal;
    return (os.flags() & changing) == 0 && os.precision() >= 0 &&
           os.getloc() == std::locale::classic();
}

// Writes value right-aligned in width characters with the stream's fill,
// its text made by format(first, last), which returns the end of what it
// wrote (at most 24 characters, the longest text of a double). The rest of
// the buffer is room for the padding; a wider field, and a value that is
// not finite, go through operator<< instead.
template <class Format>
void write_formatted(std::ostream& os, double value, int width, Format format)
{
    constexpr int longest = 24;
    char text[96];
    if (!std::isfinite(value) || width > int(sizeof text) - longest) {
        os << std::setw(width) << value;
        return;
    }
    char* const number = text + sizeof text - longest;
    const char* const end = format(number, text + sizeof text);
    char* begin = number;
    for (int pad = width - static_cast<int>(end - number); pad > 0; --pad)
        *--begin = os.fill();
    os.write(begin, end - begin);
    os.width(0);
}

}  // namespace

void write_real(std::ostream& os, double value, int width)
{
    // At most 16 significant digits keep the text within 24 characters.
    if (!plain_general_format(os) || os.precision() > 16) {
        os << std::setw(width) << value;
        return;
    }
    // printf's general format takes a precision of 0 as 1.
    const int precision = os.precision() == 0 ? 1 : static_cast<int>(os.precision());
    write_formatted(os, value, width, [&](char* first, char* last) {
        return std::to_chars(first, last, value, std::chars_format::general, precision).ptr;
    });
}

void write_shortest_real(std::ostream& os, double value, int width)
{
    write_formatted(os, value, width,
                    [&](char* first, char* last) { return std::to_chars(first, last, value).ptr; });
}

}  // namespace ruzoduvuz
