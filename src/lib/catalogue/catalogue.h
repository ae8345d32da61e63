// Every text the library writes for a reader (messages, warnings, dumps'
// labels, refusals, fatal texts), in each language, named by a msg value.
// The texts themselves are in the .def files of this folder, one per family:
//     RUZODUVUZ_TEXT(name, "French bytes", "English ASCII")
// where each "{}" stands for the next argument of say() or phrase(), in the
// same order in both languages.
#ifndef RUZODUVUZ_CATALOGUE_CATALOGUE_H
#define RUZODUVUZ_CATALOGUE_CATALOGUE_H

#include <ruzoduvuz/messages.h>

#include <cstddef>
#include <ostream>
#include <sstream>
#include <string>

namespace ruzoduvuz {

enum class msg : unsigned {
#define RUZODUVUZ_TEXT(name, french, english) name,
#include "catalogue/texts.def"
#undef RUZODUVUZ_TEXT
};

/// How many texts the catalogue holds: msg values run from 0 to this less 1.
std::size_t text_count();

/// The text of id in the given language, "{}" left in place.
const char* text_of(msg id, message_language language);

/// The text of id in the language set_message_language chose.
inline const char* text_of(msg id)
{
    return text_of(id, current_message_language());
}

namespace detail {

/// Writes text up to its next "{}", or whole when it has none; returns what
/// follows that "{}", or nullptr when the text had none (or text was null).
const char* write_to_placeholder(std::ostream& os, const char* text);

}  // namespace detail

/// Writes id's text on os in the chosen language, each "{}" replaced by the
/// next argument as os formats it; returns os.
template <class... Args>
std::ostream& say(std::ostream& os, msg id, const Args&... args)
{
    const char* rest = text_of(id);
    ((rest = detail::write_to_placeholder(os, rest), os << args), ...);
    detail::write_to_placeholder(os, rest);
    return os;
}

/// The text say() writes, as a string (numbers in the classic form).
template <class... Args>
std::string phrase(msg id, const Args&... args)
{
    std::ostringstream os;
    os.imbue(std::locale::classic());
    say(os, id, args...);
    return os.str();
}

}  // namespace ruzoduvuz

#endif
