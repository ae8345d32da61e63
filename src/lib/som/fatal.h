// The map's fatal conditions: a message on standard error and status 1.
#ifndef RUZODUVUZ_SOM_FATAL_H
#define RUZODUVUZ_SOM_FATAL_H

#include "catalogue/catalogue.h"
#include "util/messages.h"

namespace ruzoduvuz {

// The text of id, in the chosen language, with args in its "{}".
template <class... Args>
[[noreturn]] void map_fatal(msg id, const Args&... args)
{
    fatal(message_stream::err, phrase(id, args...), 1);
}

}  // namespace ruzoduvuz

#endif
