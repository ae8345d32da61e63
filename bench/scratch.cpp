/*
 * Keeps one scratch folder per process, made on first request, and silences std::cout by swapping
 * its buffer.
 */
#include "scratch.h"

#include <filesystem>
#include <iostream>
#include <unistd.h>

namespace bench {

namespace {

struct scratch_folder {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("ruzoduvuz-bench-" + std::to_string(::getpid()));
    scratch_folder() { std::filesystem::create_directories(path); }
    ~scratch_folder()
    {
        // With an error code, a failed removal does not throw from the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

std::string scratch_file(const std::string& name)
{
    static const scratch_folder folder;
    return (folder.path / name).string();
}

quiet_stdout::quiet_stdout() : saved_(std::cout.rdbuf(&null_)) {}

// Guards that nest must end in reverse order.
quiet_stdout::~quiet_stdout() { std::cout.rdbuf(saved_); }

}  // namespace bench
