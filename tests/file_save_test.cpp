// Saves to a file name, for every family that has one (networks, pattern
// bases, maps, Gaussian networks): a failure on the way (full device, file
// size limit, read-only folder or file) gives the family's failure status and
// message and leaves the old file as it was; a process killed in the middle
// leaves the old file or the new one; links, permissions, devices and pipes.
//
// Cases that could harm the machine when run as root (a writer that renamed
// over /dev/full would replace the device node) and cases that need
// permissions to mean something run in a child that drops to the user nobody
// when it is root.
#include <ruzoduvuz/gaussnet.h>
#include <ruzoduvuz/kohonen.h>
#include <ruzoduvuz/messages.h>
#include <ruzoduvuz/net.h>
#include <ruzoduvuz/pat.h>

#include "files.h"
#include "util/atomic_file.h"

#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A small and a large object of one family, and what its saves say.
struct family {
    const char* name;
    const char* file;  // a name the family uses as it is
    // Saves the small or the large object to file; true on success.
    bool (*save)(const std::string& file, bool large);
    std::string (*open_failed)(const std::string& file, const std::string& reason);
    std::string (*write_failed)(const std::string& file, const std::string& reason);
    bool on_err;  // messages on standard error rather than standard output
};

bool save_net_form(const std::string& file, bool large, bool exact)
{
    int small_sizes[] = {2, 1};
    int large_sizes[] = {20, 30, 5};
    net<double, double> n("reseau", large ? 3 : 2, large ? large_sizes : small_sizes);
    return n.save(file.c_str(), exact) == 0;
}

bool save_pat_form(const std::string& file, bool large, bool exact)
{
    const int np = large ? 400 : 2;
    pat<double> base("base", np, 10, 2);
    for (int p = 0; p < np; ++p) {
        for (int k = 0; k < 10; ++k)
            base.vi()[p][k] = 0.125 * p + 1.0 / (k + 3);
        base.vo()[p][0] = p % 2;
        base.vo()[p][1] = 1 - p % 2;
    }
    return base.save(file.c_str(), exact) == 0;
}

bool save_net(const std::string& file, bool large)
{
    return save_net_form(file, large, false);
}

bool save_net_exact(const std::string& file, bool large)
{
    return save_net_form(file, large, true);
}

bool save_pat(const std::string& file, bool large)
{
    return save_pat_form(file, large, false);
}

bool save_pat_exact(const std::string& file, bool large)
{
    return save_pat_form(file, large, true);
}

bool save_map(const std::string& file, bool large)
{
    Kohonen map(2, 3);
    map.AddVectCode(new VectCode{{0, 1}, {0.5, 0.25, 0.125}, 3});
    map.UserData.assign(large ? 1000 : 2, 0.1234567);
    return map.Save(file.c_str()) == 1;
}

bool save_gaussnet(const std::string& file, bool large)
{
    GaussNet g;
    g.init(4, large ? 200 : 1, false);
    for (unsigned i = 0; i < g.nGauss(); ++i)
        for (unsigned k = 0; k < 4; ++k) {
            g.gauss(i).center[k] = 1.0 / (i + k + 3);
            g.gauss(i).sigma[k] = 0.1 * (k + 1);
        }
    return g.save(file.c_str());
}

std::string net_open_failed(const std::string& f, const std::string&)
{
    return "Ouverture de " + f + " impossible.\n";
}

std::string net_write_failed(const std::string& f, const std::string& why)
{
    return "Ecriture de " + f + " impossible : " + why + ".\n";
}

std::string pat_open_failed(const std::string& f, const std::string&)
{
    return "Impossible d'ecrire " + f + ".\n";
}

std::string pat_write_failed(const std::string& f, const std::string& why)
{
    return "Ecriture de la base " + f + "...\nImpossible d'ecrire " + f + " : " + why + ".\n";
}

// The pattern base comes second: the test of a killed save takes its messages.
const family families[] = {
    {"net", "f.net", save_net, net_open_failed, net_write_failed, false},
    {"pat", "f.pat", save_pat, pat_open_failed, pat_write_failed, false},
    {"net, exact form", "e.net", save_net_exact, net_open_failed, net_write_failed, false},
    {"pat, exact form", "e.pat", save_pat_exact, pat_open_failed, pat_write_failed, false},
    {"map", "f.koh", save_map,
     [](const std::string& f, const std::string&) {
         return "Kohonen::Save : ouverture de " + f + " impossible.\n";
     },
     [](const std::string& f, const std::string& why) {
         return "Kohonen::Save : ecriture de " + f + " impossible : " + why + ".\n";
     },
     true},
    {"gaussnet", "f.gauss", save_gaussnet,
     [](const std::string& f, const std::string& why) {
         return "GaussNet::save : ouverture de " + f + " impossible : " + why + ".\n";
     },
     [](const std::string& f, const std::string& why) {
         return "GaussNet::save : ecriture de " + f + " impossible : " + why + ".\n";
     },
     true},
};

// Maps complete a name that does not end with ".koh".
bool adds_extension(const family& f)
{
    return std::strcmp(f.name, "map") == 0;
}

// The messages of one save, collected.
struct messages {
    messages() { set_message_streams(&out, &err); }
    ~messages() { set_message_streams(nullptr, nullptr); }
    std::string of(const family& f) const { return f.on_err ? err.str() : out.str(); }
    std::ostringstream out, err;
};

// The bytes a family's save writes, through a regular file.
std::string saved_bytes(const family& f, const std::string& folder, bool large)
{
    const std::string file = folder + "/reference_" + f.file;
    messages quiet;
    EXPECT_TRUE(f.save(file, large));
    const std::string bytes = read_file(file);
    fs::remove(file);
    return bytes;
}

// Runs body in a forked child and gives its exit status (128 + the signal
// when it was killed). The child reports its failed checks on standard error.
int in_child(const std::function<int()>& body)
{
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0)
        _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// In a child: makes it an unprivileged process, when it is root.
bool drop_privileges()
{
    if (geteuid() != 0)
        return true;
    const gid_t nobody_group = 65534;
    const uid_t nobody = 65534;
    return setgroups(0, nullptr) == 0 && setgid(nobody_group) == 0 && setuid(nobody) == 0;
}

// A check made in a child: says what failed on standard error.
bool check(bool ok, const family& f, const char* what)
{
    if (!ok)
        std::fprintf(stderr, "%s: %s\n", f.name, what);
    return ok;
}

// What a child checks after a save that must fail: the status, the exact
// message, and the old file untouched.
int failed_save_kept(const family& f, const std::string& file, const std::string& old,
                     const std::string& expected)
{
    messages m;
    const bool saved = f.save(file, true);
    bool ok = check(!saved, f, "the save reported success");
    ok &= check(m.of(f) == expected, f, ("message: " + m.of(f)).c_str());
    ok &= check(read_file(file) == old, f, "the old file changed");
    return ok ? 0 : 1;
}

// A folder of the child's own, made after any change of user (so in /tmp,
// where every user may make one), and removed by the child.
std::string child_folder()
{
    std::string pattern = "/tmp/ruzoduvuz_file_save_XXXXXX";
    if (mkdtemp(&pattern[0]) == nullptr)
        _exit(98);
    return pattern;
}

// The hidden files in folder: the temporary files a save left behind.
int temporary_files(const fs::path& folder)
{
    int n = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
        n += e.path().filename().string()[0] == '.';
    return n;
}

class FileSave : public TempFolderTest {};

TEST_F(FileSave, FullDeviceIsAFailureAndStaysADevice)
{
    for (const family& f : families) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(in_child([&] {
                      if (!drop_privileges())
                          return 99;
                      // A map reaches the device through a link of its own name.
                      std::string folder, device = "/dev/full";
                      if (adds_extension(f)) {
                          folder = child_folder();
                          device = folder + "/full.koh";
                          fs::create_symlink("/dev/full", device);
                      }
                      messages m;
                      bool ok = check(!f.save(device, false), f, "reported success");
                      ok &= check(m.of(f) == f.write_failed(device, std::strerror(ENOSPC)), f,
                                  ("message: " + m.of(f)).c_str());
                      if (!folder.empty()) {
                          ok &= check(fs::is_symlink(device), f, "the link was replaced");
                          fs::remove_all(folder);
                      }
                      return ok ? 0 : 1;
                  }),
                  0);
        struct stat st;
        ASSERT_EQ(stat("/dev/full", &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode));
    }
}

TEST_F(FileSave, FileSizeLimitKeepsTheOldFile)
{
    for (const family& f : families) {
        SCOPED_TRACE(f.name);
        const std::string file = path(f.file);
        {
            messages quiet;
            ASSERT_TRUE(f.save(file, false));
        }
        const std::string old = read_file(file);
        ASSERT_GT(saved_bytes(f, dir.string(), true).size(), 4096u);
        EXPECT_EQ(in_child([&] {
                      // The signal would end the process; the write then fails
                      // with EFBIG instead.
                      signal(SIGXFSZ, SIG_IGN);
                      const rlimit limit{4096, 4096};
                      if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                          return 99;
                      return failed_save_kept(f, file, old,
                                              f.write_failed(file, std::strerror(EFBIG)));
                  }),
                  0);
        EXPECT_EQ(read_file(file), old);
        EXPECT_EQ(temporary_files(dir), 0);
    }
}

TEST_F(FileSave, ReadOnlyFolderAndReadOnlyFileKeepTheOldFile)
{
    for (const family& f : families) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(in_child([&] {
                      if (!drop_privileges())
                          return 99;
                      const std::string folder = child_folder();
                      const std::string file = folder + "/" + f.file;
                      const std::string fresh = folder + "/new_" + f.file;
                      int status = 0;
                      {
                          messages quiet;
                          if (!f.save(file, false))
                              return 97;
                      }
                      const std::string old = read_file(file);

                      // A file that may not be written is not replaced either.
                      chmod(file.c_str(), 0444);
                      status |= failed_save_kept(f, file, old,
                                                 f.open_failed(file, std::strerror(EACCES)));
                      chmod(file.c_str(), 0644);

                      chmod(folder.c_str(), 0555);
                      status |= failed_save_kept(f, file, old,
                                                 f.open_failed(file, std::strerror(EACCES)));
                      {
                          messages m;
                          status |= !check(!f.save(fresh, false), f, "new file in the folder");
                          status |= !check(m.of(f) == f.open_failed(fresh, std::strerror(EACCES)),
                                           f, ("message: " + m.of(f)).c_str());
                      }
                      chmod(folder.c_str(), 0755);
                      fs::remove_all(folder);
                      return status;
                  }),
                  0);
    }
}

// Names that give no file fail at creation, with the family's message for
// a file that cannot be created, and leave nothing behind.
TEST_F(FileSave, NamesThatGiveNoFileFailAtCreation)
{
    for (const family& f : families) {
        SCOPED_TRACE(f.name);
        struct Case {
            std::string name;
            int error;
        };
        std::vector<Case> cases = {{path("no/such/folder/") + f.file, ENOENT}};
        // A map would complete these to names it can create.
        if (!adds_extension(f)) {
            cases.push_back({"", ENOENT});
            cases.push_back({dir.string(), EISDIR});
        }
        for (const Case& c : cases) {
            SCOPED_TRACE("name \"" + c.name + "\"");
            messages m;
            EXPECT_FALSE(f.save(c.name, false));
            EXPECT_EQ(m.of(f), f.open_failed(c.name, std::strerror(c.error)));
        }
        EXPECT_EQ(temporary_files(dir), 0);
    }
}

// The large pattern base takes long enough to write that the child is killed
// while its temporary file grows; whenever the kill comes, the file is the
// old one or the whole new one.
TEST_F(FileSave, KilledInTheMiddleLeavesTheOldFileOrTheNewOne)
{
    const std::string file = path("big.pat");
    pat<double> base("base", 20000, 40, 2);
    for (int p = 0; p < 20000; ++p)
        for (int k = 0; k < 40; ++k)
            base.vi()[p][k] = 1.0 / (p + k + 7);
    messages quiet;
    ASSERT_EQ(base.save(path("large.pat").c_str()), 0);
    const std::string large = read_file(path("large.pat"));
    ASSERT_TRUE(families[1].save(file, false));
    const std::string old = read_file(file);

    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0)
        _exit(base.save(file.c_str()));
    // Kill the child once its temporary file holds a good part of the base,
    // unless it is done before.
    for (;;) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            break;
        bool growing = false;
        for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
            std::error_code gone;
            if (e.path().filename().string().rfind(".big.pat", 0) == 0 &&
                e.file_size(gone) > large.size() / 4)
                growing = true;
        }
        if (growing) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            break;
        }
        usleep(200);
    }
    const std::string now = read_file(file);
    EXPECT_TRUE(now == old || now == large) << now.size() << " bytes";
}

TEST_F(FileSave, LinksKeepTheirPlaceAndTheirTargetIsReplaced)
{
    struct Case {
        const char* what;
        const char* points_to;  // as stored in the link; null: the target's full name
        bool through_second_link;
    };
    const Case cases[] = {
        {"absolute link", nullptr, false},
        {"relative link into a sub-folder", "sub/target", false},
        {"link to a link", "sub/target", true},
    };
    for (const family& f : families)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(f.name) + ", " + c.what);
            fs::remove_all(dir);
            fs::create_directories(dir / "sub");
            const fs::path target = dir / "sub" / "target";
            std::ofstream(target) << "old";
            // Maps add ".koh" to a name that lacks it: the links carry it.
            const std::string ext = adds_extension(f) ? ".koh" : "";
            const fs::path link = dir / ("link" + ext);
            fs::create_symlink(c.points_to ? fs::path(c.points_to) : target, link);
            const fs::path outer = dir / ("outer" + ext);
            if (c.through_second_link)
                fs::create_symlink(link.filename(), outer);
            const fs::path name = c.through_second_link ? outer : link;

            messages quiet;
            ASSERT_TRUE(f.save(name.string(), false));
            EXPECT_TRUE(fs::is_symlink(link));
            EXPECT_TRUE(fs::is_symlink(name));
            EXPECT_EQ(read_file(target.string()), saved_bytes(f, dir.string(), false));
            EXPECT_EQ(temporary_files(dir / "sub"), 0);
        }
}

TEST_F(FileSave, DanglingLinkGetsItsTargetMade)
{
    for (const family& f : families) {
        SCOPED_TRACE(f.name);
        const std::string link = path(std::string("link_") + f.file);
        const std::string target = path(std::string("target_") + f.file);
        fs::create_symlink(target, link);
        messages quiet;
        ASSERT_TRUE(f.save(link, false));
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(read_file(target), saved_bytes(f, dir.string(), false));
    }
}

// Saves of every family over a file of each mode in folder: 0 when every
// replaced file has its old mode, set-user-id, set-group-id and sticky bits
// included, and the new bytes; 1 otherwise, what failed on standard error.
// A mode the system would not set on the old file is left out and put in
// not_settable.
int modes_kept(const std::string& folder, std::set<std::string>& not_settable)
{
    int status = 0;
    for (const family& f : families)
        for (const mode_t mode : {0600, 0640, 0604, 0755, 06755, 01644}) {
            char octal[8];
            std::snprintf(octal, sizeof octal, "%o", static_cast<unsigned>(mode));
            const std::string file = folder + "/" + f.file;
            std::ofstream(file) << "old";
            struct stat st;
            if (chmod(file.c_str(), mode) != 0 || stat(file.c_str(), &st) != 0 ||
                (st.st_mode & 07777) != mode) {
                not_settable.insert(octal);
                continue;
            }
            bool saved;
            {
                messages quiet;
                saved = f.save(file, false);
            }
            const std::string what = std::string("mode ") + octal;
            bool ok = check(saved, f, (what + ": the save failed").c_str());
            ok = ok && check(stat(file.c_str(), &st) == 0 && (st.st_mode & 07777) == mode, f,
                             (what + ": not kept").c_str());
            ok = ok && check(read_file(file) == saved_bytes(f, folder, false), f,
                             (what + ": other bytes").c_str());
            status |= !ok;
        }
    return status;
}

// As this process saves, and as a process without privileges does: writing
// to a file clears its set-id bits unless the writer is privileged.
TEST_F(FileSave, ReplacedFileKeepsItsPermissions)
{
    std::set<std::string> not_settable;
    EXPECT_EQ(modes_kept(dir.string(), not_settable), 0);
    const int unprivileged = in_child([] {
        if (!drop_privileges())
            return 99;
        const std::string folder = child_folder();
        std::set<std::string> not_settable;
        const int status = modes_kept(folder, not_settable);
        fs::remove_all(folder);
        return status | (not_settable.empty() ? 0 : 2);
    });
    EXPECT_EQ(unprivileged & ~2, 0) << "in a process without privileges";
    std::string skipped;
    for (const std::string& mode : not_settable)
        skipped += " " + mode;
    if (unprivileged & 2)
        skipped += " (and some in a process without privileges)";
    if (!skipped.empty())
        GTEST_SKIP() << "modes the system would not set on a file here:" << skipped;
}

TEST_F(FileSave, NewFileFollowsTheUmask)
{
    const mode_t previous = umask(027);
    for (const family& f : families) {
        SCOPED_TRACE(f.name);
        const std::string file = path(std::string("new_") + f.file);
        messages quiet;
        ASSERT_TRUE(f.save(file, false));
        struct stat st;
        ASSERT_EQ(stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
    }
    umask(previous);
}

// While a replaced file's new content is written, its temporary file is
// readable by its writer alone; it takes the file's mode once written.
TEST_F(FileSave, TemporaryFileIsPrivateUntilWritten)
{
    for (const mode_t mode : {0644, 0604, 0664}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        const std::string file = path("shared.net");
        std::ofstream(file) << "old";
        ASSERT_EQ(chmod(file.c_str(), mode), 0);
        ruzoduvuz::atomic_file out(file.c_str());
        ASSERT_TRUE(out.is_open());
        out.stream() << "new content";
        out.stream().flush();
        int temporaries = 0;
        for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
            if (e.path().filename().string()[0] != '.')
                continue;
            ++temporaries;
            struct stat st;
            ASSERT_EQ(stat(e.path().c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0600u);
        }
        EXPECT_EQ(temporaries, 1);
        ASSERT_TRUE(out.commit());
        struct stat st;
        ASSERT_EQ(stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
        EXPECT_EQ(read_file(file), "new content");
    }
}

// Other users for the cases of ownership; the tests that need them run as
// root only.
const uid_t owner_uid = 1001;
const uid_t saver_uid = 1002;
const gid_t shared_gid = 2000;

// A folder under /tmp that other users may reach, removed with its content
// when the test ends.
struct shared_folder {
    explicit shared_folder(mode_t mode)
    {
        char pattern[] = "/tmp/ruzoduvuz_file_save_XXXXXX";
        EXPECT_NE(mkdtemp(pattern), nullptr);
        path = pattern;
        EXPECT_EQ(chmod(pattern, mode), 0);
    }
    ~shared_folder() { fs::remove_all(path); }
    std::string operator/(const std::string& name) const { return path + "/" + name; }
    std::string path;
};

// In a child: becomes user uid, of the group of the same number, and a
// member of the group other too.
bool become(uid_t uid, gid_t other)
{
    const gid_t groups[] = {uid, other};
    return setgroups(2, groups) == 0 && setgid(uid) == 0 && setuid(uid) == 0;
}

// A member of a file's group who replaces it cannot give the new file to its
// owner, but keeps the group, as it may set it.
TEST_F(FileSave, GroupMemberKeepsTheFileGroup)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to act as other users";
    for (const family& f : families) {
        SCOPED_TRACE(f.name);
        const shared_folder folder(0777);
        const std::string file = folder / f.file;
        std::ofstream(file) << "old";
        ASSERT_EQ(chown(file.c_str(), owner_uid, shared_gid), 0);
        ASSERT_EQ(chmod(file.c_str(), 0664), 0);
        EXPECT_EQ(in_child([&] {
                      if (!become(saver_uid, shared_gid))
                          return 99;
                      messages quiet;
                      return f.save(file, false) ? 0 : 1;
                  }),
                  0);
        struct stat st;
        ASSERT_EQ(stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, saver_uid);
        EXPECT_EQ(st.st_gid, shared_gid);
        EXPECT_EQ(st.st_mode & 07777, 0664u);
        EXPECT_EQ(read_file(file), saved_bytes(f, dir.string(), false));
    }
}

// In a sticky folder that every user may write (/tmp), a link is followed
// only when it belongs to the saver or to the folder's owner, as the kernel
// follows links there: a root process never overwrites, or makes, the file
// that a link planted by another user names.
TEST_F(FileSave, LinksPlantedInSharedStickyFoldersAreNotFollowed)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to act as other users";
    for (const family& f : families) {
        SCOPED_TRACE(f.name);
        const std::string ext = adds_extension(f) ? ".koh" : "";
        const std::string precious = path(std::string("precious_") + f.file);
        const std::string made = path(std::string("made_") + f.file);
        std::ofstream(precious) << "precious";
        const shared_folder sticky(01777);
        const std::string planted = sticky / ("planted" + ext);
        const std::string dangling = sticky / ("dangling" + ext);
        ASSERT_EQ(in_child([&] {
                      if (!become(owner_uid, owner_uid))
                          return 99;
                      return symlink(precious.c_str(), planted.c_str()) == 0 &&
                                     symlink(made.c_str(), dangling.c_str()) == 0
                                 ? 0
                                 : 1;
                  }),
                  0);
        for (const std::string& link : {planted, dangling}) {
            messages m;
            EXPECT_FALSE(f.save(link, false));
            EXPECT_EQ(m.of(f), f.open_failed(link, std::strerror(EACCES)));
        }
        EXPECT_EQ(read_file(precious), "precious");
        EXPECT_FALSE(fs::exists(made));
        EXPECT_TRUE(fs::is_symlink(planted));

        const std::string expected = saved_bytes(f, dir.string(), false);
        // The saver's own link is followed.
        const std::string own = sticky / ("own" + ext);
        ASSERT_EQ(symlink(made.c_str(), own.c_str()), 0);
        {
            messages quiet;
            EXPECT_TRUE(f.save(own, false));
        }
        EXPECT_EQ(read_file(made), expected);
        // So is the link of the folder's owner.
        ASSERT_EQ(chown(sticky.path.c_str(), owner_uid, owner_uid), 0);
        {
            messages quiet;
            EXPECT_TRUE(f.save(planted, false));
        }
        EXPECT_EQ(read_file(precious), expected);
        fs::remove(made);
    }
}

// A named pipe is written in place: the reader gets the bytes of the file.
TEST_F(FileSave, PipeIsWrittenInPlace)
{
    for (const family& f : families) {
        SCOPED_TRACE(f.name);
        const std::string fifo = path(std::string("pipe_") + f.file);
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        std::string got;
        std::thread reader([&] { got = read_file(fifo); });
        {
            messages quiet;
            EXPECT_TRUE(f.save(fifo, false));
        }
        reader.join();
        struct stat st;
        ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
        EXPECT_EQ(got, saved_bytes(f, dir.string(), false));
    }
}

// /dev/stdout names whatever standard output is: a pipe here, then a regular
// file, which is written in place (the same file, not a new one renamed over
// it, so that the process's standard output still reaches it).
TEST_F(FileSave, StandardOutputIsWrittenInPlace)
{
    const family& f = families[0];
    const std::string expected = saved_bytes(f, dir.string(), false);

    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const int status = in_child([&] {
        close(ends[0]);
        dup2(ends[1], 1);
        close(ends[1]);
        messages quiet;
        return f.save("/dev/stdout", false) ? 0 : 1;
    });
    close(ends[1]);
    std::string got;
    char block[4096];
    for (ssize_t n; (n = read(ends[0], block, sizeof block)) > 0;)
        got.append(block, static_cast<std::size_t>(n));
    close(ends[0]);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(got, expected);

    const std::string out = path("stdout.txt");
    std::ofstream(out) << "old";
    struct stat before;
    ASSERT_EQ(stat(out.c_str(), &before), 0);
    EXPECT_EQ(in_child([&] {
                  const FILE* redirected = std::freopen(out.c_str(), "r+", stdout);
                  messages quiet;
                  return redirected && f.save("/dev/stdout", false) ? 0 : 1;
              }),
              0);
    struct stat after;
    ASSERT_EQ(stat(out.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(read_file(out), expected);
}

// A network saved to a stream that fails on the way, or that was never
// opened, reports it; a stream already failed is refused before writing.
TEST(StreamSave, FailedStreamIsReported)
{
    int sizes[] = {2, 1};
    net<double, double> n("reseau", 2, sizes);
    std::ofstream full("/dev/full");
    ASSERT_TRUE(full.is_open());
    std::ofstream never;
    std::ostringstream failed;
    failed.setstate(std::ios_base::failbit);
    struct Case {
        const char* what;
        std::ostream& stream;
        const char* message;
    };
    const Case cases[] = {
        {"full device", full, "Stream en erreur : ecriture incomplete.\n"},
        {"never opened", never, "Stream en erreur : ecriture incomplete.\n"},
        {"failed before", failed, "Stream non ouvert : ecriture impossible.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages m;
        EXPECT_EQ(n.save(c.stream), 1);
        EXPECT_EQ(m.out.str(), c.message);
    }
    std::ostringstream fine;
    EXPECT_EQ(n.save(fine), 0);
}

}  // namespace
