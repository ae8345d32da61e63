#include "table.h"

#include "common.h"

#include <charconv>
#include <fstream>

namespace tool {

namespace {

bool ends_with(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The cells of one line. With a separator, a cell may be quoted ("a,b",
// "say ""hi"""); without, cells are runs of anything but blanks.
std::vector<std::string> split(const std::string& line, char separator)
{
    std::vector<std::string> cells;
    if (separator == ' ') {
        std::size_t at = line.find_first_not_of(" \t");
        while (at != std::string::npos) {
            const std::size_t end = line.find_first_of(" \t", at);
            cells.push_back(line.substr(at, end - at));
            at = end == std::string::npos ? end : line.find_first_not_of(" \t", end);
        }
        return cells;
    }
    std::string cell;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"')
                cell += line[++i];
            else if (c == '"')
                quoted = false;
            else
                cell += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == separator) {
            cells.push_back(cell);
            cell.clear();
        } else {
            cell += c;
        }
    }
    cells.push_back(cell);
    return cells;
}

std::string trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

}  // namespace

table read_table(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw refusal("cannot open " + path);
    table t;
    char separator = 0;
    std::string line;
    long long number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (trimmed(line).empty() || line[0] == '#')
            continue;
        if (!separator) {
            separator = ' ';
            for (const char c : {',', ';', '\t'})
                if (line.find(c) != std::string::npos) {
                    separator = c;
                    break;
                }
            for (const std::string& name : split(line, separator))
                t.names.push_back(trimmed(name));
            continue;
        }
        std::vector<std::string> cells = split(line, separator);
        if (cells.size() != t.names.size())
            throw refusal(path + ", line " + std::to_string(number) + ": " +
                          std::to_string(cells.size()) + " cells where the header has " +
                          std::to_string(t.names.size()));
        for (std::string& cell : cells)
            cell = trimmed(cell);
        t.rows.push_back(std::move(cells));
    }
    if (!separator)
        throw refusal(path + ": no header row");
    return t;
}

std::string table_text(const table& t, char separator)
{
    std::string text;
    auto add_line = [&](const std::vector<std::string>& cells) {
        for (std::size_t j = 0; j < cells.size(); ++j) {
            if (j)
                text += separator;
            const std::string& cell = cells[j];
            const bool quote = separator != ' ' && cell.find_first_of(",;\t\"") != std::string::npos;
            if (!quote) {
                text += cell;
                continue;
            }
            text += '"';
            for (const char c : cell)
                text += c == '"' ? std::string("\"\"") : std::string(1, c);
            text += '"';
        }
        text += '\n';
    };
    add_line(t.names);
    for (const auto& row : t.rows)
        add_line(row);
    return text;
}

char separator_for(const std::string& path)
{
    if (ends_with(path, ".tsv"))
        return '\t';
    if (ends_with(path, ".txt") || ends_with(path, ".dat"))
        return ' ';
    return ',';
}

bool names_table(const std::string& path)
{
    for (const char* end : {".csv", ".tsv", ".txt", ".dat"})
        if (ends_with(path, end))
            return true;
    return false;
}

bool cell_number(const std::string& cell, double& value)
{
    const std::string text = trimmed(cell);
    const char* first = text.data();
    if (!text.empty() && text[0] == '+')
        ++first;
    const auto read = std::from_chars(first, text.data() + text.size(), value);
    return !text.empty() && read.ec == std::errc() && read.ptr == text.data() + text.size();
}

}  // namespace tool
