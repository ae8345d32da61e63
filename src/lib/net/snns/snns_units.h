// The unit side of SNNS network files as the simulator writes them: the
// unit default and type definition sections, the columns of a unit line,
// and the warnings for what the library does not compute as the file asks.
// Included by net_file.tpp.
#ifndef RUZODUVUZ_NET_SNNS_UNITS_H
#define RUZODUVUZ_NET_SNNS_UNITS_H

#include <algorithm>
#include <istream>
#include <locale>
#include <map>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "catalogue/catalogue.h"
#include "util/line_report.h"
#include "util/read_number.h"

namespace ruzoduvuz {

namespace snns {

// Blanks, tabs and carriage returns at both ends removed.
inline std::string trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t\r") + 1 - first);
}

// The columns of a table line, split at every bar, untrimmed.
inline std::vector<std::string> columns(const std::string& line)
{
    std::vector<std::string> parts(1);
    for (char c : line) {
        if (c == '|')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// Reads a real as `is >> value` would from the start of text; false when
// it holds none.
template <class T>
bool read_real(const std::string& text, T& value)
{
    std::istringstream in(text);
    number_reader read(in);
    return read(value);
}

// A unit's activation and output function names ("" when not given).
struct functions {
    std::string act;
    std::string out;
};

// What the sections before the unit definitions give the unit lines.
template <class T>
struct defaults {
    T bias = 0;
    std::string state;  ///< the default st, "" when the file gives none
    functions given;
    std::map<std::string, functions> types;  ///< by type name
    std::string learning;  ///< the learning function's name, "" when the file gives none
};

// The trimmed content of the column titled title in row, or "".
inline std::string column(const std::vector<std::string>& titles,
                          const std::vector<std::string>& row, const char* title)
{
    for (std::size_t k = 0; k < titles.size() && k < row.size(); ++k)
        if (titles[k] == title)
            return trimmed(row[k]);
    return "";
}

// Reads the lines up to and with the one that holds "unit definition
// section :", taking the unit default section and the type definition
// section on the way (their columns found by their titles; what cannot be
// read there is left at its default). 1 when the file ends first.
template <class T>
int read_sections_before_units(std::istream& is, defaults<T>& found)
{
    enum { elsewhere, default_section, type_section } where = elsewhere;
    std::vector<std::string> titles;
    bool rows_begun = false;
    std::string line;
    while (std::getline(is, line)) {
        if (line.find("unit definition section :") != std::string::npos)
            return 0;
        const std::string text = trimmed(line);
        if (text.rfind("learning function", 0) == 0 && text.find(':') != std::string::npos) {
            found.learning = trimmed(text.substr(text.find(':') + 1));
            continue;
        }
        if (line.find(" section :") != std::string::npos) {
            where = line.find("unit default section :") != std::string::npos ? default_section
                    : line.find("type definition section :") != std::string::npos
                        ? type_section
                        : elsewhere;
            titles.clear();
            rows_begun = false;
            continue;
        }
        if (where == elsewhere)
            continue;
        if (line.find('|') == std::string::npos) {
            if (rows_begun)
                where = elsewhere;
            continue;
        }
        if (text[0] == '-') {  // a rule; the second one closes the table
            if (rows_begun)
                where = elsewhere;
            continue;
        }
        const std::vector<std::string> row = columns(line);
        if (titles.empty()) {
            for (const std::string& title : row)
                titles.push_back(trimmed(title));
            continue;
        }
        rows_begun = true;
        if (where == default_section) {
            read_real(column(titles, row, "bias"), found.bias);
            found.state = column(titles, row, "st");
            found.given = {column(titles, row, "act func"), column(titles, row, "out func")};
            where = elsewhere;  // one row of defaults
        } else {
            found.types[column(titles, row, "name")] = {column(titles, row, "act func"),
                                                        column(titles, row, "out func")};
        }
    }
    return 1;
}

// What a unit line gives the network.
template <class T>
struct unit_line {
    char name[10];
    int type = 0;
    bool special = false;
    int x = 0, y = 0, z = 0;
    T bias = 0;
    functions given;
};

// The role of a unit state: 0 input, 1 hidden, 2 output, special set for
// SNNS's special units (whose incoming links the simulator does not train),
// which are read as their plain role. -1 for a dual unit (d, sd), -2 for a
// state not known.
inline int unit_type(const std::string& state, bool& special)
{
    static const struct {
        const char* state;
        int type;
        bool special;
    } roles[] = {{"i", 0, false}, {"h", 1, false}, {"o", 2, false}, {"s", 1, true},
                 {"si", 0, true}, {"sh", 1, true},  {"so", 2, true}, {"d", -1, false},
                 {"sd", -1, true}};
    for (const auto& role : roles)
        if (state == role.state) {
            special = role.special;
            return role.type;
        }
    // Other text that begins with i, h or o was always read by its first
    // letter; it still is.
    special = false;
    const std::string plain = "iho";
    const std::size_t letter = state.empty() ? std::string::npos : plain.find(state[0]);
    return letter != std::string::npos ? static_cast<int>(letter) : -2;
}

// Reads the rest of the line of unit n (its number read already) into
// line: the name is the 9 characters after the typeName column's bar (the
// blank after it and 8), an empty bias or st column takes the default, and
// a function comes from the unit's column, else from its type, else from
// the defaults. The line end is consumed. 0, or 1 after the message naming
// the line (lines counted from offset start).
template <class T>
int read_unit_columns(std::istream& is, std::streamoff start, int n, const defaults<T>& d,
                      unit_line<T>& line)
{
    std::string text;
    std::getline(is, text);
    const std::vector<std::string> cols = columns(text);
    const std::string unit = phrase(msg::net_unit_phrase, n);
    // The line is behind the read position: its last character names it.
    const auto refuse = [&](const std::string& reason) {
        report_line(is, start, read_offset(is) - 1, reason);
        return 1;
    };
    // cols: rest of the number column, typeName, unitName, act, bias, st,
    // position, act func, out func, sites.
    if (cols.size() < 7)
        return refuse(phrase(msg::net_reason_columns_incomplete, unit));
    const std::string name = cols[2].substr(0, 9);
    name.copy(line.name, name.size());
    line.name[name.size()] = '\0';

    const std::string bias = trimmed(cols[4]);
    line.bias = d.bias;
    if (!bias.empty() && !read_real(bias, line.bias))
        return refuse(phrase(msg::net_reason_bias_expected, unit));

    std::string state = trimmed(cols[5]);
    if (state.empty())
        state = d.state;
    line.type = unit_type(state, line.special);
    if (line.type == -1)
        return refuse(phrase(msg::net_reason_dual_unit, unit, state));
    if (line.type < 0)
        return refuse(phrase(msg::net_reason_unknown_state, state, unit));

    std::istringstream position(cols[6]);
    position.imbue(std::locale::classic());  // blanks as in any file, whatever the program's
    number_reader read(position);
    char comma = 0;
    if (!read(line.x) || !(position >> comma) || !read(line.y) || !(position >> comma) ||
        !read(line.z))
        return refuse(phrase(msg::net_reason_position_expected, unit));

    const auto type = d.types.find(trimmed(cols[1]));
    line.given = type != d.types.end() ? type->second : d.given;
    const std::string act = cols.size() > 7 ? trimmed(cols[7]) : "";
    const std::string out = cols.size() > 8 ? trimmed(cols[8]) : "";
    if (!act.empty())
        line.given.act = act;
    if (!out.empty())
        line.given.out = out;
    return 0;
}

// "3-5, 9": unit numbers (ascending) as runs.
inline std::string number_runs(const std::vector<int>& numbers)
{
    std::string text;
    for (std::size_t k = 0; k < numbers.size();) {
        std::size_t end = k;
        while (end + 1 < numbers.size() && numbers[end + 1] == numbers[end] + 1)
            ++end;
        if (!text.empty())
            text += ", ";
        text += std::to_string(numbers[k]);
        if (end > k)
            text += "-" + std::to_string(numbers[end]);
        k = end + 1;
    }
    return text;
}

// The units (file numbers) that use each name, names in order of first use.
// A name is found again by the address of its text, which the process's
// table keeps once per name: one lookup per unit, whatever the number of
// names.
class name_uses {
public:
    void add(const char* name, int number)
    {
        if (!name)
            return;
        const auto found = where_.emplace(name, uses_.size());
        if (found.second)
            uses_.push_back({name, {}});
        uses_[found.first->second].second.push_back(number);
    }
    // One warning per name, what the file asks and what becomes of it:
    // text's "{}" are the name, then its units.
    void warn(std::ostream& out, msg text) const
    {
        for (const auto& use : uses_)
            say(out, text, use.first, number_runs(use.second));
    }

private:
    std::vector<std::pair<std::string, std::vector<int>>> uses_;
    std::unordered_map<const char*, std::size_t> where_;  // place in uses_ by name
};

}  // namespace snns

}  // namespace ruzoduvuz

#endif
