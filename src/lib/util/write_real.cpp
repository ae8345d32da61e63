#include "util/write_real.h"

#include <charconv>
#include <cmath>
#include <iomanip>
#include <locale>
#include <system_error>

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
// its text made by format(first, last), a std::to_chars call. The text gets
// the last 24 characters of the buffer (the shortest form of a double takes
// at most 24) and the padding the room before it. A wider field, a value
// that is not finite, and a text that does not fit (a precision with more
// digits) go through operator<< instead.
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
    const auto [end, failed] = format(number, text + sizeof text);
    if (failed != std::errc()) {
        os << std::setw(width) << value;
        return;
    }
    char* begin = number;
    for (int pad = width - static_cast<int>(end - number); pad > 0; --pad)
        *--begin = os.fill();
    os.write(begin, end - begin);
    os.width(0);
}

}  // namespace

void write_real(std::ostream& os, double value, int width)
{
    if (!plain_general_format(os)) {
        os << std::setw(width) << value;
        return;
    }
    // printf's general format takes a precision of 0 as 1.
    const int precision = os.precision() == 0 ? 1 : static_cast<int>(os.precision());
    write_formatted(os, value, width, [&](char* first, char* last) {
        return std::to_chars(first, last, value, std::chars_format::general, precision);
    });
}

void write_shortest_real(std::ostream& os, double value, int width)
{
    write_formatted(os, value, width,
                    [&](char* first, char* last) { return std::to_chars(first, last, value); });
}

}  // namespace ruzoduvuz
