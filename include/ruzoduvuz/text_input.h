// Readers of structured text: keyword search, headings, integers and lines.
// They see blanks and line ends only while the stream's skipws flag is off.
// A stream whose buffer throws while they read gives their failure result
// and a bad stream; the exception goes on only when the stream asks for
// exceptions.
#ifndef RUZODUVUZ_TEXT_INPUT_H
#define RUZODUVUZ_TEXT_INPUT_H

#include <iosfwd>

namespace ruzoduvuz {

/// Consumes the stream up to and including the next occurrence of keyword
/// (non-empty). 0 when found, 1 at the end or failure of the stream. Leaves the
/// skipws flag as it finds it: with it set, white space is never compared.
int cherche(std::istream* is, const char* keyword);

/// Reads a heading "label :" (comment lines, blank lines and lines without a
/// heading are passed over). label holds the expected text on entry: 1 when
/// they are equal; otherwise 0, and the label read (at most 255 characters)
/// is copied into label, which must hold 256. Clears skipws.
int ReadLabel(std::istream& is, char* label);

/// Reads the next run of decimal digits (anything before it is discarded, the
/// character after it consumed): its value, INT_MAX when beyond int, or 0 when
/// there is none. Clears skipws.
int ReadInt(std::istream& is);

/// The next line that is neither blank nor a comment ("#" first), without
/// leading blanks and line end; the caller releases it with delete[]. Null at
/// the end of the stream or for an unterminated last line. Clears skipws.
char* ReadLine(std::istream& is);

}  // namespace ruzoduvuz

#ifndef RUZODUVUZ_NO_GLOBAL_NAMES
using ruzoduvuz::cherche;
using ruzoduvuz::ReadInt;
using ruzoduvuz::ReadLabel;
using ruzoduvuz::ReadLine;
#endif

#endif
