// ruzoduvuz info FILE...: what each file holds, whatever its kind.
#include "commands.h"
#include "common.h"
#include "functions.h"
#include "report.h"

#include <ruzoduvuz/gaussnet.h>
#include <ruzoduvuz/kohonen.h>
#include <ruzoduvuz/messages.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>

namespace tool {

namespace {

// The smallest and largest value of each column of rows.
report column_ranges(double* const* rows, int count, int width)
{
    report ranges = report::array();
    for (int j = 0; j < width; ++j) {
        double lo = count > 0 ? rows[0][j] : 0, hi = lo;
        for (int i = 1; i < count; ++i) {
            lo = std::min(lo, rows[i][j]);
            hi = std::max(hi, rows[i][j]);
        }
        ranges.push_back(report::array({lo, hi}));
    }
    return ranges;
}

// Patterns per class: by class name when the base has them, by the output
// that is 1 when every target is one-of-N; null otherwise.
report class_counts(const ruzoduvuz::pat<double>& p)
{
    std::map<std::string, int> counts;
    if (p.has_classes()) {
        for (int i = 0; i < p.np(); ++i)
            ++counts[latin1_to_utf8(p.class_name(i))];
    } else {
        if (p.no() < 2)
            return nullptr;
        for (int i = 0; i < p.np(); ++i) {
            int ones = 0, at = 0;
            for (int j = 0; j < p.no(); ++j) {
                const double t = p.vo()[i][j];
                if (t != 0 && t != 1)
                    return nullptr;
                if (t == 1) {
                    ++ones;
                    at = j;
                }
            }
            if (ones != 1)
                return nullptr;
            ++counts["out" + std::to_string(at + 1)];
        }
    }
    report r = report::object();
    for (const auto& [name, count] : counts)
        r[name] = count;
    return r;
}

report patterns_report(const ruzoduvuz::pat<double>& p)
{
    report r;
    r["patterns"] = p.np();
    r["inputs"] = p.ni();
    r["outputs"] = p.no();
    r["input ranges"] = column_ranges(p.vi(), p.np(), p.ni());
    r["output ranges"] = column_ranges(p.vo(), p.np(), p.no());
    const report classes = class_counts(p);
    if (!classes.is_null())
        r["classes"] = classes;
    return r;
}

// What one layer's units compute: each pair of functions with its units.
report layer_functions(const ruzoduvuz::net<double, double>& n, int first, int count)
{
    std::map<std::pair<std::string, std::string>, int> pairs;
    for (int k = first; k < first + count; ++k) {
        const char* act = n.act_func(k);
        const char* out = n.out_func(k);
        ++pairs[{act ? act : own_activation, out ? out : own_output}];
    }
    report functions = report::array();
    for (const auto& [names, units] : pairs) {
        const bool computed =
            activation_computed(names.first.c_str()) && output_computed(names.second.c_str());
        functions.push_back({{"activation", latin1_to_utf8(names.first)},
                             {"output", latin1_to_utf8(names.second)},
                             {"units", units},
                             {"status", computed ? "computed" : "only kept"}});
    }
    return functions;
}

report network_report(const std::string& path)
{
    // The perceptron's reader finds the layers; a network it refuses for a
    // loop is still described, from the generic reader.
    ruzoduvuz::mlp<double, double> layered;
    ruzoduvuz::net<double, double> generic;
    const bool has_layers = layered.load(path.c_str()) == 0;
    if (!has_layers) {
        take_library_messages();
        if (generic.load(path.c_str()) != 0)
            throw refusal("network " + path + " refused");
    }
    const ruzoduvuz::net<double, double>& n = has_layers ? layered : generic;
    report r;
    r["name"] = latin1_to_utf8(n.nm());
    r["units"] = n.nu();
    r["inputs"] = n.ni();
    r["outputs"] = n.no();
    r["links"] = n.nl();
    r["learning function"] = latin1_to_utf8(n.learning_function().name());
    if (!has_layers) {
        r["layers"] = "none: the links make a loop";
        return r;
    }
    r["layers"] = report::array();
    for (int k = 0, first = 0; k < layered.nc(); first += layered.couch()[k], ++k) {
        report layer;
        layer["units"] = layered.couch()[k];
        // Input units take the patterns' values: their functions play no part.
        if (k > 0)
            layer["functions"] = layer_functions(n, first, layered.couch()[k]);
        r["layers"].push_back(layer);
    }
    return r;
}

report map_report(const std::string& path)
{
    std::ifstream in(path);
    ruzoduvuz::Kohonen map(1, 1);
    try {
        in >> map;
    } catch (const ruzoduvuz::fatal_error& e) {
        throw refusal(path + ": " + e.what());
    }
    if (in.fail())
        throw refusal(path + ": the values at the end cannot be read");
    report r;
    r["map dimensions"] = map.NDim;
    r["components"] = map.NCDim;
    r["code vectors"] = map.VectCodes.size();
    r["LearnRay"] = map.LearnRay;
    r["LearnFactor"] = map.LearnFactor;
    r["DensityRay"] = map.DensityRay;
    r["user values"] = map.UserData.size();
    std::map<int, int> classes;
    for (const ruzoduvuz::VectCode* v : map.VectCodes)
        ++classes[v->Class];
    r["classes"] = report::object();
    for (const auto& [c, count] : classes)
        r["classes"][std::to_string(c)] = count;
    return r;
}

const char* method_name(const ruzoduvuz::GaussNet& g)
{
    using G = ruzoduvuz::GaussNet;
    const std::pair<G::LearnMethod, const char*> rules[] = {
        {&G::learnWeights, "learnWeights"}, {&G::learnCenters, "learnCenters"},
        {&G::learnSigma, "learnSigma"},     {&G::learnWtSig, "learnWtSig"},
        {&G::learnAll, "learnAll"},         {&G::learnMulSig, "learnMulSig"},
        {&G::learnCycle, "learnCycle"}};
    for (const auto& [rule, name] : rules)
        if (g.learnMethod == rule)
            return name;
    return g.learnMethod ? "other" : "none";
}

report gaussian_report(const std::string& path)
{
    ruzoduvuz::GaussNet g;
    if (!g.load(path.c_str()))
        throw refusal("Gaussian network " + path + " refused");
    report r;
    r["dimension"] = g.dim;
    r["kernels"] = g.nGauss();
    int single = 0;
    for (unsigned i = 0; i < g.nGauss(); ++i)
        single += g.gauss(i).singleSigma;
    r["kernels with one width"] = single;
    r["learning rule"] = method_name(g);
    r["cycle"] = g.priv->cycle;
    return r;
}

report table_report(const std::string& path)
{
    const table t = read_table(path);
    report r;
    r["rows"] = t.rows.size();
    r["columns"] = report::array();
    for (std::size_t c = 0; c < t.names.size(); ++c) {
        report column;
        column["name"] = latin1_to_utf8(t.names[c]);
        double lo = 0, hi = 0, value = 0;
        bool numbers = true;
        std::map<std::string, int> labels;
        for (std::size_t i = 0; i < t.rows.size(); ++i) {
            ++labels[t.rows[i][c]];
            if (!cell_number(t.rows[i][c], value)) {
                numbers = false;
                continue;
            }
            lo = i == 0 ? value : std::min(lo, value);
            hi = i == 0 ? value : std::max(hi, value);
        }
        if (numbers) {
            column["range"] = report::array({lo, hi});
        } else {
            column["labels"] = report::object();
            for (const auto& [label, count] : labels)
                column["labels"][latin1_to_utf8(label)] = count;
        }
        r["columns"].push_back(column);
    }
    return r;
}

const char* kind_name(file_kind kind)
{
    switch (kind) {
    case file_kind::network: return "SNNS network";
    case file_kind::patterns: return "SNNS patterns";
    case file_kind::results: return "SNNS results";
    case file_kind::map: return "Kohonen map";
    case file_kind::gaussian: return "Gaussian network";
    case file_kind::table: return "table";
    }
    return "";
}

report file_report(const std::string& path)
{
    const file_kind kind = kind_of(path);
    report r;
    r["file"] = latin1_to_utf8(path);
    r["kind"] = kind_name(kind);
    report body;
    switch (kind) {
    case file_kind::network: body = network_report(path); break;
    case file_kind::patterns: body = patterns_report(load_patterns(path, {})); break;
    case file_kind::results: {
        ruzoduvuz::pat<double> p("", 0, 0, 0);
        if (p.load_results(path.c_str()))
            throw refusal("results " + path + " refused");
        body = patterns_report(p);
        break;
    }
    case file_kind::map: body = map_report(path); break;
    case file_kind::gaussian: body = gaussian_report(path); break;
    case file_kind::table: body = table_report(path); break;
    }
    for (auto& [key, value] : body.items())
        r[key] = value;
    report warnings = report::array();
    const std::string text = warnings_in(take_library_messages());
    for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        warnings.push_back(latin1_to_utf8(text.substr(at, end - at)));
    r["warnings"] = warnings;
    return r;
}

}  // namespace

void add_info(CLI::App& app)
{
    struct options {
        std::vector<std::string> files;
        bool json = false;
    };
    auto o = std::make_shared<options>();
    CLI::App* c = app.add_subcommand(
        "info", "What each file holds: SNNS network, pattern or result file, Kohonen map, "
                "Gaussian network or table, told apart by content.");
    c->add_option("FILE", o->files, "files to describe")->required();
    c->add_flag("--json", o->json, "one JSON object per file, one per line");
    c->callback([o] {
        for (std::size_t i = 0; i < o->files.size(); ++i) {
            if (i && !o->json)
                std::fputs("\n", stdout);
            print_report(file_report(o->files[i]), o->json);
        }
    });
}

}  // namespace tool
