// The library's two message streams and its single way out on a fatal
// condition. No other code names std::cout or std::cerr.
#ifndef RUZODUVUZ_UTIL_MESSAGES_H
#define RUZODUVUZ_UTIL_MESSAGES_H

#include <iosfwd>
#include <string>

namespace ruzoduvuz {

/// The stream chosen for what a caller would see on standard output.
std::ostream& message_out();
/// The stream chosen for what a caller would see on standard error.
std::ostream& message_err();

enum class message_stream { out, err };

/// A fatal condition. Under fatal_action::exit_process, writes text (which
/// ends with its line end) on the given stream, flushes it and ends the
/// process with status; under throw_error, throws fatal_error with text
/// less its final line end and writes nothing.
[[noreturn]] void fatal(message_stream where, const std::string& text, int status);

}  // namespace ruzoduvuz

#endif
