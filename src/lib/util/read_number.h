// Reading numbers from a stream as `is >> value` does (white space skipped
// first), straight from the stream buffer and, for reals, converted with
// std::from_chars: without the sentry and the locale lookups that formatted
// extraction pays for on every number.
#ifndef RUZODUVUZ_UTIL_READ_NUMBER_H
#define RUZODUVUZ_UTIL_READ_NUMBER_H

#include <istream>
#include <string>

namespace ruzoduvuz {

// Each read takes the same characters as `is >> value` in the classic
// locale, and leaves the same value and stream state: eofbit when the stream
// ran out; failbit, and eofbit too, when it held no number any more; failbit
// with value 0 when the characters are not a number; failbit with the
// nearest representable value on overflow. False when failbit is set.
class number_reader {
public:
    explicit number_reader(std::istream& is) : is_(is), buffer_(is.rdbuf()) {}

    bool operator()(double& value);
    bool operator()(int& value);

private:
    // Passes over white space; false (eofbit and failbit set) when the
    // stream is not good or ends first.
    bool skip_white();
    // Gathers the text of one real the way the standard extraction does
    // into text (room for capacity characters), or into long_ when it is
    // longer; returns its length.
    std::size_t gather_real(char* text, std::size_t capacity);
    // Sets the state a read leaves; false when it failed.
    bool finish(bool failed);

    std::istream& is_;
    std::streambuf* buffer_;
    std::string long_;  // the text of a real too long for the reader's array
};

}  // namespace ruzoduvuz

#endif
