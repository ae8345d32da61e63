// What every subcommand of the program shares: how it refuses an input,
// where the library's messages go, and how it writes a file of its own.
#ifndef RUZODUVUZ_TOOL_COMMON_H
#define RUZODUVUZ_TOOL_COMMON_H

#include <stdexcept>
#include <string>

namespace tool {

/// An input the program refuses: main writes the library's messages
/// gathered so far and this text on standard error, and exits with 1.
class refusal : public std::runtime_error {
public:
    explicit refusal(const std::string& what) : std::runtime_error(what) {}
};

/// Sends everything the library writes (both of its streams) into a buffer
/// of the program's, and makes its fatal conditions throw.
void capture_library_messages();
/// The library's messages gathered since the last call, and the buffer
/// emptied.
std::string take_library_messages();
/// The lines of text that begin with "Attention" or "Warning" (the readers'
/// warnings, in French or English).
std::string warnings_in(const std::string& text);
/// Writes the warnings among the library's messages gathered so far on
/// standard error and forgets the rest (what a load says when it succeeds).
void pass_on_warnings();

/// Writes content to path so that the file is replaced whole or not at all:
/// a temporary file in the same folder, written, synced and renamed over
/// path (keeping an existing file's permissions). Something that is not a
/// regular file, such as /dev/stdout, is written in place. Throws refusal
/// naming the file and the system's reason on any failure.
void write_file(const std::string& path, const std::string& content);

/// ISO-8859-1 bytes (the library's messages and names) as UTF-8, for JSON.
std::string latin1_to_utf8(const std::string& text);

/// The shortest text that reads back to the same double.
std::string exact(double value);

}  // namespace tool

#endif
