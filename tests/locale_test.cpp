// Files and streams in a program whose global locale writes numbers with a
// decimal comma and groups thousands ("0,5", "1 000"): every format the
// library writes comes out byte for byte as in the classic "C" locale, reads
// back, and the caller's stream keeps its locale.
#include <ruzoduvuz/gaussnet.h>
#include <ruzoduvuz/kohonen.h>
#include <ruzoduvuz/messages.h>
#include <ruzoduvuz/mlp.h>
#include <ruzoduvuz/net.h>
#include <ruzoduvuz/pat.h>

#include "files.h"
#include "fixed_seed.h"
#include "message_capture.h"

#include <gtest/gtest.h>

#include <functional>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

const char comma_locale[] = "fr_FR.UTF-8";

// 1000 inputs: the counts of units and links need a thousands separator.
net<double, double> made_net()
{
    int sizes[] = {1000, 1};
    net<double, double> n("reseau", 2, sizes);
    fixed_seed_source seed;
    n.rand_w(-1, 1);
    return n;
}

mlp<double, double> made_mlp()
{
    int sizes[] = {3, 2, 1};
    mlp<double, double> m("couches", 3, sizes);
    fixed_seed_source seed;
    m.rand_w(-1, 1);
    return m;
}

pat<double> made_pat()
{
    pat<double> base("base", 1000, 2, 1);
    for (int p = 0; p < base.np(); ++p) {
        base.vi()[p][0] = 0.5 + p;
        base.vi()[p][1] = 1.0 / (p + 3);
        base.vo()[p][0] = -0.25;
    }
    return base;
}

Kohonen made_map()
{
    Kohonen map(2, 3);
    map.LearnRay = 0.5;
    map.LearnFactor = 0.25;
    map.DensityRay = 1.5;
    map.CreateUniformVC(3, 0, 1);
    for (std::size_t k = 0; k < map.VectCodes.size(); ++k)
        for (std::size_t j = 0; j < 3; ++j)
            map.VectCodes[k]->Vect[j] = 0.5 / (k + j + 1);
    map.UserData = {0.125, 2.5};
    return map;
}

GaussNet made_gaussnet()
{
    GaussNet g;
    g.init(2, 2, false);
    for (unsigned i = 0; i < g.nGauss(); ++i)
        for (unsigned k = 0; k < 2; ++k) {
            g.gauss(i).center[k] = 0.5 / (i + k + 1);
            g.gauss(i).sigma[k] = 0.25 * (k + 1);
        }
    return g;
}

// One format through files: save(file) writes the object; reload(in, out)
// loads in into a fresh object and saves that to out.
struct file_format {
    const char* name;
    std::function<bool(const std::string&)> save;
    std::function<bool(const std::string&, const std::string&)> reload;
};

template <class Object, class Load, class Save>
std::function<bool(const std::string&, const std::string&)> reload_with(Object fresh, Load load,
                                                                        Save save)
{
    return [=](const std::string& in, const std::string& out) mutable {
        return load(fresh, in) && save(fresh, out);
    };
}

bool net_load(net<double, double>& n, const std::string& f) { return n.load(f.c_str()) == 0; }
bool net_save(net<double, double>& n, const std::string& f) { return n.save(f.c_str()) == 0; }
bool mlp_load(mlp<double, double>& m, const std::string& f) { return m.load(f.c_str()) == 0; }
bool mlp_save(mlp<double, double>& m, const std::string& f) { return m.save(f.c_str()) == 0; }
bool pat_load(pat<double>& b, const std::string& f) { return b.load(f.c_str()) == 0; }
bool pat_save(pat<double>& b, const std::string& f) { return b.save(f.c_str()) == 0; }
bool map_load(Kohonen& k, const std::string& f) { return k.Load(f.c_str()) == 1; }
bool map_save(Kohonen& k, const std::string& f) { return k.Save(f.c_str()) == 1; }
bool gauss_load(GaussNet& g, const std::string& f) { return g.load(f.c_str()); }
bool gauss_save(GaussNet& g, const std::string& f) { return g.save(f.c_str()); }

const file_format file_formats[] = {
    {"network", [](const std::string& f) { return made_net().save(f.c_str()) == 0; },
     reload_with(net<double, double>(), net_load, net_save)},
    {"network, exact",
     [](const std::string& f) { return made_net().save(f.c_str(), true) == 0; },
     reload_with(net<double, double>(), net_load, net_save)},
    {"perceptron", [](const std::string& f) { return made_mlp().save(f.c_str()) == 0; },
     reload_with(mlp<double, double>(), mlp_load, mlp_save)},
    {"pattern base", [](const std::string& f) { return made_pat().save(f.c_str()) == 0; },
     reload_with(pat<double>("b", 0, 0, 0), pat_load, pat_save)},
    {"pattern base, exact",
     [](const std::string& f) { return made_pat().save(f.c_str(), true) == 0; },
     reload_with(pat<double>("b", 0, 0, 0), pat_load, pat_save)},
    {"map", [](const std::string& f) { return made_map().Save(f.c_str()) == 1; },
     reload_with(Kohonen(1, 1), map_load, map_save)},
    {"gaussian network", [](const std::string& f) { return made_gaussnet().save(f.c_str()); },
     reload_with(GaussNet(), gauss_load, gauss_save)},
};

// One format through a caller's streams: write(os) writes the object;
// reload(is, os) reads is into a fresh object and writes that to os.
struct stream_format {
    const char* name;
    std::function<void(std::ostream&)> write;
    std::function<void(std::istream&, std::ostream&)> reload;
};

template <class Object>
std::function<void(std::istream&, std::ostream&)> reload_stream(Object fresh)
{
    return [=](std::istream& is, std::ostream& os) mutable {
        is >> fresh;
        os << fresh;
    };
}

const stream_format stream_formats[] = {
    {"network", [](std::ostream& os) { os << made_net(); },
     reload_stream(net<double, double>())},
    {"network, save(os, exact)", [](std::ostream& os) { made_net().save(os, true); },
     reload_stream(net<double, double>())},
    {"perceptron", [](std::ostream& os) { os << made_mlp(); },
     reload_stream(mlp<double, double>())},
    {"map", [](std::ostream& os) { os << made_map(); }, reload_stream(Kohonen(1, 1))},
    {"gaussian network", [](std::ostream& os) { os << made_gaussnet(); },
     reload_stream(GaussNet())},
};

class CommaLocale : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        try {
            comma_ = std::locale(comma_locale);
        } catch (const std::runtime_error&) {
            GTEST_SKIP() << "no locale " << comma_locale
                         << " on this machine (Debian: the locales package, then "
                            "localedef -i fr_FR -f UTF-8 fr_FR.UTF-8)";
        }
    }
    void TearDown() override
    {
        std::locale::global(std::locale::classic());
        TempFolderTest::TearDown();
    }

    std::locale comma_{std::locale::classic()};
};

TEST_F(CommaLocale, FilesAreWrittenAndReadAsInTheClassicLocale)
{
    message_capture quiet;
    for (const file_format& f : file_formats) {
        SCOPED_TRACE(f.name);
        std::locale::global(std::locale::classic());
        ASSERT_TRUE(f.save(path("classic.koh")));
        ASSERT_TRUE(f.reload(path("classic.koh"), path("classic_again.koh")));
        std::locale::global(comma_);
        ASSERT_TRUE(f.save(path("comma.koh")));
        EXPECT_EQ(read_file(path("comma.koh")), read_file(path("classic.koh")));
        ASSERT_TRUE(f.reload(path("comma.koh"), path("comma_again.koh")));
        EXPECT_EQ(read_file(path("comma_again.koh")), read_file(path("classic_again.koh")));
    }
}

TEST_F(CommaLocale, CallersStreamsGetClassicNumbersAndKeepTheirLocale)
{
    message_capture quiet;
    for (const stream_format& f : stream_formats) {
        SCOPED_TRACE(f.name);
        std::locale::global(std::locale::classic());
        std::ostringstream classic;
        f.write(classic);
        std::istringstream classic_in(classic.str());
        std::ostringstream classic_again;
        f.reload(classic_in, classic_again);

        std::locale::global(comma_);
        std::ostringstream comma;  // in the comma locale, as any new stream now
        f.write(comma);
        EXPECT_EQ(comma.str(), classic.str());
        std::istringstream comma_in(comma.str());
        std::ostringstream comma_again;
        f.reload(comma_in, comma_again);
        EXPECT_FALSE(comma_in.fail());
        EXPECT_EQ(comma_again.str(), classic_again.str());
        EXPECT_EQ(comma.getloc(), comma_);
        EXPECT_EQ(comma_in.getloc(), comma_);
        comma << 0.5;
        EXPECT_EQ(comma.str().substr(comma.str().size() - 3), "0,5");
    }
}

}  // namespace
