// cchar: the owned string and its stream operators.
#include <ruzoduvuz/cchar.h>

#include <cstring>
#include <iomanip>
#include <istream>
#include <ostream>

namespace ruzoduvuz {

cchar::cchar(int n) : buf(nullptr), size(0)
{
    if (n > 0) {
        buf = new char[n];
        buf[0] = '\0';
        size = n;
    }
}

// The smallest capacity, enlarged to exactly the text's length + 1.
cchar::cchar(const char* s) : cchar(s, 1) {}

cchar::cchar(const char* s, int n) : buf(nullptr), size(0)
{
    if (!s)
        return;
    // The requested capacity, but never less than the text needs.
    const std::size_t needed = std::strlen(s) + 1;
    const std::size_t capacity = n < 1 ? 1 : static_cast<std::size_t>(n);
    const std::size_t length = capacity < needed ? needed : capacity;
    buf = new char[length];
    std::memcpy(buf, s, needed);
    size = static_cast<std::int32_t>(length);
}

cchar::cchar(const cchar& other) : cchar(other.buf) {}

cchar::~cchar()
{
    delete[] buf;
}

cchar& cchar::operator=(const cchar& other)
{
    if (this == &other)
        return *this;
    char* copy = nullptr;
    if (other.buf) {
        copy = new char[other.size];
        std::strcpy(copy, other.buf);
    }
    delete[] buf;
    buf = copy;
    size = copy ? other.size : 0;
    return *this;
}

std::ostream& operator<<(std::ostream& os, const cchar& str)
{
    if (str.buf)
        os << str.buf;
    return os;
}

std::istream& operator>>(std::istream& is, cchar& str)
{
    if (str.buf)
        is >> std::setw(str.size) >> str.buf;
    return is;
}

}  // namespace ruzoduvuz
