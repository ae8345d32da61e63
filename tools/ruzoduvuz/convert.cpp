// ruzoduvuz convert IN OUT: tables to SNNS pattern files and back, network
// files between the 5-digit and the exact form.
#include "commands.h"
#include "common.h"

#include <memory>

namespace tool {

namespace {

void convert_network(const std::string& in, const std::string& out, bool exact)
{
    // The generic reader keeps the units in the file's order.
    ruzoduvuz::net<double, double> n;
    if (n.load(in.c_str()))
        throw refusal("network " + in + " refused");
    pass_on_warnings();
    if (n.save(out.c_str(), exact))
        throw refusal("cannot write " + out);
}

void convert_patterns(const ruzoduvuz::pat<double>& p, const std::string& out)
{
    if (names_table(out)) {
        write_file(out, table_text(table_of_patterns(p), separator_for(out)));
        return;
    }
    // Exact values: what was read is what is written.
    if (p.save(out.c_str(), true))
        throw refusal("cannot write " + out);
}

}  // namespace

void add_convert(CLI::App& app)
{
    struct options {
        std::string in, out;
        columns choice;
        bool exact = false;
    };
    auto o = std::make_shared<options>();
    CLI::App* c = app.add_subcommand(
        "convert", "A table (CSV, or columns separated by blanks, with a header row) to an "
                   "SNNS pattern file and back, by the names' endings (.csv, .tsv, .txt, "
                   ".dat are tables); an SNNS network file to its 5-digit or exact form.");
    c->add_option("IN", o->in, "the file to read")->required();
    c->add_option("OUT", o->out, "the file to write")->required();
    add_column_options(*c, o->choice);
    c->add_flag("--exact", o->exact,
                "a network's reals as the shortest text that reads back the same");
    c->callback([o] {
        switch (kind_of(o->in)) {
        case file_kind::network:
            convert_network(o->in, o->out, o->exact);
            break;
        case file_kind::patterns:
        case file_kind::results:
        case file_kind::table:
            convert_patterns(load_patterns(o->in, o->choice), o->out);
            break;
        case file_kind::map:
        case file_kind::gaussian:
            throw refusal(o->in + ": maps and Gaussian networks have one format only");
        }
        take_library_messages();
    });
}

}  // namespace tool
