// Chosen message streams: every family of output lands there, byte for byte
// what the standard streams get by default, and nothing reaches the real
// standard output or standard error.
#include <ruzoduvuz/gaussnet.h>
#include <ruzoduvuz/kohonen.h>
#include <ruzoduvuz/lelm.h>
#include <ruzoduvuz/link.h>
#include <ruzoduvuz/messages.h>
#include <ruzoduvuz/mlp.h>
#include <ruzoduvuz/net.h>
#include <ruzoduvuz/pat.h>
#include <ruzoduvuz/unit.h>

#include "capture.h"
#include "death_output.h"
#include "files.h"
#include "fixed_seed.h"
#include "in_english.h"
#include "kohonen_fixtures.h"
#include "net_fixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

using Net = net<double, double>;
using Perceptron = mlp<double, double>;

// A base of one pattern, inputs 0.5 and -1, output 1.
pat<double> one_pattern()
{
    pat<double> p("p", 0, 2, 1);
    double in[] = {0.5, -1};
    double out[] = {1};
    p.add(in, out);
    return p;
}

Kohonen two_vector_map()
{
    Kohonen map(2, 2);
    map.AddVectCode(code_vector({0, 1}, {0.5, 1e-07}));
    map.AddVectCode(code_vector({1, 1}, {-2.25, 3}, 4));
    return map;
}

// While alive, file descriptors 1 and 2 write into a temporary file; text()
// gives what reached them.
class descriptor_capture {
public:
    // The real descriptors are duplicated before anything is redirected, so restore() can put them
    // back. Flushing first sends text still buffered by C stdio to its real destination instead of
    // into the file. Both descriptors then share the file's single write position, so their output
    // follows on in order.
    descriptor_capture() : file_(std::tmpfile()), out_(dup(1)), err_(dup(2))
    {
        std::fflush(nullptr);
        dup2(fileno(file_), 1);
        dup2(fileno(file_), 2);
    }
    // Descriptors 1 and 2 must point at the real streams again before the file is closed. After a
    // call to text() the restore here does nothing.
    ~descriptor_capture()
    {
        restore();
        std::fclose(file_);
    }
    descriptor_capture(const descriptor_capture&) = delete;
    descriptor_capture& operator=(const descriptor_capture&) = delete;

    // Reading ends the capture: what is written afterwards goes to the real streams. A second call
    // gives the same text again, since the file is rewound each time.
    std::string text()
    {
        restore();
        std::rewind(file_);
        std::string all;
        // The character is held in an int so that EOF stays distinct from a byte of value 255.
        for (int c; (c = std::fgetc(file_)) != EOF;)
            all += static_cast<char>(c);
        return all;
    }

private:
    // Pending output is flushed while the descriptors still lead to the file; flushed later, it
    // would escape the capture and reach the terminal. Setting out_ to -1 marks the work as done,
    // so text() followed by the destructor closes the saved descriptors once.
    void restore()
    {
        if (out_ < 0)
            return;
        std::cout.flush();
        std::cerr.flush();
        std::fflush(nullptr);
        dup2(out_, 1);
        dup2(err_, 2);
        close(out_);
        close(err_);
        out_ = err_ = -1;
    }

    std::FILE* file_;
    int out_;
    int err_;
};

// One kind of output: a label for failure traces and a function that produces it. The function is
// run more than once and its texts are compared byte for byte, so it builds its objects afresh and
// must write the same thing each time.
struct Family {
    const char* what;
    std::function<void()> write;
};

const Family families[] = {
    {"unit aff", [] { unit<double>("u", 1, 1, 2, 3, 0.5, 0.25).aff(); }},
    {"lelm aff",
     [] {
         lelm<double> e;
         e.set(3, 0.75);
         e.aff();
     }},
    {"link aff",
     [] {
         Net n = pmc_2_3_1<Net>("n");
         n.l()[0].aff();
     }},
    {"net aff", [] { pmc_2_3_1<Net>("n").aff(); }},
    {"net refusal", [] { pmc_2_3_1<Net>("n").del_link(99); }},
    {"pattern base aff", [] { one_pattern().aff(); }},
    {"pattern base missing file",
     [] {
         pat<double> p("p", 0, 1, 1);
         p.load("/nonexistent/folder/base.pat");
     }},
    {"perceptron aff", [] { pmc_2_3_1<Perceptron>("m").aff(); }},
    {"perceptron refusal", [] { pmc_2_3_1<Perceptron>("m").add_neur("x", 9, 0, 0); }},
    {"perceptron reduction",
     [] {
         // Two layers are one too few for Reduction, which answers with a message on the error
         // stream.
         int sizes[] = {2, 1};
         Perceptron("m", 2, sizes).Reduction();
     }},
    {"network training progress",
     [] {
         // Training runs under a fixed seed source because the default run and the redirected run
         // have to give identical text.
         fixed_seed_source seed;
         Net n = pmc_2_3_1<Net>("n");
         n.backprop(one_pattern(), 25, 0.1, 1, nullptr);
     }},
    {"perceptron training progress",
     [] {
         fixed_seed_source seed;
         Perceptron m = pmc_2_3_1<Perceptron>("m");
         m.backprop(one_pattern(), 25, 0.1, 1, nullptr);
     }},
    {"af_out",
     [] {
         Net n = pmc_2_3_1<Net>("n");
         n.u()[5].set_o(0.123456789);
         n.af_out(0);
         n.af_out(1);
     }},
    {"PrintVC", [] { Kohonen::PrintVC(two_vector_map().VectCodes[1]); }},
    {"PrintMap", [] { two_vector_map().PrintMap(); }},
    {"PrintVect",
     [] {
         const Values x{1.5, -2};
         Kohonen::PrintVect(&x);
     }},
    {"map errors",
     [] {
         // The added vector has one value in each of its lists, where the map's own vectors have
         // two.
         Kohonen map = two_vector_map();
         VectCode wrong{{1}, {1}, 0};
         map.AddVectCode(&wrong);
         map.ChangeDims(0, 1);
         map.Load("/nonexistent/folder/map");
     }},
    {"Gaussian width",
     [] {
         GaussNet g;
         g.init(1, 1, true);
         g.gauss(0).center[0] = 0;
         g.gauss(0).sigma[0] = 0;
         g.learnWeights({1.0}, 0, 0.1, 0.1, 0.1);
     }},
};

// Each family is run twice: first with the defaults, caught at std::cout and std::cerr, then with
// chosen streams while the real descriptors are watched. Watching descriptors also catches text
// that bypasses the C++ streams, such as printf output.
TEST(MessageStreams, EveryFamilyLandsInTheChosenStreamsOnly)
{
    for (const Family& f : families) {
        SCOPED_TRACE(f.what);
        std::string default_out;
        std::string default_err;
        {
            cout_capture out;
            cerr_capture err;
            f.write();
            default_out = out.str();
            default_err = err.str();
        }
        // A family that wrote nothing would pass the comparisons below without proving anything.
        EXPECT_NE(default_out + default_err, "");

        std::ostringstream out;
        std::ostringstream err;
        descriptor_capture real;
        set_message_streams(&out, &err);
        f.write();
        set_message_streams(nullptr, nullptr);
        // This check comes first because text() also gives back the real descriptors; a failure
        // report printed before that would vanish into the temporary file.
        EXPECT_EQ(real.text(), "");
        EXPECT_EQ(out.str(), default_out);
        EXPECT_EQ(err.str(), default_err);
    }
}

// What a family writes on both chosen streams.
std::string written_by(const Family& f)
{
    std::ostringstream out;
    std::ostringstream err;
    set_message_streams(&out, &err);
    f.write();
    set_message_streams(nullptr, nullptr);
    return out.str() + err.str();
}

// The map dumps are field names and numbers ("Coord:", "Vect:"), the same in
// both languages.
bool language_neutral(const Family& f)
{
    const std::string what = f.what;
    return what == "PrintVC" || what == "PrintMap" || what == "PrintVect" || what == "af_out";
}

TEST(MessageLanguage, EveryFamilyWritesEnglishInAsciiAndTheFrenchByDefault)
{
    for (const Family& f : families) {
        SCOPED_TRACE(f.what);
        const std::string french = written_by(f);
        std::string english;
        {
            const in_english chosen;
            english = written_by(f);
        }
        EXPECT_EQ(written_by(f), french);
        for (unsigned char c : english)
            EXPECT_LT(c, 0x80) << english;
        if (language_neutral(f))
            EXPECT_EQ(english, french);
        else
            EXPECT_NE(english, french);
    }
}

TEST(MessageStreams, NullRestoresTheStandardStreams)
{
    std::ostringstream out;
    std::ostringstream err;
    set_message_streams(&out, &err);
    set_message_streams(nullptr, nullptr);
    // These captures start after the defaults are back, so text arriving in them shows that null
    // leads to std::cout and std::cerr again. Between them, the three calls below must reach both.
    cout_capture real_out;
    cerr_capture real_err;
    pmc_2_3_1<Net>("n").del_link(99);
    // The temporary map lives until the end of the whole statement, so the pointer into its first
    // vector is valid during the call.
    Kohonen::PrintVect(&two_vector_map().VectCodes[0]->Vect);
    two_vector_map().ChangeDims(0, 0);
    EXPECT_NE(real_out.str(), "");
    EXPECT_NE(real_err.str(), "");
    EXPECT_EQ(out.str() + err.str(), "");
}

TEST(MessageStreams, SilencedByStreamsWithoutBuffer)
{
    // A stream built on a null buffer starts in a failed state, so insertions into it write
    // nothing.
    std::ostream quiet(nullptr);
    descriptor_capture real;
    set_message_streams(&quiet, &quiet);
    for (const Family& f : families)
        f.write();
    set_message_streams(nullptr, nullptr);
    EXPECT_EQ(real.text(), "");
}

TEST(MessageStreams, FormattedOutputLeavesTheStreamsWidthAndFill)
{
    std::ostringstream out;
    // A visible fill character makes the padding show in the expected text: unit 5 in three
    // columns becomes "**5".
    out.fill('*');
    set_message_streams(&out, &out);
    Net n = pmc_2_3_1<Net>("n");
    n.af_out(1);
    {
        fixed_seed_source seed;
        // With three cycles the counter has one digit, so "0..." is four characters and four
        // backspaces go back over it before "1..." is written.
        n.backprop(one_pattern(), 3, 0.1, 1, nullptr);
    }
    // The library was given the address of out, so it is detached before out goes out of scope.
    set_message_streams(nullptr, nullptr);
    EXPECT_EQ(out.width(), 0);
    EXPECT_EQ(out.fill(), '*');
    EXPECT_EQ(out.precision(), 5);  // as af_out leaves it
    // The fill is the stream's: the unit number three wide, the output seven
    // wide, the counter of 3 cycles one wide.
    EXPECT_EQ(out.str(), "**5 : ******0 (Unite 5)\n\n\n"
                         "Apprentissage du reseau n...\nApprentissage cycle "
                         "0...\b\b\b\b1...\b\b\b\b2...\b\b\b\b\n");
}

// Fatal messages under the default action go to the chosen stream too: here
// the chosen standard-output stream writes into standard error, where the
// death test reads, and the real standard output is silenced.
void unknown_type_through_chosen_stream()
{
    static std::ostream via_err(std::cerr.rdbuf());
    // With no buffer, std::cout drops what it is given. A message sent there by mistake would be
    // missing from standard error and the exact match would fail.
    std::cout.rdbuf(nullptr);
    set_message_streams(&via_err, nullptr);
    unit<double> v;
    v.set_t(5);
}

void map_fatal_through_chosen_stream()
{
    static std::ostream via_out(std::cerr.rdbuf());
    static std::ostringstream swallowed;
    // via_out has already taken the real error buffer at this point. Redirecting std::cerr first
    // would send the expected message into swallowed as well.
    std::cerr.rdbuf(swallowed.rdbuf());
    set_message_streams(nullptr, &via_out);
    Kohonen(0, 1);
}

// Both functions rewire the standard streams and end the process, which is harmless here because
// EXPECT_EXIT runs them in a child process. The exit codes differ: 255 for the unknown unit type,
// 1 for the map.
TEST(MessageStreamsDeathTest, FatalMessagesGoToTheChosenStreams)
{
    EXPECT_EXIT(unknown_type_through_chosen_stream(), testing::ExitedWithCode(255),
                exactly("Type de neurone inconnu.\n"));
    EXPECT_EXIT(map_fatal_through_chosen_stream(), testing::ExitedWithCode(1),
                exactly("Kohonen::Kohonen : mauvais ndim\n"));
}

// A fatal condition flushes the chosen stream before the process ends: here
// a file stream that buffers and is never destroyed, so that nothing else
// would flush it at the exit.
std::ofstream* unflushed_file(const std::string& file)
{
    static std::ofstream* kept = nullptr;  // reachable to the end
    kept = new std::ofstream(file, std::ios::binary);
    return kept;
}

TEST(MessageStreamsDeathTest, FatalConditionFlushesTheChosenStream)
{
    const std::string out = temp_path("out.txt");
    const std::string err = temp_path("err.txt");
    std::remove(out.c_str());
    std::remove(err.c_str());
    EXPECT_EXIT(
        {
            set_message_streams(unflushed_file(out), nullptr);
            unit<double> v;
            v.set_t(5);
        },
        testing::ExitedWithCode(255), "");
    EXPECT_EQ(read_file(out), "Type de neurone inconnu.\n");
    EXPECT_EXIT(
        {
            set_message_streams(nullptr, unflushed_file(err));
            Kohonen(0, 1);
        },
        testing::ExitedWithCode(1), "");
    EXPECT_EQ(read_file(err), "Kohonen::Kohonen : mauvais ndim\n");
}

}  // namespace
