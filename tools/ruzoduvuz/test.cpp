// ruzoduvuz test NET PATTERNS: how well a network does on a pattern base.
#include "commands.h"
#include "common.h"
#include "report.h"

#include <memory>
#include <vector>

namespace tool {

namespace {

// Whether every target is a class: one-of-N (N > 1), or a single 0 or 1.
bool class_targets(const ruzoduvuz::pat<double>& p)
{
    for (int i = 0; i < p.np(); ++i) {
        int ones = 0;
        for (int j = 0; j < p.no(); ++j) {
            const double t = p.vo()[i][j];
            if (t != 0 && t != 1)
                return false;
            ones += t == 1;
        }
        if (p.no() > 1 && ones != 1)
            return false;
    }
    return p.no() > 0;
}

// The class of a vector as score() tells it: the first largest value, or
// for one value the side of 0.5 it is on.
int class_of(const double* v, int n)
{
    if (n == 1)
        return v[0] > 0.5;
    int best = 0;
    for (int j = 1; j < n; ++j)
        if (v[j] > v[best])
            best = j;
    return best;
}

// Rows: the target's class; columns: the network's.
report confusion(const ruzoduvuz::mlp<double, double>& n, const ruzoduvuz::pat<double>& p,
                 const std::vector<double>& outputs)
{
    const int no = p.no();
    const int classes = no == 1 ? 2 : no;
    std::vector<std::vector<int>> counts(classes, std::vector<int>(classes));
    for (int i = 0; i < p.np(); ++i)
        ++counts[class_of(p.vo()[i], no)][class_of(&outputs[std::size_t(i) * no], no)];
    report names = report::array();
    if (no == 1) {
        names = {"0", "1"};
    } else {
        for (int k = n.fo(), m = 0; k < n.nu() && m < no; ++k)
            if (n.u()[k].t() == 2) {
                // The reader keeps the blanks of the file's name column.
                std::string name = n.u()[k].nm();
                name.erase(0, name.find_first_not_of(' '));
                name.erase(name.find_last_not_of(' ') + 1);
                names.push_back(latin1_to_utf8(name));
                ++m;
            }
    }
    report r;
    r["classes"] = names;
    r["rows are targets, columns outputs"] = counts;
    return r;
}

}  // namespace

void add_test(CLI::App& app)
{
    struct options {
        std::string net, patterns;
        columns choice;
        int threads = 1;
        bool json = false;
    };
    auto o = std::make_shared<options>();
    CLI::App* c = app.add_subcommand(
        "test", "Mean squared and absolute error and the rate of patterns right of a network "
                "on a pattern base, with a confusion table for class outputs.");
    c->add_option("NET", o->net, "SNNS network file")->required();
    c->add_option("PATTERNS", o->patterns, "SNNS pattern file or table")->required();
    add_column_options(*c, o->choice);
    c->add_option("--threads", o->threads, "threads that evaluate the patterns")
        ->check(CLI::PositiveNumber);
    c->add_flag("--json", o->json, "the report as one JSON object");
    c->callback([o] {
        const ruzoduvuz::mlp<double, double> n = load_network(o->net);
        const ruzoduvuz::pat<double> p = load_patterns(o->patterns, for_network(o->choice, n));
        pass_on_warnings();
        require_widths(n, p, o->patterns);
        std::vector<double> outputs(std::size_t(p.np()) * std::size_t(p.no()));
        ruzoduvuz::net_score<double> s{};
        if (n.prop_all(p, outputs.data(), o->threads) || n.score(p, s, o->threads))
            throw refusal("the network cannot compute its outputs");
        report r;
        r["patterns"] = p.np();
        r["mse"] = s.mse;
        r["mae"] = s.mae;
        r["rate"] = s.rate;
        if (class_targets(p))
            r["confusion"] = confusion(n, p, outputs);
        print_report(r, o->json);
    });
}

}  // namespace tool
