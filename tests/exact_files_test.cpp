// The exact form of network and pattern files: every real as the shortest
// text that reads back to the same value, lines otherwise as in the default
// form, so that what is loaded back computes the same bits.
#include <ruzoduvuz/mlp.h>
#include <ruzoduvuz/net.h>
#include <ruzoduvuz/pat.h>

#include "capture.h"
#include "eval_fixtures.h"
#include "files.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using network = net<double, double>;

// The status is checked with EXPECT, since ASSERT cannot be used in a function that returns a
// value; a failed save is recorded and the text written so far is still returned.
std::string saved(const network& r, bool exact)
{
    std::ostringstream os;
    EXPECT_EQ(r.save(os, exact), 0);
    return os.str();
}

TEST(ExactNetFile, UnitAndLinkLinesKeepTheirLayout)
{
    // The reals are chosen to stress the columns: 2.0 / 3 needs 16 digits and is wider than its
    // column, the others are short but two need an exponent.
    network r;
    r.add_neur("in", 0, 1, 1, 0, 0.1, 2.0 / 3);
    r.add_neur("out", 2, 2, 1, 0, -1e-300, 1e20);
    r.add_link(1, 1);
    r.add_le(1, 0, 0.25);
    const std::string text = saved(r, true);
    // The last argument of add_neur is printed before the one preceding it. Short values are
    // padded on the left to 8 characters, as 0.1 is here; a longer one widens its line instead of
    // being cut.
    EXPECT_NE(text.find("\n  1 |          |       in | 0.6666666666666666 |      0.1 | i  |  1, 1, 0 |||\n"),
              std::string::npos);
    EXPECT_NE(text.find("\n  2 |          |      out |    1e+20 |  -1e-300 | o  |  2, 1, 0 |||\n"),
              std::string::npos);
    // Units count from 0 in the calls and from 1 in the file, so add_le(1, 0, 0.25) appears as
    // unit 2 with source 1.
    EXPECT_NE(text.find("\n     2 |      |   1:    0.25\n"), std::string::npos);
}

TEST(ExactNetFile, DefaultFormIsTheFormWithoutTheFlag)
{
    network n = generic_network();
    // Random values make the last check meaningful: numbers as short as 0.25 could read the same
    // in both forms.
    random_values(n, 3);
    std::ostringstream plain;
    ASSERT_EQ(n.save(plain), 0);
    EXPECT_EQ(saved(n, false), plain.str());
    EXPECT_NE(saved(n, true), plain.str());
}

// Biases and weights, in unit then list order (the reader does not read
// the outputs back).
std::vector<double> biases_and_weights(const network& n)
{
    std::vector<double> all;
    for (int i = 0; i < n.nu(); ++i)
        all.push_back(n.u()[i].bi());
    for (int k = 0; k < n.nac(); ++k)
        for (int j = 0; j < n.l()[k].nl(); ++j)
            all.push_back(n.l()[k].le()[j].w());
    // Comparing two such vectors also compares their lengths, so a lost unit or link shows as well
    // as a changed number.
    return all;
}

// Random weights saved exact, through a file and through a stream, load
// back as the same numbers and compute the same outputs, bit for bit.
TEST(ExactNetFile, RoundTripComputesTheSameBits)
{
    int sizes[] = {4, 7, 3};
    mlp<double, double> m("m", 3, sizes);
    random_values(m, 19);
    const pat<double> p = random_base(12, 4, 3, 21);
    // prop_all gets a bare pointer, so the room must match the base: 12 patterns of 3 outputs make
    // 36 values.
    std::vector<double> before(36), after(36);
    ASSERT_EQ(m.prop_all(p, before.data()), 0);

    const std::string file = temp_path("exact.net");
    {
        cout_capture out;
        ASSERT_EQ(m.save(file.c_str(), true), 0);
    }
    std::istringstream is(saved(m, true));
    // Form 0 loads from the file and form 1 from the stream, each into a fresh network; the stream
    // is read only once.
    for (int form = 0; form < 2; ++form) {
        mlp<double, double> loaded;
        cout_capture out;
        ASSERT_EQ(form == 0 ? loaded.load(file.c_str()) : loaded.load(is), 0);
        EXPECT_EQ(biases_and_weights(loaded), biases_and_weights(m)) << form;
        ASSERT_EQ(loaded.prop_all(p, after.data()), 0);
        // Plain equality on doubles, with no tolerance: a last digit lost in the text would show
        // here.
        EXPECT_EQ(after, before) << form;
    }
    std::remove(file.c_str());
}

// The reader puts every list in ascending order of origin: a network whose
// list is in another order (made so by init) is summed in that other order
// once loaded back, and the exact file promises its bits only for lists in
// ascending order, as the reader makes them.
TEST(ExactNetFile, BitsAreKeptForListsInAscendingOrderOfOrigin)
{
    const int ta[] = {3};
    const int n[] = {3};
    const int descending[] = {1, 2, 0};
    const int ascending[] = {0, 1, 2};
    const double weight_of[] = {1e16, 1, 1};  // by origin
    std::vector<double> outputs;
    for (const int* origins : {descending, ascending}) {
        const int* const org[] = {origins};
        network r("order", 4, 3, 1, 3, 1, 3, ta, n, org);
        for (int j = 0; j < 3; ++j)
            r.l()[0].le()[j].set_w(weight_of[origins[j]]);
        r.u()[3].set_bi(-1e16);
        for (int i = 0; i < 3; ++i)
            r.u()[i].set_o(1);
        ASSERT_EQ(r.prop(), 0);
        const double before = r.u()[3].o();

        std::istringstream is(saved(r, true));
        network back;
        ASSERT_EQ(back.load(is), 0);
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(back.l()[0].le()[j].org(), j);
        for (int i = 0; i < 3; ++i)
            back.u()[i].set_o(1);
        ASSERT_EQ(back.prop(), 0);
        outputs.push_back(before);
        outputs.push_back(back.u()[3].o());
    }
    // 1 + 1 + 1e16 - 1e16 is 2 in the order 1, 2, 0 and 0 (or 4) from 0 on.
    EXPECT_NE(outputs[0], outputs[1]);
    EXPECT_EQ(outputs[2], outputs[3]);
    EXPECT_EQ(outputs[1], outputs[2]);
}

TEST(ExactPatFile, ValuesAreTheShortestTextThatReadsBack)
{
    pat<double> base("n", 0, 3, 1);
    double in[] = {0.1, 2.0 / 3, -1e-300};
    // Nine digits, more than a stream's default precision of six, which would give 1.23457e+08.
    double out[] = {123456789};
    base.add(in, out);
    const std::string file = temp_path("exact.pat");
    cout_capture captured;
    ASSERT_EQ(base.save(file.c_str(), true), 0);
    EXPECT_EQ(read_file(file),
              "SNNS pattern definition file V3.2\ngenerated at fev 1997\n\n"
              "No. of patterns : 1\nNo. of input units : 3\nNo. of output units : 1\n\n"
              "# Input pattern no. 1 :\n0.1 0.6666666666666666 -1e-300\n"
              "# Output pattern no. 1 :\n123456789\n");
    std::remove(file.c_str());
}

TEST(ExactPatFile, RoundTripKeepsEveryValue)
{
    const pat<double> base = random_base(15, 4, 3, 8);
    const std::string exact = temp_path("exact.pat");
    const std::string plain = temp_path("plain.pat");
    const std::string plain_flag = temp_path("plain_flag.pat");
    cout_capture captured;
    ASSERT_EQ(base.save(exact.c_str(), true), 0);
    ASSERT_EQ(base.save(plain.c_str()), 0);
    ASSERT_EQ(base.save(plain_flag.c_str(), false), 0);
    // Passing false must give the same file as leaving the flag out.
    EXPECT_EQ(read_file(plain_flag), read_file(plain));
    const pat<double> loaded(exact.c_str());
    // This has to stop the test on a mismatch, because the loop indexes both bases up to
    // base.np().
    ASSERT_EQ(loaded.np(), base.np());
    for (int q = 0; q < base.np(); ++q) {
        // The values are copied into vectors so that contents are compared, 4 inputs and then 3
        // outputs per pattern.
        EXPECT_EQ(std::vector<double>(loaded.vi()[q], loaded.vi()[q] + 4),
                  std::vector<double>(base.vi()[q], base.vi()[q] + 4));
        EXPECT_EQ(std::vector<double>(loaded.vo()[q], loaded.vo()[q] + 3),
                  std::vector<double>(base.vo()[q], base.vo()[q] + 3));
    }
    for (const std::string& f : {exact, plain, plain_flag})
        std::remove(f.c_str());
}

}  // namespace
