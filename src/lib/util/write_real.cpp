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

}  // namespace

void write_real(std::ostream& os, double value, int width)
{
    // The longest general form of a double takes 24 characters.
    char text[96];
    constexpr int longest = 24;
    if (!std::isfinite(value) || !plain_general_format(os) || width > int(sizeof text) - longest) {
        os << std::setw(width) << value;
        return;
    }
    // printf's general format takes a precision of 0 as 1.
    const int precision = os.precision() == 0 ? 1 : static_cast<int>(os.precision());
    char* const number = text + longest;
    const auto [end, failed] =
        std::to_chars(number, text + sizeof text, value, std::chars_format::general, precision);
    if (failed != std::errc()) {
        // A precision whose digits do not fit the buffer.
        os << std::setw(width) << value;
        return;
    }
    char* begin = number;
    for (int pad = width - static_cast<int>(end - number); pad > 0; --pad)
        *--begin = os.fill();
    os.write(begin, end - begin);
    os.width(0);
}

}  // namespace ruzoduvuz
