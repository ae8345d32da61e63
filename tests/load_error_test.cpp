// last_load_error(): why the last load from a file name could not read its
// file, for every loader, and 0 once a file was read whatever it held.
#include <ruzoduvuz/gaussnet.h>
#include <ruzoduvuz/kohonen.h>
#include <ruzoduvuz/messages.h>
#include <ruzoduvuz/mlp.h>
#include <ruzoduvuz/net.h>
#include <ruzoduvuz/pat.h>

#include "files.h"
#include "message_capture.h"
#include "throw_fatal.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>

namespace {

struct loader {
    const char* name;
    // Loads file; true when the load succeeded.
    std::function<bool(const std::string&)> load;
};

void PrintTo(const loader& l, std::ostream* os)
{
    *os << l.name;
}

const loader loaders[] = {
    {"net", [](const std::string& f) { net<double, double> n; return n.load(f.c_str()) == 0; }},
    {"mlp", [](const std::string& f) { mlp<double, double> n; return n.load(f.c_str()) == 0; }},
    {"pat", [](const std::string& f) { pat<double> p("", 0, 0, 0); return p.load(f.c_str()) == 0; }},
    {"kohonen", [](const std::string& f) {
         Kohonen map(1, 1);
         try {
             return map.Load(f.c_str()) == 1;
         } catch (const fatal_error&) {
             return false;
         }
     }},
    {"gaussnet", [](const std::string& f) { GaussNet n; return n.load(f.c_str()); }},
};

class LoadError : public TempFolderTest, public testing::WithParamInterface<loader> {
protected:
    // The file a loader opens for name: a map's loader adds ".koh".
    std::string opened(const std::string& name) const
    {
        return path(name) + (std::string(GetParam().name) == "kohonen" ? ".koh" : "");
    }
    message_capture quiet;
    throw_fatal_errors fatal_throws;
};

TEST_P(LoadError, FolderIsRefusedWithItsReason)
{
    std::filesystem::create_directory(opened("folder"));
    EXPECT_FALSE(GetParam().load(path("folder")));
    EXPECT_EQ(last_load_error(), EISDIR);
}

TEST_P(LoadError, MissingFileGivesItsReasonAndARefusedOneNone)
{
    EXPECT_FALSE(GetParam().load(path("missing")));
    EXPECT_EQ(last_load_error(), ENOENT);
    std::ofstream(opened("refused")) << "nothing this format holds\n";
    EXPECT_FALSE(GetParam().load(path("refused")));
    EXPECT_EQ(last_load_error(), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryLoader, LoadError, testing::ValuesIn(loaders),
                         [](const testing::TestParamInfo<loader>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
