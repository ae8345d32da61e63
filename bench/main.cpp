// Runs every benchmark (or those --benchmark_filter selects), then prints the
// speed targets as a table of ratios.
#include "results.h"
#include "targets.h"

#include <benchmark/benchmark.h>

#include <iostream>

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::recording_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const int missed = bench::print_targets(reporter, std::cout);
    std::cout << missed << (missed == 1 ? " target" : " targets") << " missed.\n";
    return 0;
}
