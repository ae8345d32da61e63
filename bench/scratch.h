// Helpers of the file benchmarks: a folder for their files, and silence on
// standard output while the library reports its loads and saves there.
#ifndef BENCH_SCRATCH_H
#define BENCH_SCRATCH_H

#include <streambuf>
#include <string>

namespace bench {

// A file name in a folder of the temporary directory that is removed, with
// everything in it, when the program ends.
std::string scratch_file(const std::string& name);

// Sends standard output nowhere while it lives.
class quiet_stdout {
public:
    quiet_stdout();
    ~quiet_stdout();
    quiet_stdout(const quiet_stdout&) = delete;
    quiet_stdout& operator=(const quiet_stdout&) = delete;

private:
    struct null_buffer : std::streambuf {
        int overflow(int c) override { return c; }
    };
    null_buffer null_;
    std::streambuf* saved_;
};

}  // namespace bench

#endif
