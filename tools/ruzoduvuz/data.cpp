#include "data.h"

#include "common.h"

#include <algorithm>
#include <fstream>

namespace tool {

namespace {

bool starts_with(const std::string& text, const char* start)
{
    return text.rfind(start, 0) == 0;
}

}  // namespace

file_kind kind_of(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw refusal("cannot open " + path);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#')
            continue;
        line = line.substr(first);
        if (starts_with(line, "SNNS network definition file"))
            return file_kind::network;
        if (starts_with(line, "SNNS pattern definition file"))
            return file_kind::patterns;
        if (starts_with(line, "SNNS result file"))
            return file_kind::results;
        if (starts_with(line, "Kohonen"))
            return file_kind::map;
        if (starts_with(line, "GaussNet"))
            return file_kind::gaussian;
        break;
    }
    return file_kind::table;
}

ruzoduvuz::mlp<double, double> load_network(const std::string& path)
{
    if (kind_of(path) != file_kind::network)
        throw refusal(path + " is not an SNNS network file");
    ruzoduvuz::mlp<double, double> n;
    if (n.load(path.c_str()) != 0)
        throw refusal("network " + path + " refused");
    return n;
}

columns for_network(columns choice, const ruzoduvuz::net<double, double>& n)
{
    if (choice.inputs < 0 && choice.targets.empty())
        choice.inputs = n.ni();
    return choice;
}

void require_widths(const ruzoduvuz::net<double, double>& n, const ruzoduvuz::pat<double>& p,
                    const std::string& file, bool outputs)
{
    if (p.ni() != n.ni() || (outputs && p.no() != n.no()))
        throw refusal(file + " has " + std::to_string(p.ni()) + " inputs and " +
                      std::to_string(p.no()) + " outputs, the network " +
                      std::to_string(n.ni()) + " and " + std::to_string(n.no()));
}

ruzoduvuz::pat<double> patterns_of_table(const table& t, const columns& choice,
                                         const std::string& name)
{
    auto column_of = [&](const std::string& wanted) {
        const auto found = std::find(t.names.begin(), t.names.end(), wanted);
        if (found == t.names.end())
            throw refusal("no column named \"" + wanted + "\" in " + name);
        return int(found - t.names.begin());
    };
    const int class_column = choice.classes.empty() ? -1 : column_of(choice.classes);
    std::vector<int> inputs, outputs;
    for (const std::string& target : choice.targets)
        outputs.push_back(column_of(target));
    for (int c = 0; c < int(t.names.size()); ++c) {
        if (c == class_column || std::count(outputs.begin(), outputs.end(), c))
            continue;
        if (!choice.targets.empty() || choice.inputs < 0 || int(inputs.size()) < choice.inputs)
            inputs.push_back(c);
        else
            outputs.push_back(c);
    }
    if (choice.inputs > int(inputs.size()))
        throw refusal(name + " has fewer than " + std::to_string(choice.inputs) + " columns");

    std::vector<std::string> labels;
    if (class_column >= 0) {
        for (const auto& row : t.rows)
            labels.push_back(row[class_column]);
        std::sort(labels.begin(), labels.end());
        labels.erase(std::unique(labels.begin(), labels.end()), labels.end());
    }
    const int ni = int(inputs.size());
    const int no = int(outputs.size() + labels.size());
    ruzoduvuz::pat<double> p(name.c_str(), int(t.rows.size()), ni, no);
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
        const auto& row = t.rows[r];
        auto number = [&](int c) {
            double value = 0;
            if (!cell_number(row[c], value))
                throw refusal(name + ", row " + std::to_string(r + 1) + ", column \"" +
                              t.names[c] + "\": \"" + row[c] + "\" is not a number");
            return value;
        };
        for (int j = 0; j < ni; ++j)
            p.vi()[r][j] = number(inputs[j]);
        for (std::size_t j = 0; j < outputs.size(); ++j)
            p.vo()[r][j] = number(outputs[j]);
        if (class_column < 0)
            continue;
        const std::string& label = row[class_column];
        const auto at = std::lower_bound(labels.begin(), labels.end(), label) - labels.begin();
        p.vo()[r][outputs.size() + at] = 1;
        p.set_class_name(int(r), label.c_str());
        if (!p.class_name(int(r)) || label != p.class_name(int(r)))
            throw refusal(name + ", row " + std::to_string(r + 1) + ": the class \"" + label +
                          "\" cannot be kept in a pattern file");
    }
    return p;
}

table table_of_patterns(const ruzoduvuz::pat<double>& p)
{
    table t;
    for (int j = 0; j < p.ni(); ++j)
        t.names.push_back("in" + std::to_string(j + 1));
    for (int j = 0; j < p.no(); ++j)
        t.names.push_back("out" + std::to_string(j + 1));
    if (p.has_classes())
        t.names.push_back("class");
    for (int i = 0; i < p.np(); ++i) {
        std::vector<std::string> row;
        for (int j = 0; j < p.ni(); ++j)
            row.push_back(exact(p.vi()[i][j]));
        for (int j = 0; j < p.no(); ++j)
            row.push_back(exact(p.vo()[i][j]));
        if (p.has_classes())
            row.push_back(p.class_name(i));
        t.rows.push_back(std::move(row));
    }
    return t;
}

ruzoduvuz::pat<double> load_patterns(const std::string& path, const columns& choice)
{
    const file_kind kind = kind_of(path);
    if (kind == file_kind::table)
        return patterns_of_table(read_table(path), choice, path);
    ruzoduvuz::pat<double> p("", 0, 0, 0);
    const int refused = kind == file_kind::results ? p.load_results(path.c_str())
                        : kind == file_kind::patterns ? p.load(path.c_str())
                                                      : -1;
    if (refused < 0)
        throw refusal(path + " is neither a pattern file nor a table");
    if (refused)
        throw refusal("patterns " + path + " refused");
    return p;
}

}  // namespace tool
