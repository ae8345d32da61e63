#include "util/read_number.h"

#include <charconv>
#include <climits>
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
bool convert(const char* begin, std::size_t length, double& value)
{
    const char* const end = begin + length;
    const char* const digits = begin != end && *begin == '+' ? begin + 1 : begin;
    const auto [ptr, ec] = std::from_chars(digits, end, value);
    if (ec == std::errc() && ptr == end && digits != end)
        return true;
    // Not a number, an overflow or an underflow: rare, and left to strtod as
    // the standard extraction does it.
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", nullptr);
    const std::string text(begin, end);  // strtod wants a terminated text
    char* stop;
    value = strtod_l(text.c_str(), &stop, c_locale);
    if (stop == text.c_str() || stop != text.c_str() + text.size()) {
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

bool number_reader::skip_white()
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
    return true;
}

bool number_reader::finish(bool failed)
{
    std::ios_base::iostate state = failed ? std::ios_base::failbit : std::ios_base::goodbit;
    if (buffer_->sgetc() == end_of_stream)
        state |= std::ios_base::eofbit;
    if (state != std::ios_base::goodbit)
        is_.setstate(state);
    return !failed;
}

bool number_reader::operator()(double& value)
{
    if (!skip_white())
        return false;
    // A local array: the compiler knows that writing it leaves the stream
    // buffer's pointers alone.
    char text[40];
    const std::size_t length = gather_real(text, sizeof text);
    return finish(!convert(length <= sizeof text ? text : long_.data(), length, value));
}

// A decimal long, as the standard extraction reads one (sign, leading zeros,
// digits, the largest value of the sign on overflow), then narrowed to int
// with the same rule.
bool number_reader::operator()(int& value)
{
    if (!skip_white())
        return false;
    int c = buffer_->sgetc();
    const bool negative = c == '-';
    if (negative || c == '+')
        c = buffer_->snextc();
    bool digits = false;
    while (c == '0') {
        digits = true;
        c = buffer_->snextc();
    }
    using wide = unsigned long long;
    const wide max = negative ? wide(LONG_MAX) + 1 : wide(LONG_MAX);
    wide result = 0;
    bool overflow = false;
    for (; is_digit(c); c = buffer_->snextc()) {
        digits = true;
        const wide digit = wide(c - '0');
        if (result > max / 10)
            overflow = true;
        else {
            result *= 10;
            overflow |= result > max - digit;
            result += digit;
        }
    }
    long number;
    bool failed = !digits || overflow;
    if (!digits)
        number = 0;
    else if (overflow)
        number = negative ? LONG_MIN : LONG_MAX;
    else
        number = negative ? static_cast<long>(0 - result) : static_cast<long>(result);
    if (number < INT_MIN || number > INT_MAX) {
        failed = true;
        value = number < INT_MIN ? INT_MIN : INT_MAX;
    } else {
        value = static_cast<int>(number);
    }
    return finish(failed);
}

// An optional sign, leading zeros kept as one, digits with at most one
// decimal point, then an exponent mark (only after a digit) with an optional
// sign and digits. The first character that does not fit stays unread.
std::size_t number_reader::gather_real(char* text, std::size_t capacity)
{
    std::streambuf* const buffer = buffer_;
    std::size_t length = 0;
    auto put = [&](char c) {
        if (length < capacity) {
            text[length++] = c;
            return;
        }
        if (length++ == capacity)
            long_.assign(text, capacity);
        long_ += c;
    };
    int c = buffer->sgetc();
    if (c == '+' || c == '-') {
        put(static_cast<char>(c));
        c = buffer->snextc();
    }
    bool mantissa = false;
    if (c == '0') {
        put('0');
        mantissa = true;
        while (c == '0')
            c = buffer->snextc();
    }
    bool point = false;
    bool exponent = false;
    while (c != end_of_stream) {
        if (is_digit(c)) {
            put(static_cast<char>(c));
            mantissa = true;
        } else if (c == '.' && !point && !exponent) {
            put('.');
            point = true;
        } else if ((c == 'e' || c == 'E') && !exponent && mantissa) {
            put('e');
            exponent = true;
            c = buffer->snextc();
            if (c != '+' && c != '-')
                continue;
            put(static_cast<char>(c));
        } else {
            break;
        }
        c = buffer->snextc();
    }
    return length;
}

}  // namespace ruzoduvuz
