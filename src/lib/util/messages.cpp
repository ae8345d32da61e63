// The message streams, the fatal action and the messages' language, chosen
// once for the process.
#include <ruzoduvuz/messages.h>

#include "util/messages.h"

#include <atomic>
#include <cstdlib>
#include <iostream>

namespace ruzoduvuz {

namespace {

std::atomic<std::ostream*> chosen_out{nullptr};
std::atomic<std::ostream*> chosen_err{nullptr};
std::atomic<fatal_action> chosen_action{fatal_action::exit_process};
std::atomic<message_language> chosen_language{message_language::french};

}  // namespace

void set_message_streams(std::ostream* out, std::ostream* err)
{
    chosen_out.store(out);
    chosen_err.store(err);
}

std::ostream& message_out()
{
    std::ostream* out = chosen_out.load();
    return out ? *out : std::cout;
}

std::ostream& message_err()
{
    std::ostream* err = chosen_err.load();
    return err ? *err : std::cerr;
}

void set_fatal_action(fatal_action action)
{
    chosen_action.store(action);
}

void set_message_language(message_language language)
{
    chosen_language.store(language);
}

message_language current_message_language()
{
    return chosen_language.load();
}

void fatal(message_stream where, const std::string& text, int status)
{
    // When throwing, nothing is written, and where and status go unused: the text travels in the
    // exception alone, less one final line feed.
    if (chosen_action.load() == fatal_action::throw_error) {
        std::string message = text;
        if (!message.empty() && message.back() == '\n')
            message.pop_back();
        throw fatal_error(message);
    }
    std::ostream& os = where == message_stream::out ? message_out() : message_err();
    // Flushed explicitly, since std::exit does not destroy automatic objects and a caller's local
    // stream could keep the text in its buffer.
    os << text << std::flush;
    std::exit(status);
}

}  // namespace ruzoduvuz
