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
    // Gathers the text of one real the way the standard extraction does.
    void gather_real();
    // Sets the state a read leaves; false when it failed.
    bool finish(bool failed);

    // Appends c to the text gathered.
    void put(char c)
    {
        if (length_ < sizeof short_) {
            short_[length_++] = c;
            return;
        }
        if (length_++ == sizeof short_)
            long_.assign(short_, sizeof short_);
        long_ += c;
    }
    const char* text() const { return length_ <= sizeof short_ ? short_ : long_.data(); }

    std::istream& is_;
    std::streambuf* buffer_;
    // The text of a real: in short_ while it fits, in long_ beyond.
    char short_[40];
    std::size_t length_ = 0;
    std::string long_;
};

}  // namespace ruzoduvuz

#endif
