// ruzoduvuz export-c NET -o FILE.c: the network as a C99 function.
#include "commands.h"
#include "common.h"

#include <memory>
#include <sstream>

namespace tool {

void add_export_c(CLI::App& app)
{
    struct options {
        std::string net, out, name = "network";
        bool single = false;
    };
    auto o = std::make_shared<options>();
    CLI::App* c = app.add_subcommand(
        "export-c", "The network as one self-contained C99 function, void NAME(const double* "
                    "inputs, double* outputs), giving the library's outputs to the bit when "
                    "compiled with -ffp-contract=off.");
    c->add_option("NET", o->net, "SNNS network file")->required();
    c->add_option("-o,--output", o->out, "the C file to write")->required();
    c->add_option("--name", o->name, "the function's name (default network)");
    c->add_flag("--float", o->single,
                "single precision for small targets: float inputs and outputs, near the "
                "library's outputs but not the same bits");
    c->callback([o] {
        const ruzoduvuz::mlp<double, double> n = load_network(o->net);
        pass_on_warnings();
        std::ostringstream source;
        if (n.write_c(source, o->name.c_str(), o->single))
            throw refusal("cannot write the network as C");
        write_file(o->out, source.str());
    });
}

}  // namespace tool
