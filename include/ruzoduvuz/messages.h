// Where the library writes, and what it does on a fatal condition: the two
// choices an embedding program makes once for the whole process.
#ifndef RUZODUVUZ_MESSAGES_H
#define RUZODUVUZ_MESSAGES_H

#include <iosfwd>
#include <stdexcept>
#include <string>

namespace ruzoduvuz {

/// Everything the library writes to standard output (messages, training
/// progress, dumps) goes to *out, everything it writes to standard error to
/// *err. A null pointer restores std::cout or std::cerr. The streams must
/// outlive every call that writes to them, and every thread writes to the
/// same ones. To capture the messages, pass std::ostringstream objects; to
/// silence the library, streams whose buffer is null (std::ostream
/// quiet(nullptr)).
void set_message_streams(std::ostream* out, std::ostream* err);

/// A fatal condition reported by a throw (see set_fatal_action). what() is
/// the library's message without its line end.
class fatal_error : public std::runtime_error {
public:
    explicit fatal_error(const std::string& message) : std::runtime_error(message) {}
};

/// exit_process (default): the message, then the process ends with the
/// condition's status. throw_error: no message, a fatal_error is thrown and the
/// object involved keeps what it held before the call.
enum class fatal_action { exit_process, throw_error };

/// Chooses the action of every later fatal condition, in every thread.
void set_fatal_action(fatal_action action);

/// The language of the library's messages, dumps and fatal texts: french
/// (default: the library's own bytes, in ISO-8859-1) or english (ASCII).
enum class message_language { french, english };

/// Chooses the language of every later message, in every thread. File
/// contents (networks, patterns, maps, results) never change with it.
void set_message_language(message_language language);

/// The language chosen by the last set_message_language (french before any).
message_language current_message_language();

/// Why the calling thread's last load from a file name (net, mlp and pat
/// load(file), Kohonen::Load, GaussNet::load) could not read its file: the
/// system's error number (ENOENT, EACCES, EISDIR for a folder, ...), or 0
/// when the file was opened and read, whatever the load made of its content.
/// Tells a file that cannot be read from a refused one without opening it
/// again.
int last_load_error();

}  // namespace ruzoduvuz

#ifndef RUZODUVUZ_NO_GLOBAL_NAMES
using ruzoduvuz::fatal_action;
using ruzoduvuz::current_message_language;
using ruzoduvuz::fatal_error;
using ruzoduvuz::last_load_error;
using ruzoduvuz::message_language;
using ruzoduvuz::set_fatal_action;
using ruzoduvuz::set_message_language;
using ruzoduvuz::set_message_streams;
#endif

#endif
