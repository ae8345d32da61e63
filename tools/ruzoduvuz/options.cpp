#include "commands.h"

namespace tool {

void add_column_options(CLI::App& command, columns& choice)
{
    CLI::Option* inputs =
        command
            .add_option("--inputs", choice.inputs,
                        "for a table: its first N columns are inputs, the rest outputs")
            ->check(CLI::NonNegativeNumber);
    command
        .add_option("--targets", choice.targets,
                    "for a table: the columns named are the outputs, the rest inputs")
        ->delimiter(',')
        ->excludes(inputs);
    command.add_option("--classes", choice.classes,
                       "for a table: the column of class labels, made one-of-N outputs "
                       "(one per label, in sorted order) and the patterns' class names");
}

}  // namespace tool
