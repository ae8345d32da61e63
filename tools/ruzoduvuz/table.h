// Tables of text with a header row: CSV (commas, semicolons or tabs, with
// double quotes around a cell that holds one of them) or columns separated
// by blanks.
#ifndef RUZODUVUZ_TOOL_TABLE_H
#define RUZODUVUZ_TOOL_TABLE_H

#include <string>
#include <vector>

namespace tool {

struct table {
    std::vector<std::string> names;              ///< the header row
    std::vector<std::vector<std::string>> rows;  ///< cells, as many as names
};

/// Reads a table; the separator is the first of ',', ';' and tab that the
/// header row holds, runs of blanks otherwise. Empty lines and lines that
/// begin with "#" are skipped. Throws refusal for a file that cannot be
/// read, has no header, or a row with another number of cells.
table read_table(const std::string& path);

/// The table as text with separator (',', ';', '\t' or ' '), quoting the
/// cells that need it.
std::string table_text(const table& t, char separator);

/// The separator a file name asks for: tab for ".tsv", a blank for ".txt"
/// and ".dat", a comma otherwise.
char separator_for(const std::string& path);

/// Whether a file name names a table (".csv", ".tsv", ".txt", ".dat").
bool names_table(const std::string& path);

/// The cell as a number, or false when it is not one (blanks around it
/// allowed, in any locale).
bool cell_number(const std::string& cell, double& value);

}  // namespace tool

#endif
