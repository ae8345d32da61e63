#include "util/read_real.h"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace ruzoduvuz {

namespace {

using traits = std::istream::traits_type;

constexpr int end_of_stream = traits::eof();

bool is_space(int c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool is_digit(int c)
{
    return c >= '0' && c <= '9';
}

// The conversion the standard extraction makes of the gathered text: the
// whole text must be a number, and an infinite result is an overflow. The
// text is read in the C locale, whatever the program's.
bool convert(const std::string& text, double& value)
{
    const char* begin = text.c_str();
    const char* const end = begin + text.size();
    const char* const digits = begin != end && *begin == '+' ? begin + 1 : begin;
    const auto [ptr, ec] = std::from_chars(digits, end, value);
    if (ec == std::errc() && ptr == end && digits != end)
        return true;
    // Not a number, an overflow or an underflow: rare, and left to strtod as
    // the standard extraction does it.
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", nullptr);
    char* stop;
    value = strtod_l(begin, &stop, c_locale);
    if (stop == begin || stop != end) {
        value = 0;
        return false;
    }
    constexpr double huge = std::numeric_limits<double>::max();
    if (value > huge || value < -huge) {
        value = value > 0 ? huge : -huge;
        return false;
    }
    return true;
}

}  // namespace

real_reader::real_reader(std::istream& is) : is_(is), buffer_(is.rdbuf())
{
    text_.reserve(32);
}

bool real_reader::operator()(double& value)
{
    if (!is_.good()) {
        is_.setstate(std::ios_base::failbit);
        return false;
    }
    int c = buffer_->sgetc();
    while (c != end_of_stream && is_space(c))
        c = buffer_->snextc();
    if (c == end_of_stream) {
        is_.setstate(std::ios_base::eofbit | std::ios_base::failbit);
        return false;
    }
    gather(c);
    std::ios_base::iostate state = std::ios_base::goodbit;
    if (buffer_->sgetc() == end_of_stream)
        state |= std::ios_base::eofbit;
    if (!convert(text_, value))
        state |= std::ios_base::failbit;
    if (state != std::ios_base::goodbit)
        is_.setstate(state);
    return !(state & std::ios_base::failbit);
}

// An optional sign, leading zeros kept as one, digits with at most one
// decimal point, then an exponent mark (only after a digit) with an optional
// sign and digits. The first character that does not fit stays unread.
void real_reader::gather(int c)
{
    text_.clear();
    if (c == '+' || c == '-') {
        text_ += static_cast<char>(c);
        c = buffer_->snextc();
    }
    bool mantissa = false;
    if (c == '0') {
        text_ += '0';
        mantissa = true;
        while (c == '0')
            c = buffer_->snextc();
    }
    bool point = false;
    bool exponent = false;
    while (c != end_of_stream) {
        if (is_digit(c)) {
            text_ += static_cast<char>(c);
            mantissa = true;
        } else if (c == '.' && !point && !exponent) {
            text_ += '.';
            point = true;
        } else if ((c == 'e' || c == 'E') && !exponent && mantissa) {
            text_ += 'e';
            exponent = true;
            c = buffer_->snextc();
            if (c != '+' && c != '-')
                continue;
            text_ += static_cast<char>(c);
        } else {
            break;
        }
        c = buffer_->snextc();
    }
}

}  // namespace ruzoduvuz
