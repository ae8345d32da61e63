// The map file of a 50 x 50 map of 16-component code vectors.
#include "file_bench.h"
#include "scratch.h"

#include <ruzoduvuz/kohonen.h>

#include <string>

namespace bench {

namespace {

struct map_file {
    static constexpr int precision = 6;  // what Save() writes
    std::string path = scratch_file("map.koh");
    std::string copy = scratch_file("copy.koh");
    ruzoduvuz::Kohonen map{2, 16};
    ruzoduvuz::Kohonen loaded{2, 16};

    map_file()
    {
        map.CreateUniformVC(50, 0, 1);
        save(path);
    }
    void save(const std::string& file) const { map.Save(file.c_str()); }
    void load() { loaded.Load(path.c_str()); }
};

const int registered = register_file_benchmarks<map_file>(
    names::map_load, names::map_parse, names::map_save, names::map_format);

}  // namespace

}  // namespace bench
