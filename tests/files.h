// Files for tests: names and folders of the current test's own under the
// temporary folder, and reading a whole file back.
#ifndef RUZODUVUZ_TESTS_FILES_H
#define RUZODUVUZ_TESTS_FILES_H

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// The current test's suite and name, made fit for a file name.
inline std::string test_file_stem()
{
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string stem = std::string(info->test_suite_name()) + "_" + info->name();
    std::replace(stem.begin(), stem.end(), '/', '_');
    return stem;
}

// A file name in the temporary folder that no other test uses.
inline std::string temp_path(const std::string& name)
{
    return testing::TempDir() + test_file_stem() + "_" + name;
}

// Gives each test an empty folder of its own, removed when the test ends.
class TempFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        dir = std::filesystem::path(testing::TempDir()) / test_file_stem();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string path(const std::string& file) const { return (dir / file).string(); }

    std::filesystem::path dir;
};

inline std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

#endif
