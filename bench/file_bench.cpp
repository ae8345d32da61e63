// Loading and saving the three file formats, in megabytes per second, beside
// a plain std::from_chars (loading) or std::to_chars (saving) pass over the
// same text.
#include "names.h"
#include "perceptron_case.h"
#include "rate.h"
#include "scratch.h"
#include "text_baseline.h"

#include <ruzoduvuz/kohonen.h>
#include <ruzoduvuz/mlp.h>
#include <ruzoduvuz/net.h>
#include <ruzoduvuz/pat.h>

#include <filesystem>
#include <random>
#include <string>

namespace bench {

namespace {

// A pattern file of about 50 MB: 24,000 patterns of 203 inputs and 26
// outputs, values in [0, 1).
struct pattern_file {
    static constexpr int precision = 6;  // what save() writes
    std::string path = scratch_file("base.pat");
    // Saves go to a separate file, so the one that load and parse read, and whose size sets the
    // rate, is not overwritten while timing.
    std::string copy = scratch_file("copy.pat");
    // 24,000 x (203 + 26) is 5,496,000 values; at about nine characters each that gives some 49.5
    // MB of text.
    ruzoduvuz::pat<double> base{"big", 24000, n_inputs, n_outputs};
    // Starts with no patterns and is reused by every load, so from the second iteration on a load
    // replaces a base that is already filled.
    ruzoduvuz::pat<double> loaded{"loaded", 0, 0, 0};

    pattern_file()
    {
        // The seed is fixed, so repeated runs with the same standard library write the same
        // values.
        std::mt19937 gen(77);
        std::uniform_real_distribution<double> value(0, 1);
        for (int p = 0; p < base.np(); ++p) {
            for (int i = 0; i < base.ni(); ++i) base.vi()[p][i] = value(gen);
            for (int o = 0; o < base.no(); ++o) base.vo()[p][o] = value(gen);
        }
        // Writing the file in the constructor means that path can be read as soon as the object
        // exists. Both path members are initialised before this body runs.
        save(path);
    }
    void save(const std::string& file) const
    {
        // A named local, so that it lives until save() returns; it is set up and torn down within
        // the timed call.
        quiet_stdout quiet;
        base.save(file.c_str());
    }
    void load()
    {
        quiet_stdout quiet;
        loaded.load(path.c_str());
    }
};

// The network file of the 203-120-26 perceptron.
struct network_file {
    static constexpr int precision = 5;
    std::string path = scratch_file("network.net");
    std::string copy = scratch_file("copy.net");
    ruzoduvuz::mlp<double, double> network{"bench", 3, layer_sizes()};
    // The file is written by the layered perceptron but read back by the generic network, so
    // loading and saving here time two different classes.
    ruzoduvuz::net<double, double> loaded;

    network_file()
    {
        // The weights must be in place before the save, since the file keeps whatever the network
        // holds at that moment.
        set_weights(network, shared_case());
        save(path);
    }
    void save(const std::string& file) const { network.save(file.c_str()); }
    void load()
    {
        quiet_stdout quiet;
        loaded.load(path.c_str());
    }
};

// The map file of a 50 x 50 map of 16-component code vectors.
struct map_file {
    static constexpr int precision = 6;
    std::string path = scratch_file("map.koh");
    std::string copy = scratch_file("copy.koh");
    ruzoduvuz::Kohonen map{2, 16};
    ruzoduvuz::Kohonen loaded{2, 16};

    map_file()
    {
        // Two dimensions of side 50 make 2,500 code vectors, or 40,000 components in the file.
        map.CreateUniformVC(50, 0, 1);
        save(path);
    }
    void save(const std::string& file) const { map.Save(file.c_str()); }
    void load() { loaded.Load(path.c_str()); }
};

// One object for each format, built on the first call and shared by that format's four benchmarks.
// Formats left out by a benchmark filter are never built, which matters for the large pattern
// file.
template <class File>
File& file()
{
    static File f;
    return f;
}

template <class File>
double megabytes()
{
    // Going through file() makes sure the file has been written before its size is asked for.
    // Saving and formatting are also rated by the size of path, not of copy, so the four rates of
    // a format share one scale.
    return 1e-6 * static_cast<double>(std::filesystem::file_size(file<File>().path));
}

template <class File>
void load(benchmark::State& state)
{
    // Fetched before the loop, so that filling and writing the file on first use stays out of the
    // timing.
    File& f = file<File>();
    for (auto _ : state) f.load();
    set_rate(state, names::megabytes, megabytes<File>());
}

template <class File>
void save(benchmark::State& state)
{
    const File& f = file<File>();
    // Each iteration writes to the same copy, so after the first one the target file already
    // exists.
    for (auto _ : state) f.save(f.copy);
    set_rate(state, names::megabytes, megabytes<File>());
}

template <class File>
void parse(benchmark::State& state)
{
    const File& f = file<File>();
    // The path is handed over on every iteration, so whatever parse does to read the file is
    // timed, as it is for load.
    for (auto _ : state) benchmark::DoNotOptimize(text_baseline::parse(f.path));
    set_rate(state, names::megabytes, megabytes<File>());
}

template <class File>
void format(benchmark::State& state)
{
    const File& f = file<File>();
    // The text is prepared once, outside the loop; only write() is timed, with the digits the
    // format itself uses.
    const text_baseline text(f.path);
    for (auto _ : state) text.write(f.copy, File::precision);
    set_rate(state, names::megabytes, megabytes<File>());
}

BENCHMARK(load<pattern_file>)->Name(names::pattern_load)->Unit(benchmark::kMillisecond);
BENCHMARK(parse<pattern_file>)->Name(names::pattern_parse)->Unit(benchmark::kMillisecond);
BENCHMARK(save<pattern_file>)->Name(names::pattern_save)->Unit(benchmark::kMillisecond);
BENCHMARK(format<pattern_file>)->Name(names::pattern_format)->Unit(benchmark::kMillisecond);
BENCHMARK(load<network_file>)->Name(names::network_load)->Unit(benchmark::kMillisecond);
BENCHMARK(parse<network_file>)->Name(names::network_parse)->Unit(benchmark::kMillisecond);
BENCHMARK(save<network_file>)->Name(names::network_save)->Unit(benchmark::kMillisecond);
BENCHMARK(format<network_file>)->Name(names::network_format)->Unit(benchmark::kMillisecond);
BENCHMARK(load<map_file>)->Name(names::map_load)->Unit(benchmark::kMillisecond);
BENCHMARK(parse<map_file>)->Name(names::map_parse)->Unit(benchmark::kMillisecond);
BENCHMARK(save<map_file>)->Name(names::map_save)->Unit(benchmark::kMillisecond);
BENCHMARK(format<map_file>)->Name(names::map_format)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace bench
