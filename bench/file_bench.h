// The four benchmarks of a file format: the library loading and saving a file,
// beside a plain std::from_chars pass (loading) and std::to_chars pass
// (saving) over the same text, all in megabytes of that file per second.
//
// A format is a struct with `path` (the file the library wrote), `copy` (where
// saves go), `precision` (digits of the numbers it writes), and load() and
// save(file) members.
#ifndef BENCH_FILE_BENCH_H
#define BENCH_FILE_BENCH_H

#include "names.h"
#include "rate.h"
#include "text_baseline.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace bench {

// Made, and its file written, on first use.
template <class Format>
Format& file_format()
{
    static Format f;
    return f;
}

template <class Format>
void set_file_rate(benchmark::State& state)
{
    const auto bytes = std::filesystem::file_size(file_format<Format>().path);
    set_rate(state, names::megabytes, 1e-6 * static_cast<double>(bytes));
}

template <class Format>
void load_file(benchmark::State& state)
{
    Format& f = file_format<Format>();
    for (auto _ : state) f.load();
    set_file_rate<Format>(state);
}

template <class Format>
void save_file(benchmark::State& state)
{
    const Format& f = file_format<Format>();
    for (auto _ : state) f.save(f.copy);
    set_file_rate<Format>(state);
}

template <class Format>
void parse_file(benchmark::State& state)
{
    const Format& f = file_format<Format>();
    for (auto _ : state) benchmark::DoNotOptimize(text_baseline::parse(f.path));
    set_file_rate<Format>(state);
}

template <class Format>
void format_file(benchmark::State& state)
{
    const Format& f = file_format<Format>();
    const text_baseline text(f.path);
    for (auto _ : state) text.write(f.copy, Format::precision);
    set_file_rate<Format>(state);
}

// Registers the four benchmarks of Format under the given names.
template <class Format>
int register_file_benchmarks(const char* load, const char* parse, const char* save,
                             const char* format)
{
    benchmark::RegisterBenchmark(load, load_file<Format>)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(parse, parse_file<Format>)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(save, save_file<Format>)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(format, format_file<Format>)->Unit(benchmark::kMillisecond);
    return 0;
}

}  // namespace bench

#endif
