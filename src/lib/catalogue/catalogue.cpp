// The catalogue's table, built from the .def files in msg's order.
#include "catalogue/catalogue.h"

#include <cstring>

namespace ruzoduvuz {

namespace {

struct texts {
    const char* french;
    const char* english;
};

constexpr texts catalogue[] = {
#define RUZODUVUZ_TEXT(name, french, english) {french, english},
#include "catalogue/texts.def"
#undef RUZODUVUZ_TEXT
};

}  // namespace

std::size_t text_count()
{
    return sizeof catalogue / sizeof catalogue[0];
}

const char* text_of(msg id, message_language language)
{
    const texts& t = catalogue[static_cast<unsigned>(id)];
    return language == message_language::english ? t.english : t.french;
}

const char* detail::write_to_placeholder(std::ostream& os, const char* text)
{
    if (!text)
        return nullptr;
    const char* mark = std::strstr(text, "{}");
    if (!mark) {
        os << text;
        return nullptr;
    }
    os.write(text, mark - text);
    return mark + 2;
}

}  // namespace ruzoduvuz
