// Pattern bases' messages in English: the readers' refusals with their line
// (pattern files and result files), the writers' messages, the editing
// refusals and the dump.
#include <ruzoduvuz/pat.h>

#include "files.h"
#include "in_english.h"
#include "message_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

namespace {

class PatEnglish : public TempFolderTest {
protected:
    std::string write(const std::string& name, const std::string& text)
    {
        const std::string file = path(name);
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
};

#define COUNTS(np, ni, no) \
    "No. of patterns : " #np "\nNo. of input units : " #ni "\nNo. of output units : " #no

TEST_F(PatEnglish, PatternFileRefusals)
{
    struct refused {
        const char* text;
        const char* message;
    };
    const refused cases[] = {
        {COUNTS(3, 2, 1) "\n0 1\n1\n1 1\n0\n",
         "Line 8: end of file before the input of pattern 3.\n"},
        {COUNTS(1, 2, 1) "\n0 1\nabc\n", "Line 5: number expected in the output of pattern 1.\n"},
        {COUNTS(2, 1, 1) "\nNo. of classes : 1\n1\n0\n# Class:\na\n2\n1\n# Class:\n",
         "Line 12: end of file before the class of pattern 2.\n"},
        {COUNTS(1, 1, 1) "\nNo. of classes : 1\n1\n0\n \n",
         "Line 7: class name expected for pattern 1.\n"},
        {"No. of patterns : 1\nNo. of inputs : 1\n",
         "Line 3: end of file without \"No. of input units :\".\n"},
        {COUNTS(many, 1, 1) "\n1\n1\n", "Line 1: number expected after \"No. of patterns :\".\n"},
        {COUNTS(1, -1, 1) "\n1\n",
         "Line 2: non-negative number expected after \"No. of input units :\".\n"},
        {COUNTS(1, 1, 1) "\nNo. of variable input dimensions : 1\n1\n1\n",
         "Line 4: vectors of variable size, which a pattern base cannot hold.\n"},
        {COUNTS(1000000, 1, 1) "\n1\n1\n",
         "Line 1: 1000000 patterns of 1 + 1 values announced, more than the file holds.\n"},
    };
    in_english english;
    for (const refused& c : cases) {
        const std::string file = write("bad.pat", c.text);
        pat<double> base("", 0, 0, 0);
        message_capture messages;
        EXPECT_EQ(base.load(file.c_str()), 1) << c.text;
        EXPECT_EQ(messages.out(), "Loading the pattern base " + file + ":\n" + c.message);
    }
    pat<double> base("", 0, 0, 0);
    message_capture messages;
    EXPECT_EQ(base.load(path("none.pat").c_str()), 1);
    EXPECT_EQ(messages.out(), "Loading the pattern base " + path("none.pat") + ":\nFile " +
                                  path("none.pat") + " not found.\n");
}

TEST_F(PatEnglish, ResultFileRefusals)
{
    const std::string header = "SNNS result file V1.4-3D\n\nNo. of patterns : 2\n"
                               "No. of input units : 1\nNo. of output units : 1\n"
                               "startpattern : 1\nendpattern : 2\n\n";
    struct refused {
        std::string text;
        bool teaching;
        std::string message;
    };
    const refused cases[] = {
        {"SNNS result file V1.4-3D\nNo. of input units : 1\n#1.1\n1\n", false,
         "Line 3: no \"No. of output units :\" before the results.\n"},
        {header + "#1.1\n0.5\n#2.1\n0.5 x\n", false,
         "Line 12: number expected in the result of pattern 2.\n"},
        {header + "#1.1\n0.5 0.6\n#2.1\n0.5\n", false,
         "Line 11: 2 values instead of 1 in the result of pattern 1.\n"},
        {header + "#1.1\n0.5\n", false, "Line 10: end of file before the result of pattern 2.\n"},
        {"No. of output units : 100\nNo. of input units : 1\nstartpattern : 1\n"
         "endpattern : 2000000\n#1.1\n",
         false, "Line 5: 2000000 results announced, more than the file holds.\n"},
        {header + "#1.1\n0.5\n#2.1\n0.5\n", true, "Line 9: no teaching outputs in the file.\n"},
    };
    in_english english;
    for (const refused& c : cases) {
        const std::string file = write("bad.res", c.text);
        pat<double> base("", 0, 0, 0);
        message_capture messages;
        EXPECT_EQ(base.load_results(file.c_str(), c.teaching), 1) << c.text;
        EXPECT_EQ(messages.out(), "Loading the results " + file + ":\n" + c.message);
    }
}

TEST_F(PatEnglish, WritersMessages)
{
    in_english english;
    pat<double> base("b", 2, 1, 1);
    message_capture messages;
    EXPECT_EQ(base.save(path("b.pat").c_str()), 0);
    EXPECT_EQ(messages.out(), "Writing the pattern base " + path("b.pat") + "...\n");

    messages.clear();
    EXPECT_EQ(base.save(path("no/b.pat").c_str()), 1);
    EXPECT_EQ(messages.out(), "Cannot write " + path("no/b.pat") + ".\n");

    messages.clear();
    const double out[] = {0.5};
    EXPECT_EQ(base.save_results(path("b.res").c_str(), out, 2, false, true, false), 1);
    EXPECT_EQ(messages.out(),
              "The outputs do not match the base: cannot write " + path("b.res") + ".\n");

    messages.clear();
    base.vo()[1][0] = std::nan("");
    EXPECT_EQ(base.save(path("b.pat").c_str()), 1);
    EXPECT_EQ(messages.out(), "Value not finite in pattern 1: cannot write " + path("b.pat") + ".\n");
}

TEST(PatEnglishBase, EditingRefusalsAndTheDump)
{
    in_english english;
    pat<double> base("demo", 2, 2, 1);
    base.vi()[0][0] = 0.5;
    base.vo()[1][0] = 0.25;
    message_capture messages;
    base.set_class_name(2, "a");
    base.set_class_name(0, " a");
    EXPECT_EQ(messages.out(), "No pattern 2.\nInvalid class name for pattern 0.\n");

    messages.clear();
    base.aff();
    EXPECT_EQ(messages.out(),
              "PATTERN BASE: demo\n\n"
              "Patterns: 2\n"
              "Inputs:   2\n"
              "Outputs:  1\n"
              "Pattern 0:\n"
              "Inputs: 0.5 , 0 , \n"
              "Outputs: 0 , \n"
              "Pattern 1:\n"
              "Inputs: 0 , 0 , \n"
              "Outputs: 0.25 , \n"
              "\n\n");
}

}  // namespace
