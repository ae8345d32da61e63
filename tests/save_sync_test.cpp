// A save to a file name syncs its temporary file to the disk before renaming
// it over the target: after a power loss the name then gives the whole new
// file or the old one, never a file whose bytes never reached the disk.
//
// This program defines fsync, fdatasync and the rename calls itself. Its
// definitions come before the C library's for every caller, the library
// included, so each call is recorded before it goes on to the C library's
// own.
#include <ruzoduvuz/gaussnet.h>
#include <ruzoduvuz/kohonen.h>
#include <ruzoduvuz/messages.h>
#include <ruzoduvuz/net.h>
#include <ruzoduvuz/pat.h>

#include "files.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One call: a sync of a regular file, or a rename of one.
struct call {
    enum kind { sync, rename } what;
    dev_t device;
    ino_t inode;
    off_t size;  // sync: the file's size when it was synced
};

std::vector<call>* recorded = nullptr;  // while a test records

template <class Function>
Function c_library(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void record_sync(int fd)
{
    struct stat st;
    if (recorded && fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        recorded->push_back({call::sync, st.st_dev, st.st_ino, st.st_size});
}

// from in folder, as the rename calls name it.
void record_rename(int folder, const char* from)
{
    struct stat st;
    if (recorded && fstatat(folder, from, &st, AT_SYMLINK_NOFOLLOW) == 0)
        recorded->push_back({call::rename, st.st_dev, st.st_ino, 0});
}

}  // namespace

extern "C" int fsync(int fd)
{
    static const auto real = c_library<int (*)(int)>("fsync");
    record_sync(fd);
    return real(fd);
}

extern "C" int fdatasync(int fd)
{
    static const auto real = c_library<int (*)(int)>("fdatasync");
    record_sync(fd);
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) noexcept
{
    static const auto real = c_library<int (*)(const char*, const char*)>("rename");
    record_rename(AT_FDCWD, from);
    return real(from, to);
}

extern "C" int renameat(int from_folder, const char* from, int to_folder, const char* to) noexcept
{
    static const auto real = c_library<int (*)(int, const char*, int, const char*)>("renameat");
    record_rename(from_folder, from);
    return real(from_folder, from, to_folder, to);
}

extern "C" int renameat2(int from_folder, const char* from, int to_folder, const char* to,
                         unsigned flags) noexcept
{
    static const auto real =
        c_library<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    record_rename(from_folder, from);
    return real(from_folder, from, to_folder, to, flags);
}

namespace {

struct family {
    const char* name;
    const char* file;
    bool (*save)(const std::string& file);  // true on success
};

const family families[] = {
    {"net", "f.net",
     [](const std::string& file) {
         int sizes[] = {3, 2, 1};
         return net<double, double>("reseau", 3, sizes).save(file.c_str()) == 0;
     }},
    {"pat", "f.pat",
     [](const std::string& file) {
         pat<double> base("base", 3, 2, 1);
         base.vi()[1][0] = 0.25;
         return base.save(file.c_str()) == 0;
     }},
    {"map", "f.koh",
     [](const std::string& file) {
         Kohonen map(2, 3);
         map.AddVectCode(new VectCode{{0, 1}, {0.5, 0.25, 0.125}, 0});
         map.UserData.assign(4, 0.5);
         return map.Save(file.c_str()) == 1;
     }},
    {"gaussnet", "f.gauss",
     [](const std::string& file) {
         GaussNet g;
         g.init(2, 3, true);  // the kernels' arrays are left unset: give them values
         for (unsigned k = 0; k < g.nGauss(); ++k) {
             g.gauss(k).center[0] = g.gauss(k).center[1] = 0.5 * k;
             g.gauss(k).sigma[0] = 1.0;
         }
         return g.save(file.c_str());
     }},
};

class SaveSync : public TempFolderTest {};

// The saves' messages, kept from the test's output.
struct quiet_messages {
    quiet_messages() { set_message_streams(&text, &text); }
    ~quiet_messages() { set_message_streams(nullptr, nullptr); }
    std::ostringstream text;
};

TEST_F(SaveSync, TemporaryFileIsSyncedWholeBeforeItIsRenamed)
{
    quiet_messages quiet;
    for (const family& f : families)
        for (const bool existing : {false, true}) {
            SCOPED_TRACE(std::string(f.name) + (existing ? ", over an old file" : ", new file"));
            const std::string file = path(f.file);
            std::remove(file.c_str());
            if (existing)
                std::ofstream(file) << "old";

            std::vector<call> calls;
            recorded = &calls;
            const bool saved = f.save(file);
            recorded = nullptr;
            ASSERT_TRUE(saved);

            // The rename that put the saved file in place, then a sync of
            // that file, at its final size, before it.
            struct stat st;
            ASSERT_EQ(stat(file.c_str(), &st), 0);
            auto same_file = [&st](const call& c) {
                return c.device == st.st_dev && c.inode == st.st_ino;
            };
            std::size_t renamed = calls.size();
            for (std::size_t k = 0; k < calls.size(); ++k)
                if (calls[k].what == call::rename && same_file(calls[k]))
                    renamed = k;
            ASSERT_LT(renamed, calls.size()) << "the file was not renamed into place";
            bool synced_whole = false;
            for (std::size_t k = 0; k < renamed; ++k)
                synced_whole |= calls[k].what == call::sync && same_file(calls[k]) &&
                                calls[k].size == st.st_size;
            EXPECT_TRUE(synced_whole)
                << "the temporary file was not synced with its " << st.st_size
                << " bytes before the rename";
        }
}

}  // namespace
