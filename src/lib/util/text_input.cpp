// Readers of structured text. Each one takes characters straight from the
// stream buffer, one at a time, exactly as formatted extraction of a char
// would deliver them (white space passed over while skipws is set, eofbit and
// failbit set when the stream runs dry), without paying for a sentry per
// character. A buffer that throws (a file stream opened on a folder) gives
// the reader's failure and a bad stream, as the stream's own extractions do.
#include "ruzoduvuz/text_input.h"

#include "util/buffer_failure.h"

#include <climits>
#include <cstring>
#include <istream>
#include <locale>
#include <string>

namespace ruzoduvuz {
namespace {

using traits = std::istream::traits_type;

constexpr int end_of_stream = traits::eof();

// One pass of reading over a stream. The stream's skipws flag is taken when
// the source is made and must not change while it is in use.
class char_source {
public:
    // Checks the stream as formatted extraction would (flushing a tied
    // stream, setting failbit on a stream that is not good).
    explicit char_source(std::istream& is)
        : is_(is), ok_(is, true), buffer_(is.rdbuf()),
          skip_white_(is.flags() & std::ios_base::skipws),
          ctype_(skip_white_ ? &std::use_facet<std::ctype<char>>(is.getloc()) : nullptr)
    {
    }

    // False when the stream could deliver nothing at the start.
    explicit operator bool() const { return static_cast<bool>(ok_); }

    // The next character as an int (0 to 255), or end_of_stream after setting
    // eofbit and failbit on the stream.
    int get()
    {
        int c = skip_white_ ? skip_white() : buffer_->sbumpc();
        if (c == end_of_stream) {
            is_.setstate(std::ios_base::eofbit | std::ios_base::failbit);
            return end_of_stream;
        }
        if (skip_white_)
            buffer_->sbumpc();
        return static_cast<unsigned char>(traits::to_char_type(c));
    }

    // Moves the read position back by count characters; false (failbit set)
    // when the stream cannot seek.
    bool step_back(std::streamoff count)
    {
        if (buffer_->pubseekoff(-count, std::ios_base::cur, std::ios_base::in) ==
            std::streampos(std::streamoff(-1))) {
            is_.setstate(std::ios_base::failbit);
            return false;
        }
        return true;
    }

private:
    // Passes over white space and returns the character after it, unread.
    int skip_white()
    {
        int c = buffer_->sgetc();
        while (c != end_of_stream && ctype_->is(std::ctype_base::space, traits::to_char_type(c)))
            c = buffer_->snextc();
        return c;
    }

    std::istream& is_;
    std::istream::sentry ok_;
    std::streambuf* buffer_;
    bool skip_white_;
    const std::ctype<char>* ctype_;
};

bool is_blank(int c) { return c == ' ' || c == '\t'; }

bool is_digit(int c) { return c >= '0' && c <= '9'; }

}  // namespace

int cherche(std::istream* is, const char* keyword)
try {
    if (is->eof())
        return 1;
    char_source in(*is);
    if (!in)
        return 1;
    const std::size_t length = std::strlen(keyword);
    const int first = static_cast<unsigned char>(keyword[0]);
    // Only get() sets eofbit here, and it then answers end_of_stream: its
    // result is the end check made before every character.
    for (;;) {
        int c = in.get();
        if (c == end_of_stream)
            return 1;
        if (c != first)
            continue;
        std::size_t matched = 1;
        while (matched < length) {
            c = in.get();
            if (c == end_of_stream)
                return 1;
            if (c != static_cast<unsigned char>(keyword[matched]))
                break;
            ++matched;
        }
        if (matched == length)
            return 0;
        // Step back over the characters matched, so that the next try starts
        // one after this one (when no white space was passed over in between).
        if (!in.step_back(static_cast<std::streamoff>(matched)))
            return 1;
    }
} catch (const std::ios_base::failure&) {
    buffer_failed(*is);
    return 1;
}

int ReadLabel(std::istream& is, char* label)
try {
    if (is.fail())
        return 0;
    is.unsetf(std::ios_base::skipws);
    char_source in(is);
    if (!in)
        return 0;

    // The label is gathered with its separator " :"; only the first 255
    // characters are kept, the rest of a longer line is read but dropped.
    constexpr std::size_t capacity = 255;
    char gathered[capacity + 1];
    std::size_t length = 0;  // characters gathered, kept or not
    int separator_matched = 0;
    while (separator_matched < 2) {
        int c = in.get();
        if (c == end_of_stream)
            return 0;
        if (length == 0) {
            if (is_blank(c) || c == '\n')
                continue;
            if (c == '#') {
                do {
                    c = in.get();
                    if (c == end_of_stream)
                        return 0;
                } while (c != '\n' && c != '\0');
                continue;
            }
        } else if (c == '\n') {
            // A line without a separator holds no heading.
            length = 0;
            separator_matched = 0;
            continue;
        }
        if (length < capacity)
            gathered[length] = static_cast<char>(c);
        ++length;
        if (c == " :"[separator_matched])
            ++separator_matched;
        else
            separator_matched = c == ' ' ? 1 : 0;
    }

    std::size_t end = length - 2 < capacity ? length - 2 : capacity;
    while (end > 0 && is_blank(gathered[end - 1]))
        --end;
    gathered[end] = '\0';
    if (std::strcmp(gathered, label) == 0)
        return 1;
    std::memcpy(label, gathered, end + 1);
    return 0;
} catch (const std::ios_base::failure&) {
    buffer_failed(is);
    return 0;
}

int ReadInt(std::istream& is)
try {
    if (is.fail())
        return 0;
    is.unsetf(std::ios_base::skipws);
    char_source in(is);
    if (!in)
        return 0;

    int c;
    do {
        c = in.get();
        if (c == end_of_stream)
            return 0;
    } while (!is_digit(c));

    // The whole run of digits is consumed; a value beyond int stays INT_MAX.
    int value = 0;
    while (is_digit(c)) {
        const int digit = c - '0';
        value = value > (INT_MAX - digit) / 10 ? INT_MAX : value * 10 + digit;
        c = in.get();
    }
    return value;
} catch (const std::ios_base::failure&) {
    buffer_failed(is);
    return 0;
}

char* ReadLine(std::istream& is)
try {
    if (is.fail())
        return nullptr;
    is.unsetf(std::ios_base::skipws);
    char_source in(is);
    if (!in)
        return nullptr;

    std::string line;
    line.reserve(256);
    for (;;) {
        int c;
        do {
            c = in.get();
            if (c == end_of_stream)
                return nullptr;
        } while (is_blank(c) || c == '\n');
        if (c == '\0')
            return nullptr;

        line.clear();
        do {
            line.push_back(static_cast<char>(c));
            c = in.get();
            if (c == end_of_stream)
                return nullptr;
        } while (c != '\n' && c != '\0');

        if (line[0] == '#')
            continue;
        char* result = new char[line.size() + 1];
        std::memcpy(result, line.c_str(), line.size() + 1);
        return result;
    }
} catch (const std::ios_base::failure&) {
    buffer_failed(is);
    return nullptr;
}

}  // namespace ruzoduvuz
