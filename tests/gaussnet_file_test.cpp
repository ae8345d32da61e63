// Gaussian network files: the exact text of a small network, round trips
// that keep every bit, the method slots by name, refusals of malformed text
// that leave the network unchanged, and save and load by file name.
#include <ruzoduvuz/gaussnet.h>

#include "capture.h"
#include "crlf.h"
#include "files.h"
#include "forward_only.h"
#include "written.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <limits>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

namespace {

// Two kernels of dimension 2, one of each width form, as the format's
// description shows them.
GaussNet small_network()
{
    GaussNet n;
    n.init(2, 2, true);
    // Giving kernel 1 its own init makes a network with mixed width forms, which the init of the
    // network cannot do, as it takes one flag for all kernels.
    n.gauss(1).init(2, false);
    n.gauss(0).center[0] = 0.5;
    n.gauss(0).center[1] = -1;
    n.gauss(0).sigma[0] = 0.1;
    n.gauss(1).center[0] = 1e-300;
    n.gauss(1).center[1] = 3;
    n.gauss(1).sigma[0] = 2.5;
    // One third has no exact binary or short decimal form, so it shows how many digits the writer
    // needs for the value to come back unchanged.
    n.gauss(1).sigma[1] = 1.0 / 3;
    n.setWeight(0, 1.5);
    // Negative zero equals zero under ==, so only the written sign and the bitwise comparison can
    // show that it was kept.
    n.setWeight(1, -0.0);
    n.learnMethod = &GaussNet::learnCycle;
    n.priv->cycle = 2999;
    return n;
}

// A header with the dimension, both method slots, the cycle and the kernel count comes before one
// block per kernel. "single" is followed by one width and "each" by one per coordinate. This must
// match small_network() to the character, and the malformed cases below search it for their
// pieces, so a change here affects them too.
const char* const small_text =
    "GaussNet 1\n"
    "dim 2\n"
    "init randInitAll\n"
    "learn learnCycle\n"
    "cycle 2999\n"
    "kernels 2\n"
    "kernel 2 single\n"
    "center 0.5 -1\n"
    "sigma 0.1\n"
    "weight 1.5\n"
    "kernel 2 each\n"
    "center 1e-300 3\n"
    "sigma 2.5 0.3333333333333333\n"
    "weight -0\n";

// Unlike ==, this tells 0 from -0 and accepts a NaN that has the same bits.
bool same_bits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Every field of two networks, bit for bit.
void expect_same_network(const GaussNet& a, const GaussNet& b)
{
    // The dimension and the count are settled before the loop indexes b by a's count. As in any
    // helper, a failed ASSERT returns from here only and the test goes on.
    ASSERT_EQ(a.dim, b.dim);
    ASSERT_EQ(a.nGauss(), b.nGauss());
    EXPECT_TRUE(a.initMethod == b.initMethod);
    EXPECT_TRUE(a.learnMethod == b.learnMethod);
    EXPECT_EQ(a.priv->cycle, b.priv->cycle);
    for (unsigned i = 0; i < a.nGauss(); ++i) {
        SCOPED_TRACE("kernel " + std::to_string(i));
        const Gaussian& g = a.gauss(i);
        const Gaussian& h = b.gauss(i);
        EXPECT_TRUE(same_bits(a.weight(i), b.weight(i)));
        ASSERT_EQ(g.dim, h.dim);
        // The loop over widths takes its length from g alone, so h must have the same form or it
        // would be read past its end.
        ASSERT_EQ(g.singleSigma, h.singleSigma);
        ASSERT_EQ(g.center == nullptr, h.center == nullptr);
        // Both pointers are null at this point, and the loops below would read through them.
        if (g.center == nullptr)
            continue;
        for (unsigned k = 0; k < g.dim; ++k)
            EXPECT_TRUE(same_bits(g.center[k], h.center[k])) << "centre " << k;
        // A shared width counts as one even in dimension 0, where the loop over centres does not
        // run.
        for (unsigned k = 0; k < (g.singleSigma ? 1 : g.dim); ++k)
            EXPECT_TRUE(same_bits(g.sigma[k], h.sigma[k])) << "width " << k;
    }
}

GaussNet read_back(const std::string& text)
{
    GaussNet n;
    std::istringstream in(text);
    in >> n;
    // A failed read is reported together with the text, but the network is returned all the same,
    // so the caller's own checks still run.
    EXPECT_FALSE(in.fail()) << text;
    return n;
}

double random_real()
{
    // Raw bit patterns cover every exponent, subnormals and signed zeros;
    // NaNs are left out, as they compare by text below.
    for (;;) {
        std::uint64_t bits = 0;
        // Four pieces of 16 bits are shifted in to fill the 64 bits, as one rand() call is not
        // sure to give more than 15.
        for (int k = 0; k < 4; ++k)
            bits = bits << 16 | static_cast<std::uint64_t>(std::rand() & 0xFFFF);
        double v;
        // Copies the bit pattern as it is; a cast would convert the integer's value instead.
        std::memcpy(&v, &bits, sizeof v);
        // Infinities pass this test, so they are among the values that go through the round trip.
        if (!std::isnan(v))
            return v;
    }
}

TEST(GaussNetFile, WritesTheDocumentedText)
{
    EXPECT_EQ(written(small_network()), small_text);
}

TEST(GaussNetFile, TheStreamsFormatPlaysNoPart)
{
    std::ostringstream os;
    // Each of these settings would alter the text if the writer used the stream's own formatting:
    // in hex, for instance, the cycle 2999 would become bb7, and the width would pad the first
    // item with stars.
    os << std::hex << std::showpos << std::showpoint << std::setprecision(2) << std::setw(30)
       << std::setfill('*') << small_network();
    EXPECT_EQ(os.str(), small_text);
}

TEST(GaussNetFile, ReadsTheDocumentedText)
{
    expect_same_network(read_back(small_text), small_network());
}

TEST(GaussNetFile, ReadsTheDocumentedTextWithCrLf)
{
    expect_same_network(read_back(with_crlf(small_text)), small_network());
}

TEST(GaussNetFile, RoundTripKeepsEveryBit)
{
    // A fixed seed repeats the same networks on each run with the same C library.
    std::srand(7);
    for (int trial = 0; trial < 20; ++trial) {
        GaussNet n;
        // Dimensions run from 0 to 4 and kernel counts from 0 to 5, so networks without kernels
        // and kernels without coordinates can come up too.
        const unsigned dim = static_cast<unsigned>(std::rand() % 5);
        n.init(dim, static_cast<unsigned>(std::rand() % 6), std::rand() % 2 == 0);
        for (unsigned i = 0; i < n.nGauss(); ++i) {
            Gaussian& g = n.gauss(i);
            // About one kernel in three is switched to the other width form, which mixes the forms
            // within a network. It has to happen before the values are filled in, because init
            // sets up new arrays.
            if (std::rand() % 3 == 0)
                g.init(dim, !g.singleSigma);
            for (unsigned k = 0; k < dim; ++k)
                g.center[k] = random_real();
            for (unsigned k = 0; k < (g.singleSigma ? 1 : dim); ++k)
                g.sigma[k] = random_real();
            n.setWeight(i, random_real());
        }
        n.priv->cycle = static_cast<unsigned>(std::rand());
        // On a failure the trace shows the text of the network concerned.
        SCOPED_TRACE(written(n));
        expect_same_network(read_back(written(n)), n);
    }
}

TEST(GaussNetFile, SpecialValues)
{
    GaussNet n;
    n.init(1, 2, true);
    n.gauss(0).center[0] = std::numeric_limits<double>::infinity();
    n.gauss(0).sigma[0] = std::numeric_limits<double>::denorm_min();
    n.gauss(1).center[0] = -std::numeric_limits<double>::max();
    n.gauss(1).sigma[0] = std::nan("");
    n.setWeight(1, -std::numeric_limits<double>::infinity());

    const std::string text = written(n);
    EXPECT_NE(text.find("center inf\nsigma 5e-324\n"), std::string::npos) << text;
    EXPECT_NE(text.find("sigma nan\nweight -inf\n"), std::string::npos) << text;
    const GaussNet back = read_back(text);
    EXPECT_TRUE(std::isnan(back.gauss(1).sigma[0]));
    EXPECT_EQ(written(back), text);
}

// Evaluation and learning read dim coordinates and the widths of every
// kernel: a text whose kernel has another dimension than the network's, or
// no arrays at all, is refused, and a network holding one is not written.
TEST(GaussNetFile, KernelsThatDoNotFitTheNetworkAreRefused)
{
    const std::string head =
        "GaussNet 1\ndim 2\ninit randInitAll\nlearn learnMulSig\ncycle 0\nkernels 2\n"
        "kernel 2 single\ncenter 0 0\nsigma 1\nweight 1\n";
    for (const char* kernel : {"kernel 1 single\ncenter 0\nsigma 1\n",
                               "kernel 3 each\ncenter 0 0 0\nsigma 1 1 1\n",
                               "kernel 0 single\ncenter\nsigma 1\n",
                               "kernel none single\n", "kernel none each\n"}) {
        SCOPED_TRACE(kernel);
        GaussNet n = small_network();
        std::istringstream in(head + kernel + "weight 1\n");
        in >> n;
        EXPECT_TRUE(in.fail());
        EXPECT_EQ(written(n), small_text);
    }

    GaussNet two = small_network();
    two.gauss(1).init(3, false);
    GaussNet none = small_network();
    none.gauss(1) = Gaussian();
    for (const GaussNet* n : {&two, &none}) {
        std::ostringstream os;
        os << *n;
        EXPECT_TRUE(os.fail());
        EXPECT_EQ(os.str(), "");
    }
}

// Each method of the table, put in the slot, is written as its name and
// read back into a network whose slot held another method.
template <class Method, std::size_t count>
void expect_slot_names(Method GaussNet::*slot, const char* keyword,
                       const std::pair<Method, const char*> (&names)[count], Method other)
{
    for (const auto& [method, name] : names) {
        SCOPED_TRACE(name);
        GaussNet n;
        n.*slot = method;
        const std::string text = written(n);
        // The line breaks on both sides make this match a whole line, so a name that is only the
        // beginning of a longer one is not accepted.
        EXPECT_NE(text.find("\n" + std::string(keyword) + " " + name + "\n"), std::string::npos)
            << text;
        GaussNet back;
        back.*slot = other;
        std::istringstream(text) >> back;
        EXPECT_TRUE(back.*slot == method);
    }
}

TEST(GaussNetFile, MethodSlotsByName)
{
    using Init = GaussNet::InitMethod;
    using Learn = GaussNet::LearnMethod;
    const std::pair<Init, const char*> inits[] = {
        {&GaussNet::randInitAll, "randInitAll"},
        {&GaussNet::randInitWeights, "randInitWeights"},
        {&GaussNet::randInitCenters, "randInitCenters"},
        {&GaussNet::randInitSigma, "randInitSigma"},
        {&GaussNet::randInitWtSig, "randInitWtSig"},
        {nullptr, "none"},
    };
    const std::pair<Learn, const char*> learns[] = {
        {&GaussNet::learnWeights, "learnWeights"}, {&GaussNet::learnCenters, "learnCenters"},
        {&GaussNet::learnSigma, "learnSigma"},     {&GaussNet::learnWtSig, "learnWtSig"},
        {&GaussNet::learnAll, "learnAll"},         {&GaussNet::learnMulSig, "learnMulSig"},
        {&GaussNet::learnCycle, "learnCycle"},     {nullptr, "none"},
    };
    // Method is deduced from the slot, the table and the last argument, and all three must agree.
    expect_slot_names(&GaussNet::initMethod, "init", inits, Init(&GaussNet::randInitWtSig));
    expect_slot_names(&GaussNet::learnMethod, "learn", learns, Learn(&GaussNet::learnWtSig));
}

// A slot holding an operation of a caller's own is written "other"; reading
// "other" keeps the slot the network holds.
struct Shifted : GaussNet {
    void initNothing(double, double, double, double) {}
};

TEST(GaussNetFile, OtherSlotKeepsTheReadersOwn)
{
    GaussNet n;
    // A pointer to a subclass method may be stored in the slot after a cast, but calling it on a
    // plain GaussNet would be undefined. This test only writes and compares the slot.
    n.initMethod = static_cast<GaussNet::InitMethod>(&Shifted::initNothing);
    const std::string text = written(n);
    EXPECT_NE(text.find("\ninit other\n"), std::string::npos) << text;

    GaussNet back;
    // Not the default randInitAll, so a reader that reset the slot on "other" would be caught.
    back.initMethod = &GaussNet::randInitSigma;
    std::istringstream(text) >> back;
    EXPECT_TRUE(back.initMethod == &GaussNet::randInitSigma);
}

// A network saved in the middle of learning and read back learns on exactly
// as the original does, the schedule of learnCycle included.
TEST(GaussNetFile, ReadBackNetworkLearnsOnIdentically)
{
    // This setting is shared by all networks, so it is put back to 1000 at the end. The checks in
    // between are EXPECTs, which do not leave the test early.
    GaussNet::CyclePeriod = 7;
    GaussNet a = small_network();
    a.priv->cycle = 0;
    std::vector<double> x(2);
    for (int k = 0; k < 30; ++k) {
        x = {std::sin(k), std::cos(3 * k)};
        a.learnCycle(x, std::sin(2.0 * k), 0.1, 0.05, 0.02);
    }
    // Thirty steps are four periods of 7 and two steps more, so the network is saved partway
    // through a period and the counter has to survive for both to stay in step.
    GaussNet b = read_back(written(a));
    for (int k = 30; k < 60; ++k) {
        x = {std::sin(k), std::cos(3 * k)};
        const double t = std::sin(2.0 * k);
        EXPECT_TRUE(same_bits(a.learnCycle(x, t, 0.1, 0.05, 0.02),
                              b.learnCycle(x, t, 0.1, 0.05, 0.02)));
    }
    GaussNet::CyclePeriod = 1000;
    expect_same_network(a, b);
}

// Each case changes one thing in the documented text; the read fails and the
// network it was read into stays as it was.
TEST(GaussNetFile, MalformedTextIsRefusedAndTheNetworkKept)
{
    struct Case {
        const char* what;
        const char* from;  // null: the whole text
        // A string and not a pointer, because the last case builds its replacement with 200 added
        // zeros.
        std::string to;
    };
    const Case cases[] = {
        {"empty", nullptr, ""},
        {"other magic", "GaussNet 1", "GaussNets 1"},
        {"other version", "GaussNet 1", "GaussNet 2"},
        {"negative dim", "dim 2", "dim -2"},
        {"dim beyond unsigned", "dim 2", "dim 4294967296"},
        {"unknown slot", "init randInitAll", "init randInit"},
        {"missing cycle", "cycle 2999\n", ""},
        {"more kernels than written", "kernels 2", "kernels 3"},
        {"kernel count beyond the text", "kernels 2", "kernels 4000000000"},
        {"kernel dim beyond the text", "kernel 2 each", "kernel 4000000000 each"},
        {"unknown width form", "kernel 2 each", "kernel 2 both"},
        {"short centre", "center 0.5 -1\n", "center 0.5\n"},
        {"short widths", "sigma 2.5 0.3333333333333333", "sigma 2.5"},
        {"not a number", "center 0.5 -1", "center 0.5 -1x"},
        {"comma decimal", "weight 1.5", "weight 1,5"},
        {"missing weight", "weight 1.5\n", ""},
        {"cut in a kernel", "weight -0\n", ""},
        {"word far too long", "weight 1.5", "weight 1.5" + std::string(200, '0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = small_text;
        if (c.from == nullptr) {
            text = c.to;
        } else {
            // Only the first match is replaced, so "weight 1.5" changes kernel 0 and "kernel 2
            // each" changes kernel 1.
            const std::size_t at = text.find(c.from);
            // If small_text is edited so that a piece no longer occurs, the test stops here
            // instead of reading text that was never changed.
            ASSERT_NE(at, std::string::npos);
            text.replace(at, std::strlen(c.from), c.to);
        }
        // The network has contents of its own, unlike those in the text. Some cases fail only
        // after much has been read well, as when the last weight is cut off, so a reader that
        // filled the network as it went would show here.
        GaussNet n;
        n.init(1, 1, true);
        n.gauss(0).center[0] = 4;
        n.gauss(0).sigma[0] = 5;
        const std::string before = written(n);
        std::istringstream in(text);
        in >> n;
        EXPECT_TRUE(in.fail());
        EXPECT_EQ(written(n), before);
    }
}

// A stream that cannot tell how much it holds: the reader cannot check a
// count against the bytes left, and must still allocate only what it reads.
TEST(GaussNetFile, HugeCountsOnAStreamThatCannotSeekAllocateNothing)
{
    for (const char* text :
         {"GaussNet 1\ndim 1\ninit none\nlearn none\ncycle 0\nkernels 4294967295\n",
          "GaussNet 1\ndim 1\ninit none\nlearn none\ncycle 0\nkernels 1\n"
          "kernel 4294967295 each\ncenter 1 2 3\n"}) {
        forward_only buffer(text);
        std::istream in(&buffer);
        GaussNet n;
        in >> n;
        EXPECT_TRUE(in.fail());
        EXPECT_EQ(n.nGauss(), 0u);
    }
}

// GoogleTest wants one fixture class per suite, so the tests that need a folder have a suite name
// apart from GaussNetFile.
class GaussNetFileByName : public TempFolderTest {};

TEST_F(GaussNetFileByName, SaveAndLoad)
{
    const std::string file = path("net.gauss");
    ASSERT_TRUE(small_network().save(file.c_str()));
    // The file is read in binary mode, so line ends are compared exactly as they were saved.
    EXPECT_EQ(read_file(file), small_text);
    GaussNet back;
    cerr_capture cerr;
    ASSERT_TRUE(back.load(file.c_str()));
    expect_same_network(back, small_network());
    EXPECT_EQ(cerr.str(), "");
}

TEST_F(GaussNetFileByName, RefusalsNameTheFileAndKeepTheNetwork)
{
    const std::string missing = path("missing.gauss");
    const std::string bad = path("bad.gauss");
    const std::string no_folder = path("no/such/folder.gauss");
    // The temporary stream closes at the end of this statement, so the file is complete before
    // load opens it.
    std::ofstream(bad) << "GaussNet 1\ndim x\n";

    GaussNet n = small_network();
    cerr_capture cerr;
    EXPECT_FALSE(n.load(missing.c_str()));
    EXPECT_FALSE(n.load(bad.c_str()));
    EXPECT_FALSE(n.save(no_folder.c_str()));
    // The messages come in the order of the three calls. A file that cannot be opened is reported
    // with the system's reason, while one that opens but does not parse is only called bad.
    EXPECT_EQ(cerr.str(), "GaussNet::load : ouverture de " + missing +
                              " impossible : No such file or directory.\n"
                              "GaussNet::load : mauvais fichier " + bad + ".\n"
                              "GaussNet::save : ouverture de " + no_folder +
                              " impossible : No such file or directory.\n");
    EXPECT_EQ(written(n), small_text);
}

TEST_F(GaussNetFileByName, ANetworkWithAKernelThatDoesNotFitIsNotSaved)
{
    const std::string file = path("net.gauss");
    std::ofstream(file) << "before";
    GaussNet n = small_network();
    n.gauss(1).init(1, true);
    cerr_capture cerr;
    EXPECT_FALSE(n.save(file.c_str()));
    EXPECT_EQ(cerr.str(), "GaussNet::save : le noyau 1 n'a pas les 2 coordonnees du reseau : "
                          "ecriture de " + file + " impossible.\n");
    EXPECT_EQ(read_file(file), "before");
}

}  // namespace
