// Reading a real from a stream as `is >> value` does (white space skipped
// first), straight from the stream buffer and converted with std::from_chars,
// without the sentry and the locale lookups formatted extraction pays for on
// every number.
#ifndef RUZODUVUZ_UTIL_READ_REAL_H
#define RUZODUVUZ_UTIL_READ_REAL_H

#include <istream>
#include <string>

namespace ruzoduvuz {

// One reader serves every number of one pass over a stream.
class real_reader {
public:
    explicit real_reader(std::istream& is);

    // Takes the same characters as `is >> value` in the classic locale, and
    // leaves the same value and stream state: failbit (value 0) when they
    // are not a number, failbit and the largest finite value of its sign on
    // overflow, eofbit when the stream ran out, failbit too when it held no
    // number at all. False when failbit is set.
    bool operator()(double& value);

private:
    // Gathers the text of one number the way the standard extraction does.
    void gather(int c);

    std::istream& is_;
    std::streambuf* buffer_;
    std::string text_;
};

}  // namespace ruzoduvuz

#endif
