// The files of the library are written and read in the classic "C" locale,
// whatever the program's: a decimal comma or a thousands separator would
// make them unreadable.
#ifndef RUZODUVUZ_UTIL_CLASSIC_LOCALE_H
#define RUZODUVUZ_UTIL_CLASSIC_LOCALE_H

#include <ios>
#include <locale>

namespace ruzoduvuz {

// While it lives, a caller's stream formats and reads in the classic
// locale; its own locale comes back afterwards.
class classic_locale {
public:
    explicit classic_locale(std::ios& stream)
        : stream_(stream), saved_(stream.getloc()), changed_(saved_ != std::locale::classic())
    {
        if (changed_)
            stream_.imbue(std::locale::classic());
    }
    ~classic_locale()
    {
        if (changed_)
            stream_.imbue(saved_);
    }
    classic_locale(const classic_locale&) = delete;
    classic_locale& operator=(const classic_locale&) = delete;

private:
    std::ios& stream_;
    std::locale saved_;
    bool changed_;
};

}  // namespace ruzoduvuz

#endif
