// ruzoduvuz run NET PATTERNS -o RESULTS: the network's outputs for every
// pattern in an SNNS result file.
#include "commands.h"
#include "common.h"

#include <memory>
#include <vector>

namespace tool {

void add_run(CLI::App& app)
{
    struct options {
        std::string net, patterns, results;
        columns choice;
        bool inputs = false, targets = false, exact = false;
        int threads = 1;
    };
    auto o = std::make_shared<options>();
    CLI::App* c = app.add_subcommand(
        "run", "The network's outputs for every pattern, in an SNNS result file.");
    c->add_option("NET", o->net, "SNNS network file")->required();
    c->add_option("PATTERNS", o->patterns, "SNNS pattern file or table")->required();
    c->add_option("-o,--output", o->results, "the result file to write")->required();
    c->add_flag("--inputs", o->inputs, "each pattern's inputs before its outputs");
    c->add_flag("--targets", o->targets, "each pattern's targets before its outputs");
    c->add_option("--classes", o->choice.classes,
                  "for a table: the column of class labels, made one-of-N targets");
    c->add_flag("--exact", o->exact,
                "values as the shortest text that reads back the same, not five decimals");
    c->add_option("--threads", o->threads, "threads that evaluate the patterns")
        ->check(CLI::PositiveNumber);
    c->callback([o] {
        const ruzoduvuz::mlp<double, double> n = load_network(o->net);
        // A table's first columns are the network's inputs, the rest targets.
        o->choice.inputs = n.ni();
        const ruzoduvuz::pat<double> p = load_patterns(o->patterns, o->choice);
        pass_on_warnings();
        require_widths(n, p, o->patterns, o->targets);
        std::vector<double> outputs(std::size_t(p.np()) * std::size_t(n.no()));
        if (n.prop_all(p, outputs.data(), o->threads))
            throw refusal("the network cannot compute its outputs");
        if (p.save_results(o->results.c_str(), outputs.data(), n.no(), o->inputs, o->targets,
                           o->exact))
            throw refusal("cannot write " + o->results);
        take_library_messages();
    });
}

}  // namespace tool
