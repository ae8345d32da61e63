// SNNS result files: written from a base and a network's outputs as the
// simulator writes them, and read back as a base.
#include <ruzoduvuz/pat.h>

#include "crlf.h"
#include "files.h"
#include "message_capture.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

class ResultFileTest : public TempFolderTest {
protected:
    // Two patterns of 2 inputs and 1 target; outputs of width 1.
    pat<double> small_base()
    {
        pat<double> p("small", 2, 2, 1);
        const double values[2][3] = {{0, 1, 1}, {0.25, -1.5, 0}};
        for (int i = 0; i < 2; ++i) {
            p.vi()[i][0] = values[i][0];
            p.vi()[i][1] = values[i][1];
            p.vo()[i][0] = values[i][2];
        }
        return p;
    }

    void write(const std::string& name, const std::string& text)
    {
        std::ofstream(path(name), std::ios::binary) << text;
    }
};

// The generated-at line holds the time of writing; everything else is fixed.
std::string without_time(const std::string& text)
{
    return std::regex_replace(text, std::regex("generated at [A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\\d "
                                               "\\d\\d:\\d\\d:\\d\\d \\d{4}\n"),
                              "generated at TIME\n");
}

TEST_F(ResultFileTest, WritesTheSimulatorsLayout)
{
    message_capture quiet;
    const pat<double> p = small_base();
    const double outputs[] = {0.9876543, 1.0 / 3};
    ASSERT_EQ(p.save_results(path("all.res").c_str(), outputs, 1, true, true), 0);
    EXPECT_EQ(without_time(read_file(path("all.res"))),
              "SNNS result file V1.4-3D\n"
              "generated at TIME\n"
              "\n"
              "No. of patterns     : 2\n"
              "No. of input units  : 2\n"
              "No. of output units : 1\n"
              "startpattern        : 1\n"
              "endpattern          : 2\n"
              "input patterns included\n"
              "teaching output included\n"
              "\n"
              "#1.1\n0.00000 1.00000\n1.00000\n0.98765\n"
              "#2.1\n0.25000 -1.50000\n0.00000\n0.33333\n");
    ASSERT_EQ(p.save_results(path("exact.res").c_str(), outputs, 1, false, false, true), 0);
    EXPECT_EQ(without_time(read_file(path("exact.res"))),
              "SNNS result file V1.4-3D\ngenerated at TIME\n\n"
              "No. of patterns     : 2\nNo. of input units  : 2\nNo. of output units : 1\n"
              "startpattern        : 1\nendpattern          : 2\n\n"
              "#1.1\n0.9876543\n#2.1\n0.3333333333333333\n");
    EXPECT_EQ(quiet.out(), "");
}

TEST_F(ResultFileTest, TenValuesALine)
{
    const pat<double> p("wide", 1, 0, 0);
    std::vector<double> outputs(23);
    for (int j = 0; j < 23; ++j)
        outputs[j] = j;
    ASSERT_EQ(p.save_results(path("wide.res").c_str(), outputs.data(), 23, true, false, true), 0);
    const std::string text = read_file(path("wide.res"));
    EXPECT_NE(text.find("input patterns included\n\n#1.1\n0 1 2 3 4 5 6 7 8 9\n"
                        "10 11 12 13 14 15 16 17 18 19\n20 21 22\n"),
              std::string::npos)
        << text;
}

TEST_F(ResultFileTest, ReadsBackOutputsTargetsAndInputs)
{
    message_capture quiet;
    const pat<double> p = small_base();
    const double outputs[] = {0.9876543, 1.0 / 3};
    ASSERT_EQ(p.save_results(path("r.res").c_str(), outputs, 1, true, true, true), 0);
    const std::string text = read_file(path("r.res"));
    for (const std::string& form : {text, with_crlf(text)}) {
        write("read.res", form);
        pat<double> back("", 0, 0, 0);
        ASSERT_EQ(back.load_results(path("read.res").c_str()), 0);
        ASSERT_EQ(back.np(), 2);
        ASSERT_EQ(back.ni(), 2);
        ASSERT_EQ(back.no(), 1);
        EXPECT_EQ(back.vi()[1][1], -1.5);
        EXPECT_EQ(back.vo()[0][0], 0.9876543);
        EXPECT_EQ(back.vo()[1][0], 1.0 / 3);
        ASSERT_EQ(back.load_results(path("read.res").c_str(), true), 0);
        EXPECT_EQ(back.vo()[0][0], 1);
        EXPECT_EQ(back.vo()[1][0], 0);
    }
    // Without inputs in the file the base has none; five decimals read as written.
    ASSERT_EQ(p.save_results(path("o.res").c_str(), outputs, 1, false, false), 0);
    pat<double> outs("", 0, 0, 0);
    ASSERT_EQ(outs.load_results(path("o.res").c_str()), 0);
    EXPECT_EQ(outs.ni(), 0);
    EXPECT_EQ(outs.vo()[0][0], 0.98765);
    EXPECT_STREQ(outs.nm(), path("o.res").substr(0, 19).c_str());
}

// A file of the simulator: another range of patterns, values over lines.
TEST_F(ResultFileTest, ReadsTheSimulatorsFiles)
{
    write("sim.res", "SNNS result file V1.4-3D\ngenerated at Mon Apr 25 16:56:03 1994\n\n"
                     "No. of patterns     : 9\nNo. of input units  : 2\n"
                     "No. of output units : 3\nstartpattern        : 4\n"
                     "endpattern          : 5\nteaching output included\n\n"
                     "#4.1\n1 0\n0\n0.10000 0.20000\n0.30000\n#5.1\n0 0 1 0.4 0.5 0.6\n");
    message_capture quiet;
    pat<double> p("", 0, 0, 0);
    ASSERT_EQ(p.load_results(path("sim.res").c_str()), 0);
    ASSERT_EQ(p.np(), 2);
    EXPECT_EQ(p.ni(), 0);
    ASSERT_EQ(p.no(), 3);
    EXPECT_EQ(p.vo()[0][2], 0.3);
    EXPECT_EQ(p.vo()[1][0], 0.4);
}

TEST_F(ResultFileTest, RefusalsLeaveTheBase)
{
    const std::string header = "SNNS result file V1.4-3D\n\nNo. of patterns : 2\n"
                               "No. of input units : 1\nNo. of output units : 1\n"
                               "startpattern : 1\nendpattern : 2\n\n";
    struct refused {
        std::string text;
        std::string message;
    };
    const refused cases[] = {
        {"SNNS result file V1.4-3D\nNo. of input units : 1\n#1.1\n1\n",
         "Ligne 3 : pas de \"No. of output units :\" avant les resultats.\n"},
        {header + "#1.1\n0.5\n#2.1\n0.5 x\n",
         "Ligne 12 : valeur numerique attendue dans le resultat de l'exemple 2.\n"},
        {header + "#1.1\n0.5 0.6\n#2.1\n0.5\n",
         "Ligne 11 : 2 valeurs au lieu de 1 dans le resultat de l'exemple 1.\n"},
        {header + "#1.1\n0.5\n", "Ligne 10 : fin du fichier avant le resultat de l'exemple 2.\n"},
        {"SNNS result file V1.4-3D\nNo. of input units : 1\nNo. of output units : 100\n"
         "startpattern : 1\nendpattern : 2000000\n#1.1\n",
         "Ligne 6 : 2000000 resultats annonces, plus que le fichier n'en contient.\n"},
        {"No. of input units : -1\n", "Ligne 1 : nombre positif ou nul attendu apres "
                                      "\"No. of input units :\".\n"},
    };
    for (const refused& c : cases) {
        for (const std::string& form : {c.text, with_crlf(c.text)}) {
            write("bad.res", form);
            pat<double> p = small_base();
            message_capture messages;
            EXPECT_EQ(p.load_results(path("bad.res").c_str()), 1) << c.text;
            EXPECT_EQ(messages.out(), "Chargement des resultats " + path("bad.res") + " :\n" +
                                          c.message);
            EXPECT_EQ(p.np(), 2);
            EXPECT_EQ(p.vi()[1][1], -1.5);
        }
    }
    write("plain.res", header + "#1.1\n0.5\n#2.1\n0.5\n");
    pat<double> p("", 0, 0, 0);
    message_capture messages;
    EXPECT_EQ(p.load_results(path("plain.res").c_str(), true), 1);
    EXPECT_NE(messages.out().find("Ligne 9 : pas de sorties desirees dans le fichier.\n"),
              std::string::npos);
    EXPECT_EQ(p.load_results(path("none.res").c_str()), 1);
    EXPECT_NE(messages.out().find("Fichier " + path("none.res") + " introuvable.\n"),
              std::string::npos);
}

TEST_F(ResultFileTest, SaveRefusalsWriteNothing)
{
    message_capture messages;
    const pat<double> p = small_base();
    const double outputs[] = {1, 2, 3, 4};
    EXPECT_EQ(p.save_results(path("t.res").c_str(), outputs, 2, false, true), 1);
    EXPECT_EQ(p.save_results(path("t.res").c_str(), nullptr, 1, false, false), 1);
    EXPECT_EQ(p.save_results(path("t.res").c_str(), outputs, -1, false, false), 1);
    EXPECT_FALSE(std::filesystem::exists(path("t.res")));
    EXPECT_EQ(p.save_results((path("no/such/folder") + "/t.res").c_str(), outputs, 1, false,
                             false),
              1);
    EXPECT_NE(messages.out().find("No such file or directory"), std::string::npos);
}

}  // namespace
