// cchar: a character string that owns its buffer, with stream operators.
#ifndef RUZODUVUZ_CCHAR_H
#define RUZODUVUZ_CCHAR_H

#include <cstdint>
#include <iosfwd>

namespace ruzoduvuz {

/// buf is null exactly when size is 0; otherwise it holds a NUL-terminated
/// text that fits in size characters (NUL included). The object alone
/// releases buf.
class cchar {
public:
    char* buf;
    std::int32_t size;

    /// n > 0: a buffer of n characters holding the empty text; otherwise none.
    cchar(int n);
    /// A copy of s in a buffer of exactly its length + 1; none for null s.
    cchar(const char* s);
    /// A copy of s in a buffer of n characters (1 when n < 1), enlarged to
    /// length + 1 when s does not fit; none for null s, whatever n.
    cchar(const char* s, int n);
    /// A buffer of exactly the other's text length + 1 (not its capacity).
    cchar(const cchar& other);
    virtual ~cchar();

    /// Takes the other's capacity and text (none when it has none); assigning
    /// to itself changes nothing. Returns *this.
    virtual cchar& operator=(const cchar& other);
};

/// Writes the text by the ordinary insertion (width and fill apply); nothing
/// when str has no buffer. Returns os.
std::ostream& operator<<(std::ostream& os, const cchar& str);

/// Reads one word into str by the ordinary extraction into a character array
/// whose width is str.size: at most size - 1 characters, leading white space
/// skipped when skipws is set, the rest of a longer word left in the stream.
/// Reads nothing when str has no buffer. Returns is.
std::istream& operator>>(std::istream& is, cchar& str);

}  // namespace ruzoduvuz

#ifndef RUZODUVUZ_NO_GLOBAL_NAMES
using ruzoduvuz::cchar;
#endif

#endif
