// The network reader on what a hostile or unusual file holds: a line of
// 200,000 links in ascending and in descending order of origin (both cost
// the same), and 1000 units each naming a function of its own.
#include "names.h"
#include "rate.h"
#include "scratch.h"

#include <ruzoduvuz/net.h>

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

namespace bench {

namespace {

constexpr int links = 200000;
constexpr int named_units = 1000;  // within what one file may name

// A network of n input units and one output unit fed by all of them, its
// pairs in ascending or descending order of origin.
std::string one_long_line(int n, bool descending)
{
    std::vector<int> origins(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k)
        origins[k] = descending ? n - 1 - k : k;
    const int target[] = {n};
    const int count[] = {n};
    const int* const org[] = {origins.data()};
    const ruzoduvuz::net<double, double> r("line", n + 1, n, 1, n, 1, n, target, count, org);
    std::ostringstream os;
    r.save(os);
    return os.str();
}

// n input units, unit i with the activation function "Act_<i>".
std::string distinct_names(int n)
{
    ruzoduvuz::net<double, double> r;
    for (int i = 0; i < n; ++i)
        r.add_neur("i", 0, 0, 0, 0, 0, 0);
    std::ostringstream os;
    r.save(os);
    std::string text = os.str();
    std::string named;
    std::size_t from = 0;
    for (int i = 0; i < n; ++i) {
        const std::size_t at = text.find(" |||\n", from);
        named.append(text, from, at - from).append(" | Act_" + std::to_string(i) + " ||\n");
        from = at + 5;
    }
    return named.append(text, from, std::string::npos);
}

void load_text(benchmark::State& state, const std::string& text, double items)
{
    for (auto _ : state) {
        std::istringstream is(text);
        ruzoduvuz::net<double, double> r;
        quiet_stdout quiet;  // warnings about the functions
        if (r.load(is) != 0) {
            state.SkipWithError("load() refused the file");
            break;
        }
        benchmark::DoNotOptimize(r.nl());
    }
    set_rate(state, names::units, items);
}

void links_in_order(benchmark::State& state, bool descending)
{
    load_text(state, one_long_line(links, descending), links);
}

void function_names(benchmark::State& state)
{
    load_text(state, distinct_names(named_units), named_units);
}

BENCHMARK_CAPTURE(links_in_order, ascending, false)->Name(names::links_ascending)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(links_in_order, descending, true)->Name(names::links_descending)->Unit(benchmark::kMillisecond);
BENCHMARK(function_names)->Name(names::function_names_distinct)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace bench
