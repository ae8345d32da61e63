// Reports the program prints: a JSON object, or the same as indented
// "key: value" lines for a person.
#ifndef RUZODUVUZ_TOOL_REPORT_H
#define RUZODUVUZ_TOOL_REPORT_H

#include <nlohmann/json.hpp>

#include <string>

namespace tool {

using report = nlohmann::ordered_json;

/// The report as text: one "key: value" line per member, nested members
/// indented, lists of plain values on one line.
std::string report_text(const report& r);

/// Prints r on standard output: as one line of JSON when json is true,
/// as report_text otherwise.
void print_report(const report& r, bool json);

}  // namespace tool

#endif
