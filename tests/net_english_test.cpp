// The net family's texts in English: reader refusals with their line,
// warnings, dumps, refusals of edits, saves and training runs, and the fatal
// text, as a caller who chose english reads them. (The French bytes are
// pinned by the tests of each feature.)
#include <ruzoduvuz/messages.h>
#include <ruzoduvuz/net.h>
#include <ruzoduvuz/pat.h>
#include <ruzoduvuz/unit.h>

#include "capture.h"
#include "crlf.h"
#include "death_output.h"
#include "files.h"
#include "in_english.h"
#include "net_fixtures.h"
#include "throw_fatal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>

namespace {

using network = net<double, double>;

std::string fixture(const char* name)
{
    return std::string(RUZODUVUZ_FIXTURES) + "/" + name;
}

// The fixture with its first `from` replaced by `to`.
std::string edited(const char* name, const std::string& from, const std::string& to)
{
    std::string text = read_file(fixture(name));
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// What load() writes for text (and whether it refused it).
std::string load_messages(const std::string& text, int expected_status)
{
    std::istringstream is(text);
    network r;
    cout_capture out;
    EXPECT_EQ(r.load(is), expected_status);
    return out.str();
}

TEST(NetEnglish, ReaderRefusalsNameTheirLineInEnglishWhateverTheLineEnds)
{
    const in_english english;
    struct {
        const char* fixture;
        const char* from;
        const char* to;
        const char* message;
    } const cases[] = {
        {"snns_v21_functions.net", "| h  |  2, 1, 0", "| d  |  2, 1, 0",
         "Line 38: unit 3 is dual (\"d\"), both input and output: cannot be represented.\n"},
        {"snns_v21_functions.net", "| h  |  2, 1, 0", "| sx |  2, 1, 0",
         "Line 38: unknown state \"sx\" of unit 3 (i, h, o, s, si, sh or so expected).\n"},
        {"snns_v21_functions.net", "|  0.50000 | h", "|  half    | h",
         "Line 38: bias of unit 3 expected.\n"},
        {"snns_v21_functions.net", "     4 |      |", "     4 | excite |",
         "Line 49: connections to site \"excite\" of unit 4: sites cannot be represented.\n"},
        {"snns_lvq_no_connections.net", "network name : ", "name : ",
         "Line 24: end of file without \"network name : \".\n"},
        {"snns_lvq_no_connections.net", "no. of units : 3", "no. of units : x",
         "Line 6: number expected after \"no. of units :\".\n"},
        {"pmc_2_3_1.net", "     6 |      |", "     9 |      |",
         "Line 44: target unit 9 outside 1..6.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const std::string text = edited(c.fixture, c.from, c.to);
        EXPECT_EQ(load_messages(text, 1), c.message);
        EXPECT_EQ(load_messages(with_crlf(text), 1), c.message);
    }
}

TEST(NetEnglish, LoadWarningsBeginWithWarning)
{
    const in_english english;
    const std::string lvq = fixture("snns_lvq_no_connections.net");
    {
        network r;
        cout_capture out;
        ASSERT_EQ(r.load(lvq.c_str()), 0);
        EXPECT_EQ(out.str(), "Loading network " + lvq +
                                 "\nWarning: unknown learning function Dynamic_LVQ, kept for "
                                 "saving; training will refuse it.\n");
    }
    EXPECT_EQ(load_messages(read_file(fixture("snns_untrained_units.net")), 0),
              "Warning: special units read as ordinary units (their incoming links are "
              "trained), file units: 1-4.\n");
    EXPECT_EQ(load_messages(edited("pmc_2_3_1.net", "no. of connections : 9",
                                   "no. of connections : 10"),
                            0),
              "Warning: 9 connections read for 10 announced.\n");
    std::string functions =
        edited("snns_tanh_identity.net", "Act_IdentityPlusBias", "Act_Product         ");
    functions.replace(functions.find("Act_TanH"), 8, "Act_LogisticTbl");
    EXPECT_EQ(load_messages(functions, 0),
              "Warning: Act_LogisticTbl computed as Act_Logistic, file units: 3-4.\n"
              "Warning: Act_Product kept but not computed, file units: 7.\n");

    network missing;
    cout_capture out;
    EXPECT_EQ(missing.load("/nonexistent/n.net"), 1);
    EXPECT_EQ(out.str(), "Loading network /nonexistent/n.net\nFile /nonexistent/n.net not found.\n");
}

TEST(NetEnglish, DumpsOfTheNetworkItsUnitsAndLinks)
{
    const in_english english;
    int ta[] = {1};
    int count[] = {1};
    int from0[] = {0};
    int* org[] = {from0};
    network n("mini", 2, 1, 1, 1, 1, 1, ta, count, org);
    n.l()[0].le()[0].set_w(0.5);
    n.u()[1].set("out", 2, 1, 0, 0, -0.25, 0.75);
    cout_capture out;
    n.aff();
    EXPECT_EQ(out.str(),
              "\nNETWORK: mini\n\n"
              "Units:          2\n"
              "Connections:    1\n"
              "Targets:        1\n"
              "Inputs:         1\n"
              "Outputs:        1\n"
              "First output:   1\n\n"
              "UNITS:\n\n"
              "Unit 0:\n"
              "Unit :\nType:   INPUT\nBias:   0\nOutput: 0\nCoord:  0, 0, 0\n\n"
              "Unit 1:\n"
              "Unit out:\nType:   OUTPUT\nBias:   -0.25\nOutput: 0.75\nCoord:  1, 0, 0\n\n"
              "\nLINKS:\n\n"
              "Link list 0:\n"
              "Links to unit 1: 1 links.\n"
              "Origin: 0; Weight: 0.5\n");
}

TEST(NetEnglish, RefusedEditsSavesAndExports)
{
    const in_english english;
    struct {
        const char* message;
        std::function<int(network&)> call;
    } const cases[] = {
        {"No unit 9 in the network.\n", [](network& n) { return n.add_link(9, 1); }},
        {"The links to 2 exist already.\n", [](network& n) { return n.add_link(2, 2); }},
        {"No links to 0.\n", [](network& n) { return n.del_link(0); }},
        {"Renum: bad unit numbers: 7 to 1.\n", [](network& n) { return n.renum(7, 1); }},
        {"No link between 4 and 2.\n", [](network& n) { return n.l()[0].del(4); }},
        {"Invalid C function name: 1x.\n",
         [](network& n) {
             std::ostringstream c;
             return n.write_c(c, "1x");
         }},
        {"Non-finite weight of link 3 -> 5: cannot write.\n",
         [](network& n) {
             n.l()[3].le()[1].set_w(std::nan(""));
             std::ostringstream saved;
             return n.save(saved);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        network n = pmc_2_3_1<network>("n");
        cout_capture out;
        EXPECT_EQ(c.call(n), 1);
        EXPECT_EQ(out.str(), c.message);
    }
    network n = pmc_2_3_1<network>("n");
    cout_capture out;
    n.l()[0].add(1, 0.5);
    EXPECT_EQ(out.str(), "There was already a link between 1 and 2.\n");
}

TEST(NetEnglish, TrainingRefusalsAndProgress)
{
    const in_english english;
    const double in[2] = {1, 1}, target[1] = {1};
    pat<double> p("p", 0, 2, 1);
    p.add(in, target);
    pat<double> wider("w", 0, 3, 1);
    {
        network n = pmc_2_3_1<network>("n");
        cout_capture out;
        EXPECT_EQ(n.backprop(wider, 1, 0.5, 0, nullptr), 1);
        EXPECT_EQ(n.train(wider, 1, 0, nullptr, {}), 1);
        EXPECT_EQ(out.str(), "The pattern base does not fit the network.\n"
                             "The pattern base does not fit the network.\n");
    }
    {
        network n = pmc_2_3_1<network>("n");
        n.u()[2].set_act_func("Act_StepFunc");
        cout_capture out;
        EXPECT_EQ(n.backprop(p, 1, 0.5, 0, nullptr), 1);
        EXPECT_EQ(out.str(), "Function Act_StepFunc has no derivative: cannot train, units: 2.\n");
    }
    {
        network n = pmc_2_3_1<network>("n");
        cout_capture out;
        EXPECT_EQ(n.backprop(p, 1, 0.5, 1, nullptr), 0);
        EXPECT_EQ(out.str().rfind("Training network n...\nTraining cycle ", 0), 0u) << out.str();
    }
}

TEST(NetEnglish, UnknownUnitTypeIsFatalInEnglish)
{
    const in_english english;
    throw_fatal_errors throwing;
    EXPECT_EQ(fatal_message([] { unit<double> v("a", 7); }), "Unknown unit type.");
}

TEST(NetEnglishDeathTest, UnknownUnitTypeEndsTheProcessInEnglish)
{
    const in_english english;
    EXPECT_EXIT(on_stderr([] { network n; n.add_neur("x", 3, 0, 0, 0, 0, 0); }),
                testing::ExitedWithCode(255), exactly("Unknown unit type.\n"));
}

}  // namespace
