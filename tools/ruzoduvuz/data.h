// The files the subcommands read: what kind a file is (from its content),
// networks, pattern bases from SNNS pattern files or tables, and the
// choice of columns that makes a table a pattern base.
#ifndef RUZODUVUZ_TOOL_DATA_H
#define RUZODUVUZ_TOOL_DATA_H

#include "table.h"

#include <ruzoduvuz/mlp.h>
#include <ruzoduvuz/pat.h>

#include <string>
#include <vector>

namespace tool {

enum class file_kind { network, patterns, results, map, gaussian, table };

/// The kind of a file from its first lines: the SNNS headers, "Kohonen",
/// "GaussNet", and a table otherwise. Throws refusal when it cannot be read.
file_kind kind_of(const std::string& path);

/// A network file read with the perceptron's reader (the units put in layer
/// order). Throws refusal, the library's messages kept for main, when the
/// file is refused.
ruzoduvuz::mlp<double, double> load_network(const std::string& path);

/// Which columns of a table are inputs and which outputs: the named targets
/// (in that order) when there are any, otherwise the first `inputs`
/// columns when it is not negative, otherwise every column an input. A
/// class column is neither: its labels become one-of-N outputs after the
/// others (one per distinct label, in sorted order) and the patterns'
/// class names.
struct columns {
    int inputs = -1;
    std::vector<std::string> targets;
    std::string classes;
};

/// The choice made, or when none is (no inputs count, no targets), a
/// table's first n.ni() columns as inputs.
columns for_network(columns choice, const ruzoduvuz::net<double, double>& n);

/// Throws refusal, naming file and both widths, unless p has n's input
/// width and, when outputs is true, its output width too.
void require_widths(const ruzoduvuz::net<double, double>& n, const ruzoduvuz::pat<double>& p,
                    const std::string& file, bool outputs = true);

/// The table as a pattern base named name. Throws refusal for a column
/// named that is missing, a cell that is not a number, or a class label
/// that a pattern file could not hold.
ruzoduvuz::pat<double> patterns_of_table(const table& t, const columns& choice,
                                         const std::string& name);
/// The base as a table: columns in1.., out1.. and, with class names, class;
/// every value exact.
table table_of_patterns(const ruzoduvuz::pat<double>& p);

/// A pattern base from an SNNS pattern file or a table (by content). Throws
/// refusal when the file is refused.
ruzoduvuz::pat<double> load_patterns(const std::string& path, const columns& choice);

}  // namespace tool

#endif
