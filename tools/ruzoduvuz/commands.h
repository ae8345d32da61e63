// The subcommands: each adds itself to the program with its options and
// the work it does once they are parsed.
#ifndef RUZODUVUZ_TOOL_COMMANDS_H
#define RUZODUVUZ_TOOL_COMMANDS_H

#include <CLI/CLI.hpp>

#include "data.h"

namespace tool {

void add_info(CLI::App& app);
void add_train(CLI::App& app);
void add_test(CLI::App& app);
void add_run(CLI::App& app);
void add_convert(CLI::App& app);
void add_som(CLI::App& app);
void add_export_c(CLI::App& app);

/// --inputs, --targets and --classes: how a table's columns make patterns.
void add_column_options(CLI::App& command, columns& choice);

}  // namespace tool

#endif
