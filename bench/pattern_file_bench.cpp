// A pattern file of about 50 MB: 24,000 patterns of 203 inputs and 26
// outputs, values in [0, 1).
#include "file_bench.h"
#include "scratch.h"

#include <ruzoduvuz/pat.h>

#include <random>
#include <string>

namespace bench {

namespace {

struct pattern_file {
    static constexpr int precision = 6;  // what save() writes
    std::string path = scratch_file("base.pat");
    std::string copy = scratch_file("copy.pat");
    ruzoduvuz::pat<double> base{"big", 24000, 203, 26};
    ruzoduvuz::pat<double> loaded{"loaded", 0, 0, 0};

    pattern_file()
    {
        std::mt19937 gen(77);
        std::uniform_real_distribution<double> value(0, 1);
        for (int p = 0; p < base.np(); ++p) {
            for (int i = 0; i < base.ni(); ++i) base.vi()[p][i] = value(gen);
            for (int o = 0; o < base.no(); ++o) base.vo()[p][o] = value(gen);
        }
        save(path);
    }
    void save(const std::string& file) const
    {
        quiet_stdout quiet;  // save() and load() report themselves there
        base.save(file.c_str());
    }
    void load()
    {
        quiet_stdout quiet;
        loaded.load(path.c_str());
    }
};

const int registered = register_file_benchmarks<pattern_file>(
    names::pattern_load, names::pattern_parse, names::pattern_save, names::pattern_format);

}  // namespace

}  // namespace bench
