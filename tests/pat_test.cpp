// Pattern bases: editing, copies, the dump and SNNS pattern files.
#include <ruzoduvuz/pat.h>

#include "capture.h"
#include "crlf.h"
#include "files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using values = std::vector<double>;

// Every input value of the base, pattern after pattern.
values inputs(const pat<double>& base)
{
    // The base keeps one row pointer per pattern, so the flat list is built row by row: value j of
    // pattern i lands at i * ni + j. A width of zero adds nothing, so three patterns of width 0
    // give an empty list; tests that care about the number of patterns must check np() as well.
    values all;
    for (int i = 0; i < base.np(); ++i)
        all.insert(all.end(), base.vi()[i], base.vi()[i] + base.ni());
    return all;
}

// Flattens the output vectors the same way, with no() as the row width: with three patterns of
// width 4, value 3 of pattern 2 is at index 2 * 4 + 3 = 11.
values outputs(const pat<double>& base)
{
    values all;
    for (int i = 0; i < base.np(); ++i)
        all.insert(all.end(), base.vo()[i], base.vo()[i] + base.no());
    return all;
}

// A base of patterns given as flat inputs and outputs.
pat<double> make_base(const char* name, int ni, int no, values in, values out)
{
    // The base starts without patterns and grows through add(), so its count follows the data. The
    // vectors are taken by value, which makes data() return a plain double* rather than a pointer
    // to const.
    pat<double> base(name, 0, ni, no);
    // The count comes from the inputs, or from the outputs when the input width is 0 and the
    // division would be by zero: widths 0 and 1 with outputs {7, 8} give 2 / 1 = 2 patterns. At
    // least one width must therefore be nonzero, and the longer list must be a whole number of
    // patterns.
    const std::size_t count = ni ? in.size() / ni : out.size() / no;
    for (std::size_t k = 0; k < count; ++k)
        base.add(in.data() + k * ni, out.data() + k * no);
    return base;
}

// The xor base: inputs (0, 1) give 1, inputs (1, 1) give 0.
pat<double> xor_base() { return make_base("xor", 2, 1, {0, 1, 1, 1}, {1, 0}); }

// Binary mode keeps "\n" and "\r\n" exactly as given on platforms that would translate them, which
// the line-end tests depend on. The stream is a temporary, so the file is flushed and closed by
// the time the function returns and can be loaded at once.
void write_file(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Gives the file tests a suite name of their own; the parameterized suites that need a scratch
// file derive from it too.
class PatFiles : public TempFolderTest {};

// The exact bytes save() must write for xor_base(). The same text also serves as input to a load
// test, so a change of the written layout has to be made here and must still be readable.
const char xor_file[] =
    "SNNS pattern definition file V3.2\n"
    "generated at fev 1997\n"
    "\n"
    "No. of patterns : 2\n"
    "No. of input units : 2\n"
    "No. of output units : 1\n"
    "\n"
    "# Input pattern no. 1 :\n"
    "0 1\n"
    "# Output pattern no. 1 :\n"
    "1\n"
    "# Input pattern no. 2 :\n"
    "1 1\n"
    "# Output pattern no. 2 :\n"
    "0\n";

// ---- construction and editing ----

TEST(PatBase, ConstructionMakesSeparateVectorsOfTheWidths)
{
    pat<double> base("b", 3, 2, 4);
    EXPECT_STREQ(base.nm(), "b");
    EXPECT_EQ(base.np(), 3);
    EXPECT_EQ(base.ni(), 2);
    EXPECT_EQ(base.no(), 4);
    // Fills the vectors through the row pointers before reading anything back. The outputs 10 * i
    // + j are all different (pattern 2 holds 20 to 23), so rows that overlapped or were shared
    // would show as wrong values.
    for (int i = 0; i < 3; ++i) {
        base.vi()[i][0] = base.vi()[i][1] = i;
        for (int j = 0; j < 4; ++j)
            base.vo()[i][j] = 10 * i + j;
    }
    EXPECT_EQ(inputs(base), (values{0, 0, 1, 1, 2, 2}));
    EXPECT_EQ(outputs(base), (values{0, 1, 2, 3, 10, 11, 12, 13, 20, 21, 22, 23}));
}

TEST(PatBase, LongNamesAreCutTo19Characters)
{
    const char* long_name = "abcdefghijklmnopqrstuvwxyz";
    pat<double> base(long_name, 0, 1, 1);
    EXPECT_STREQ(base.nm(), "abcdefghijklmnopqrs");
    // A short name between two long ones shows that the setter replaces the whole name and leaves
    // no tail of the earlier letters.
    base.set_nm("short");
    EXPECT_STREQ(base.nm(), "short");
    base.set_nm(long_name);
    EXPECT_STREQ(base.nm(), "abcdefghijklmnopqrs");
    base.init("0123456789012345678901", 1, 1, 1);
    EXPECT_STREQ(base.nm(), "0123456789012345678");
}

TEST(PatBase, InitReplacesWhatTheBaseHeld)
{
    pat<double> base = xor_base();
    // The name, the pattern count and both widths differ from those of the xor base (2 patterns, 2
    // inputs, 1 output), so a field that init() left alone would be noticed.
    base.init("new", 1, 3, 2);
    EXPECT_STREQ(base.nm(), "new");
    EXPECT_EQ(base.np(), 1);
    EXPECT_EQ(base.ni(), 3);
    EXPECT_EQ(base.no(), 2);
}

TEST(PatBase, SetNpKeepsFirstPatterns)
{
    pat<double> base = make_base("b", 1, 1, {1, 2, 3}, {-1, -2, -3});
    base.set_np(2);
    EXPECT_EQ(base.np(), 2);
    EXPECT_EQ(inputs(base), (values{1, 2}));
    EXPECT_EQ(outputs(base), (values{-1, -2}));

    // Growing from 2 to 4 must carry over the two patterns kept by the cut. What the added
    // patterns hold is not asserted, only that they can be written.
    base.set_np(4);
    EXPECT_EQ(base.np(), 4);
    EXPECT_EQ(base.vi()[0][0], 1);
    EXPECT_EQ(base.vo()[1][0], -2);
    base.vi()[3][0] = 7;  // the new patterns have vectors of the widths
    base.vo()[3][0] = 8;

    // Zero is a valid count and leaves an empty base.
    base.set_np(0);
    EXPECT_EQ(base.np(), 0);
}

TEST(PatBase, AddAppendsCopies)
{
    pat<double> base("b", 0, 2, 1);
    double in[] = {0.5, 1.5};
    double out[] = {2.5};
    base.add(in, out);
    // Changing the caller's array after the first add() tells a copy from a stored pointer: with a
    // pointer, the first pattern would also read 9 instead of 0.5.
    in[0] = 9;
    base.add(in, out);
    EXPECT_EQ(base.np(), 2);
    EXPECT_EQ(inputs(base), (values{0.5, 1.5, 9, 1.5}));
    EXPECT_EQ(outputs(base), (values{2.5, 2.5}));

    // A pattern of the base itself can be appended.
    base.add(base.vi()[0], base.vo()[0]);
    // The source vectors belonged to the base while it was growing, so add() must not release them
    // before their values have been copied.
    EXPECT_EQ(inputs(base), (values{0.5, 1.5, 9, 1.5, 0.5, 1.5}));
}

TEST(PatBase, AppendWithEqualWidthsKeepsOrder)
{
    pat<double> a = make_base("a", 2, 1, {1, 2, 3, 4}, {10, 20});
    const pat<double> b = make_base("b", 2, 1, {5, 6}, {30});
    a += b;
    EXPECT_STREQ(a.nm(), "a");
    EXPECT_EQ(a.np(), 3);
    EXPECT_EQ(inputs(a), (values{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(outputs(a), (values{10, 20, 30}));
    EXPECT_EQ(b.np(), 1);

    // Here the source grows together with the target. The number of patterns to append has to be
    // fixed before the first is added: 3 patterns become 6, and a loop that read the growing count
    // again would not end.
    a += a;
    EXPECT_EQ(inputs(a), (values{1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(outputs(a), (values{10, 20, 30, 10, 20, 30}));
}

TEST(PatBase, AppendWithOtherWidthsChangesNothing)
{
    const pat<double> wider_in = make_base("w", 3, 1, {1, 1, 1}, {1});
    const pat<double> wider_out = make_base("w", 2, 2, {1, 1}, {1, 1});
    // Each of the two differs from the xor base in one width only, so the input check and the
    // output check are exercised separately. The refusal is silent and leaves the patterns in
    // place, unlike a failed load, which reports and drops them.
    for (const pat<double>* other : {&wider_in, &wider_out}) {
        pat<double> a = xor_base();
        cout_capture out;
        a += *other;
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(a.np(), 2);
        EXPECT_EQ(inputs(a), (values{0, 1, 1, 1}));
    }
}

TEST(PatBase, SumLeavesOperandsUnchanged)
{
    const pat<double> a = xor_base();
    const pat<double> b = make_base("b", 2, 1, {7, 8}, {9});
    // The sum takes the name of its left operand and puts that operand's patterns first.
    const pat<double> sum = a + b;
    EXPECT_STREQ(sum.nm(), "xor");
    EXPECT_EQ(inputs(sum), (values{0, 1, 1, 1, 7, 8}));
    EXPECT_EQ(outputs(sum), (values{1, 0, 9}));
    EXPECT_EQ(inputs(a), (values{0, 1, 1, 1}));
    EXPECT_EQ(a.np(), 2);
}

TEST(PatBase, CopiesAreDeep)
{
    const pat<double> original = xor_base();
    pat<double> copy(original);
    EXPECT_STREQ(copy.nm(), "xor");
    EXPECT_EQ(inputs(copy), inputs(original));
    EXPECT_EQ(outputs(copy), outputs(original));
    // A write through the copy's rows would reach the original if only the row pointers had been
    // copied.
    copy.vi()[0][0] = 42;
    EXPECT_EQ(original.vi()[0][0], 0);

    // The target starts with more patterns and other widths than the source, so assignment has to
    // replace its vectors and its widths, not just overwrite values in place.
    pat<double> assigned("other", 5, 3, 3);
    assigned = original;
    EXPECT_STREQ(assigned.nm(), "xor");
    EXPECT_EQ(assigned.np(), 2);
    EXPECT_EQ(assigned.ni(), 2);
    EXPECT_EQ(assigned.no(), 1);
    EXPECT_EQ(inputs(assigned), (values{0, 1, 1, 1}));
    assigned.vo()[1][0] = 5;
    EXPECT_EQ(original.vo()[1][0], 0);
}

TEST(PatBase, SelfAssignmentChangesNothing)
{
    pat<double> base = xor_base();
    // The row table's address is kept so that the test can tell an untouched base from one rebuilt
    // with equal values: self-assignment must neither free nor reallocate the vectors.
    double** table = base.vi();
    // Assigning through a reference keeps compilers from warning about a plain "base = base".
    pat<double>& same = base;
    base = same;
    EXPECT_EQ(base.vi(), table);
    EXPECT_EQ(inputs(base), (values{0, 1, 1, 1}));
    EXPECT_EQ(outputs(base), (values{1, 0}));
}

TEST(PatBase, DumpIsExact)
{
    const pat<double> base = make_base("demo", 2, 1, {0.5, -1, 3, 4}, {1, 0.25});
    cout_capture out;
    base.aff();
    // Every value is followed by " , ", the last one included, so the value lines end in a blank
    // that is easy to lose in an edit. The dump numbers patterns from 0, whereas the pattern files
    // number them from 1.
    EXPECT_EQ(out.str(),
              "BASE D'EXEMPLES : demo\n\n"
              "Nb d'exemples : 2\n"
              "Nb d'entrees  : 2\n"
              "Nb de sorties : 1\n"
              "Exemple 0 :\n"
              "Entrees : 0.5 , -1 , \n"
              "Sorties : 1 , \n"
              "Exemple 1 :\n"
              "Entrees : 3 , 4 , \n"
              "Sorties : 0.25 , \n"
              "\n\n");
}

// ---- writing ----

TEST_F(PatFiles, SaveWritesExactBytesAndMessage)
{
    const std::string file = path("xor.pat");
    cout_capture out;
    EXPECT_EQ(xor_base().save(file.c_str()), 0);
    EXPECT_EQ(out.str(), "Ecriture de la base " + file + "...\n");
    EXPECT_EQ(read_file(file), xor_file);
}

TEST_F(PatFiles, SaveUsesDefaultNumberFormat)
{
    const std::string file = path("numbers.pat");
    // The values are chosen to show the default format of six significant digits: 123456789
    // becomes 1.23457e+08 and 1.0 / 3 becomes 0.333333. Values with more digits than that do not
    // survive a save and load.
    const pat<double> base =
        make_base("n", 5, 1, {0.5, 1, 1e-07, 123456789, -2.25}, {1.0 / 3});
    std::cout.precision(2);  // the dumps' setting must not reach the file
    cout_capture out;
    EXPECT_EQ(base.save(file.c_str()), 0);
    // std::cout is shared by the whole test program, so its precision goes back to the default of
    // 6. The check above is an EXPECT, not an ASSERT, so this line is reached even when the save
    // fails.
    std::cout.precision(6);
    EXPECT_EQ(read_file(file),
              "SNNS pattern definition file V3.2\ngenerated at fev 1997\n\n"
              "No. of patterns : 1\nNo. of input units : 5\nNo. of output units : 1\n\n"
              "# Input pattern no. 1 :\n0.5 1 1e-07 1.23457e+08 -2.25\n"
              "# Output pattern no. 1 :\n0.333333\n");
}

TEST_F(PatFiles, SaveOfEmptyBaseIsHeaderAndCounts)
{
    const std::string file = path("empty.pat");
    cout_capture out;
    // Both widths are written even without patterns, so that they can be read back; the blank line
    // after the counts stays as well.
    EXPECT_EQ(pat<double>("e", 0, 3, 2).save(file.c_str()), 0);
    EXPECT_EQ(read_file(file),
              "SNNS pattern definition file V3.2\ngenerated at fev 1997\n\n"
              "No. of patterns : 0\nNo. of input units : 3\nNo. of output units : 2\n\n");
}

TEST_F(PatFiles, VectorOfWidthZeroIsAnEmptyLine)
{
    const std::string file = path("no_inputs.pat");
    cout_capture out;
    // With an input width of 0, make_base() counts the patterns from the two outputs. Each input
    // heading is still written, followed by an empty line in place of the values.
    EXPECT_EQ(make_base("z", 0, 1, {}, {7, 8}).save(file.c_str()), 0);
    EXPECT_EQ(read_file(file),
              "SNNS pattern definition file V3.2\ngenerated at fev 1997\n\n"
              "No. of patterns : 2\nNo. of input units : 0\nNo. of output units : 1\n\n"
              "# Input pattern no. 1 :\n\n# Output pattern no. 1 :\n7\n"
              "# Input pattern no. 2 :\n\n# Output pattern no. 2 :\n8\n");
}

TEST_F(PatFiles, SaveRefusesFileThatCannotBeOpened)
{
    // The folder "missing" does not exist, so opening the file fails. The "Ecriture de la base"
    // line must not appear in the output, which means that save() may announce the file only after
    // it has been opened.
    const std::string file = path("missing/dir.pat");
    cout_capture out;
    EXPECT_EQ(xor_base().save(file.c_str()), 1);
    EXPECT_EQ(out.str(), "Impossible d'ecrire " + file + ".\n");
    EXPECT_FALSE(fs::exists(file));
}

// ---- round trips ----

struct RoundTrip {
    int ni, no;
    // Flat lists, pattern after pattern, for the three patterns the test adds: 3 * ni inputs and 3
    // * no outputs. Values need to fit in six significant digits, as 123457 just does, or they
    // would not compare equal after loading.
    values in, out;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// the type. Without it, a failure would print the raw bytes of the struct.
void PrintTo(const RoundTrip& c, std::ostream* os)
{
    *os << c.ni << " inputs, " << c.no << " outputs";
}

// The fixture already is a GoogleTest test class, so only the parameter interface is added;
// deriving from TestWithParam would bring in a second Test base.
class PatRoundTrip : public PatFiles, public testing::WithParamInterface<RoundTrip> {};

TEST_P(PatRoundTrip, SavedFileLoadsBackAndSavesTheSameBytes)
{
    const RoundTrip& c = GetParam();
    const int count = 3;  // patterns in every case, whatever the widths
    // The parameter is const, so local copies are made to get plain double* pointers from data().
    // For a width of 0 the offset k * 0 stays 0, which is valid even on an empty vector.
    values in = c.in;
    values out_values = c.out;
    pat<double> base("rt", 0, c.ni, c.no);
    for (int k = 0; k < count; ++k)
        base.add(in.data() + k * c.ni, out_values.data() + k * c.no);

    const std::string first = path("first.pat");
    const std::string second = path("second.pat");
    cout_capture out;
    // An ASSERT, because everything below reads the file this call writes.
    ASSERT_EQ(base.save(first.c_str()), 0);
    pat<double> loaded(first.c_str());
    // For the case with both widths 0, the value lists are empty on both sides, so this count is
    // what shows that three patterns came back.
    EXPECT_EQ(loaded.np(), count);
    EXPECT_EQ(loaded.ni(), c.ni);
    EXPECT_EQ(loaded.no(), c.no);
    EXPECT_EQ(inputs(loaded), c.in);
    EXPECT_EQ(outputs(loaded), c.out);
    ASSERT_EQ(loaded.save(second.c_str()), 0);
    // Saving what was loaded must reproduce the first file byte for byte, so formatting a value
    // that was already formatted and parsed once changes nothing.
    EXPECT_EQ(read_file(second), read_file(first));
}

INSTANTIATE_TEST_SUITE_P(
    Widths, PatRoundTrip,
    testing::Values(RoundTrip{2, 1, {0, 1, -0.5, 2.25, 1e-07, 123457}, {1, 0, 0.125}},
                    RoundTrip{0, 2, {}, {1, 2, 3, 4, 5, 6}},
                    RoundTrip{3, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {}},
                    RoundTrip{0, 0, {}, {}}),
    [](const testing::TestParamInfo<RoundTrip>& info) {
        // Test names may hold only letters, digits and underscores and must be unique, hence
        // "inputs2_outputs1". Two cases with the same pair of widths would clash.
        return "inputs" + std::to_string(info.param.ni) + "_outputs" + std::to_string(info.param.no);
    });

TEST_F(PatFiles, EmptyBaseLoadsBack)
{
    const std::string file = path("empty.pat");
    cout_capture out;
    ASSERT_EQ(pat<double>("e", 0, 3, 2).save(file.c_str()), 0);
    // The base starts with four patterns and widths of 1, so the zero count and the widths 3 and 2
    // can only come from the file.
    pat<double> loaded("old", 4, 1, 1);
    EXPECT_EQ(loaded.load(file.c_str()), 0);
    EXPECT_EQ(loaded.np(), 0);
    EXPECT_EQ(loaded.ni(), 3);
    EXPECT_EQ(loaded.no(), 2);
}

// ---- reading ----

TEST(PatSnnsFile, ReadsFileOfTheSimulator)
{
    // The folder macro must expand to a string literal, since it is joined to the file name by
    // literal concatenation.
    const std::string file = RUZODUVUZ_FIXTURES "/snns_v32.pat";
    cout_capture out;
    pat<double> base(file.c_str());
    EXPECT_EQ(out.str(), "Chargement de la base " + file + " :\n");
    EXPECT_EQ(base.np(), 3);
    EXPECT_EQ(base.ni(), 4);
    EXPECT_EQ(base.no(), 2);
    EXPECT_EQ(inputs(base), (values{0, 0.25, 1, -1.5, 1, 1, 0.5, 2e-3, -0.125, 0, 0, 1}));
    EXPECT_EQ(outputs(base), (values{1, 0, 0, 1, 0.75, 0.25}));
}

// One row of the reader's table: the text to load, then what load() must return and print and what
// the base must hold afterwards, for accepted and refused files alike.
struct LoadCase {
    const char* name;
    const char* text;  // the file
    int result;
    // The counts the base reports after the call. They stay 0 when the file is refused before its
    // counts are accepted, but keep the declared numbers when reading fails later: a file that
    // declares 3 patterns and holds 2 still leaves np at 3.
    int np, ni, no;
    // These lists may be shorter than the counts suggest, because they stop where reading stopped:
    // "0 x" for a width of 2 gives just {0}.
    values in, out;  // the values of the first patterns, those read
    const char* message = "";  // what the reader writes after its first line
};

void PrintTo(const LoadCase& c, std::ostream* os)
{
    *os << c.name;
}

class PatLoad : public PatFiles, public testing::WithParamInterface<LoadCase> {};

TEST_P(PatLoad, ReadsOrRefuses)
{
    const LoadCase& c = GetParam();
    const std::string file = path("case.pat");
    write_file(file, c.text);
    pat<double> base("", 0, 0, 0);
    cout_capture out;
    EXPECT_EQ(base.load(file.c_str()), c.result);
    EXPECT_EQ(out.str(), "Chargement de la base " + file + " :\n" + c.message);
    EXPECT_EQ(base.np(), c.np);
    EXPECT_EQ(base.ni(), c.ni);
    EXPECT_EQ(base.no(), c.no);
    // The file name becomes the name once the counts are accepted; a refusal
    // before leaves the empty base as it was.
    const bool counts_accepted = c.result == 0 || c.np != 0 || c.ni != 0 || c.no != 0;
    EXPECT_EQ(std::string(base.nm()), counts_accepted ? file.substr(0, 19) : "");
    for (std::size_t k = 0; k < c.in.size(); ++k)
        EXPECT_EQ(base.vi()[k / c.ni][k % c.ni], c.in[k]) << "input value " << k;
    for (std::size_t k = 0; k < c.out.size(); ++k)
        EXPECT_EQ(base.vo()[k / c.no][k % c.no], c.out[k]) << "output value " << k;
}

// Loads file, a named pipe made here, from what another thread writes into
// it: a file that cannot seek.
int load_through_pipe(pat<double>& base, const std::string& file, const std::string& text)
{
    std::signal(SIGPIPE, SIG_IGN);  // a refusal may close the pipe before all is written
    EXPECT_EQ(mkfifo(file.c_str(), 0600), 0);
    std::thread writer([&] { std::ofstream(file) << text; });
    const int status = base.load(file.c_str());
    writer.join();
    return status;
}

// Through a pipe, every file reads as it does from a disk, the values kept
// as they are read: same status, message, counts and values. Only a refusal
// among the patterns differs: the patterns are then not made, as for a
// refusal of the counts.
TEST_P(PatLoad, ReadsThroughAPipeAsFromAFile)
{
    const LoadCase& c = GetParam();
    const std::string file = path("pipe.pat");
    pat<double> base("", 0, 0, 0);
    cout_capture out;
    EXPECT_EQ(load_through_pipe(base, file, c.text), c.result);
    EXPECT_EQ(out.str(), "Chargement de la base " + file + " :\n" + c.message);
    const bool made = c.result == 0;
    EXPECT_EQ(base.np(), made ? c.np : 0);
    EXPECT_EQ(base.ni(), made ? c.ni : 0);
    EXPECT_EQ(base.no(), made ? c.no : 0);
    EXPECT_EQ(std::string(base.nm()), made ? file.substr(0, 19) : "");
    if (made) {
        const values in = inputs(base), out = outputs(base);
        EXPECT_EQ(values(in.begin(), in.begin() + c.in.size()), c.in);
        EXPECT_EQ(values(out.begin(), out.begin() + c.out.size()), c.out);
    }
}

#define COUNTS(np, ni, no) \
    "No. of patterns : " #np "\nNo. of input units : " #ni "\nNo. of output units : " #no

INSTANTIATE_TEST_SUITE_P(
    Files, PatLoad,
    testing::Values(
        LoadCase{"plain", COUNTS(2, 2, 1) "\n0 1\n1\n1 1\n0\n", 0, 2, 2, 1, {0, 1, 1, 1}, {1, 0}},
        LoadCase{"comments_and_empty_lines",
                 "SNNS pattern definition file V3.2\n\n" COUNTS(2, 2, 1) "\n\n# in 1\n\n"
                 "0 1\n#\n# out 1\n1\n\n\n# in 2\n1 1\n\n# out 2\n0\n",
                 0, 2, 2, 1, {0, 1, 1, 1}, {1, 0}},
        LoadCase{"vector_split_over_lines", COUNTS(2, 3, 1) "\n0.5\n1.5\n\n2.5\n1\n4 5\n6\n7\n", 0,
                 2, 3, 1, {0.5, 1.5, 2.5, 4, 5, 6}, {1, 7}},
        LoadCase{"rest_of_value_line_ignored",
                 COUNTS(2, 2, 1) " and more\n0 1 9 9 words\n1 8\n1 1\n0\n", 0, 2, 2, 1,
                 {0, 1, 1, 1}, {1, 0}},
        LoadCase{"text_before_and_between_headings",
                 "junk No. of patterns : 1 x No. of input units : 1 y No. of output units : 1\n2\n3\n",
                 0, 1, 1, 1, {2}, {3}},
        LoadCase{"text_between_headings_on_their_lines",
                 "No. of patterns : 1\nNo. of input units : 1\ngenerated at noon\n"
                 "No. of output units : 1\n2\n3\n",
                 0, 1, 1, 1, {2}, {3}},
        LoadCase{"padded_headings", "No. of patterns  : 1\nNo. of input units\t: 2\n0 1\n", 0,
                 1, 2, 0, {0, 1}, {}},
        LoadCase{"heading_given_twice_keeps_its_first_value",
                 COUNTS(2, 1, 1) "\nNo. of patterns : 1\n2\n3\n4\n5\n", 0, 2, 1, 1, {2, 4},
                 {3, 5}},
        LoadCase{"counts_on_later_lines",
                 "No. of patterns :\n\n 1\nNo. of input units :\n2 No. of output units : 1\n"
                 "3 4\n5\n",
                 0, 1, 2, 1, {3, 4}, {5}},
        LoadCase{"file_ends_before_a_count", "No. of patterns : 1\nNo. of input units :\n\n", 1,
                 0, 0, 0, {}, {}, "Ligne 4 : nombre attendu apres \"No. of input units :\".\n"},
        LoadCase{"comment_where_a_count_should_be",
                 "No. of patterns :\n# one\nNo. of input units : 1\n", 1, 0, 0, 0, {}, {},
                 "Ligne 2 : nombre attendu apres \"No. of patterns :\".\n"},
        LoadCase{"crlf_line_ends", COUNTS(1, 2, 1) "\r\n0 1\r\n1\r\n", 0, 1, 2, 1, {0, 1}, {1}},
        LoadCase{"crlf_vector_split_over_lines", COUNTS(1, 3, 1) "\r\n0.5\r\n1.5\r\n\r\n2.5\r\n1\r\n",
                 0, 1, 3, 1, {0.5, 1.5, 2.5}, {1}},
        LoadCase{"fewer_patterns_than_declared", COUNTS(3, 2, 1) "\n0 1\n1\n1 1\n0\n", 1, 3, 2, 1,
                 {0, 1, 1, 1}, {1, 0},
                 "Ligne 8 : fin du fichier avant l'entree de l'exemple 3.\n"},
        LoadCase{"ends_before_output", COUNTS(1, 2, 1) "\n0 1\n", 1, 1, 2, 1, {0, 1}, {},
                 "Ligne 5 : fin du fichier avant la sortie de l'exemple 1.\n"},
        LoadCase{"ends_inside_last_output", COUNTS(1, 1, 2) "\n4\n5", 0, 1, 1, 2, {4}, {5}},
        LoadCase{"no_patterns_any_widths", COUNTS(0, 2000000000, 7) "\n", 0, 0, 2000000000, 7, {},
                 {}},
        LoadCase{"missing_heading", "No. of patterns : 1\nNo. of inputs : 1\n", 1, 0, 0, 0, {}, {},
                 "Ligne 3 : fin du fichier sans \"No. of input units :\".\n"},
        LoadCase{"empty_file", "", 1, 0, 0, 0, {}, {},
                 "Ligne 1 : fin du fichier sans \"No. of patterns :\".\n"},
        LoadCase{"count_not_a_number", COUNTS(many, 1, 1) "\n1\n1\n", 1, 0, 0, 0, {}, {},
                 "Ligne 1 : nombre attendu apres \"No. of patterns :\".\n"},
        LoadCase{"count_beyond_int", COUNTS(1, 99999999999, 1) "\n1\n1\n", 1, 0, 0, 0, {}, {},
                 "Ligne 2 : nombre attendu apres \"No. of input units :\".\n"},
        LoadCase{"negative_count", COUNTS(1, -1, 1) "\n1\n", 1, 0, 0, 0, {}, {},
                 "Ligne 2 : nombre positif ou nul attendu apres \"No. of input units :\".\n"},
        LoadCase{"more_patterns_than_bytes", COUNTS(1000000, 1, 1) "\n1\n1\n", 1, 0, 0, 0, {}, {},
                 "Ligne 1 : 1000000 exemples de 1 + 1 valeurs annonces, plus que le fichier n'en contient.\n"},
        LoadCase{"zero_widths_more_patterns_than_bytes", COUNTS(1000, 0, 0) "\n", 1, 0, 0, 0, {},
                 {},
                 "Ligne 1 : 1000 exemples de 0 + 0 valeurs annonces, plus que le fichier n'en contient.\n"},
        LoadCase{"zero_widths_huge_pattern_count", COUNTS(2000000000, 0, 0) "\n", 1, 0, 0, 0, {},
                 {},
                 "Ligne 1 : 2000000000 exemples de 0 + 0 valeurs annonces, plus que le fichier n'en contient.\n"},
        LoadCase{"more_values_than_bytes", COUNTS(2, 2000000000, 2000000000) "\n1\n1\n", 1, 0, 0,
                 0, {}, {},
                 "Ligne 1 : 2 exemples de 2000000000 + 2000000000 valeurs annonces, plus que le fichier n'en contient.\n"},
        LoadCase{"value_not_a_number", COUNTS(2, 2, 1) "\n0 x\n1\n1 1\n0\n", 1, 2, 2, 1, {0}, {},
                 "Ligne 4 : valeur numerique attendue dans l'entree de l'exemple 1.\n"},
        LoadCase{"last_value_not_a_number", COUNTS(1, 2, 1) "\n0 1\nabc\n", 1, 1, 2, 1, {0, 1}, {},
                 "Ligne 5 : valeur numerique attendue dans la sortie de l'exemple 1.\n"},
        // Numbers are read as stream extraction reads them.
        LoadCase{"signs_zeros_points_exponents",
                 COUNTS(1, 6, 2) "\n+1.5 -0.25 000.125 .5 1E2 25e-2\n-7. +3e+1\n", 0, 1, 6, 2,
                 {1.5, -0.25, 0.125, 0.5, 100, 0.25}, {-7, 30}},
        LoadCase{"second_point_starts_next_value", COUNTS(1, 2, 1) "\n1.5.5 2\n1\n", 0, 1, 2, 1,
                 {1.5, 0.5}, {1}},
        LoadCase{"exponent_without_digits", COUNTS(1, 2, 1) "\n1e 2\n1\n", 1, 1, 2, 1, {}, {},
                 "Ligne 4 : valeur numerique attendue dans l'entree de l'exemple 1.\n"},
        LoadCase{"overflowing_value", COUNTS(1, 2, 1) "\n1 1e400\n1\n", 1, 1, 2, 1, {1}, {},
                 "Ligne 4 : valeur numerique attendue dans l'entree de l'exemple 1.\n"},
        LoadCase{"underflowing_values", COUNTS(1, 2, 1) "\n1e-400 4.9406564584124654e-324\n1\n",
                 0, 1, 2, 1, {0, 4.9406564584124654e-324}, {1}},
        // Only "#" first makes a comment: an indented one is read as values.
        LoadCase{"indented_comment", COUNTS(1, 2, 1) "\n  # in\n0 1\n1\n", 1, 1, 2, 1, {}, {},
                 "Ligne 4 : valeur numerique attendue dans l'entree de l'exemple 1.\n"},
        LoadCase{"width_zero_vectors", COUNTS(2, 0, 1) "\n\n# in\n\n# out\n1\n# in\n# out\n0\n", 0,
                 2, 0, 1, {}, {1, 0}}),
    [](const testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

// ---- the simulator's layouts ----

// The class names of a base, "(none)" for a base without them.
std::vector<std::string> class_names(const pat<double>& base)
{
    // This test has to come first: class_name() returns null for a base without classes, and a
    // std::string must not be built from null. The marker also tells such a base from one that has
    // classes but no patterns.
    if (!base.has_classes())
        return {"(none)"};
    std::vector<std::string> names;
    for (int i = 0; i < base.np(); ++i)
        names.push_back(base.class_name(i));
    return names;
}

// One row for the fixture files: unlike the LoadCase lists, in and out here are the complete
// contents of the base after the call, and classes is {"(none)"} when it must have no names.
struct SimulatorCase {
    const char* fixture;
    int result;
    int np, ni, no;
    values in, out;
    std::vector<std::string> classes;
    const char* message;  // after the reader's first line
};

// These cases only read files from the fixtures folder, so the suite does without the scratch
// folder fixture.
class PatSimulatorFile : public testing::TestWithParam<SimulatorCase> {};

TEST_P(PatSimulatorFile, ReadsOrRefuses)
{
    const SimulatorCase& c = GetParam();
    const std::string file = std::string(RUZODUVUZ_FIXTURES "/") + c.fixture;
    // The widths of 5 show what a refusal leaves behind: the file with vectors of variable size
    // must end with 0 patterns and widths still 5 and 5, while the accepted files replace both.
    pat<double> base("held", 0, 5, 5);
    cout_capture out;
    EXPECT_EQ(base.load(file.c_str()), c.result);
    EXPECT_EQ(out.str(), "Chargement de la base " + file + " :\n" + c.message);
    EXPECT_EQ(base.np(), c.np);
    EXPECT_EQ(base.ni(), c.ni);
    EXPECT_EQ(base.no(), c.no);
    EXPECT_EQ(inputs(base), c.in);
    EXPECT_EQ(outputs(base), c.out);
    EXPECT_EQ(class_names(base), c.classes);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, PatSimulatorFile,
    testing::Values(
        SimulatorCase{"snns_v14.pat", 0, 2, 2, 1, {0, 1, 1, 1}, {1, 0}, {"(none)"}, ""},
        SimulatorCase{"snns_inputs_only.pat", 0, 3, 2, 0, {0.5, 0.25, 1, 0, 0, 1}, {},
                      {"(none)"}, ""},
        SimulatorCase{"snns_v42_classes.pat", 0, 3, 2, 1, {0, 1, 1, 1, 0, 0}, {1, 0, 0},
                      {"yes", "no", "no"}, ""},
        SimulatorCase{"snns_variable.pat", 1, 0, 5, 5, {}, {}, {"(none)"},
                      "Ligne 8 : vecteurs de taille variable, qu'une base d'exemples ne peut "
                      "contenir.\n"}),
    [](const testing::TestParamInfo<SimulatorCase>& info) {
        // The label is the file name up to its first dot, because GoogleTest does not allow dots
        // in test names: "snns_v14.pat" becomes "snns_v14".
        std::string name = info.param.fixture;
        return name.substr(0, name.find('.'));
    });

TEST_F(PatFiles, ClassNameMissingAtTheEndIsRefused)
{
    const std::string file = path("classes.pat");
    write_file(file, COUNTS(2, 1, 1) "\nNo. of classes : 1\n1\n0\n# Class:\na\n2\n1\n# Class:\n");
    pat<double> base("", 0, 0, 0);
    cout_capture out;
    EXPECT_EQ(base.load(file.c_str()), 1);
    EXPECT_EQ(out.str(), "Chargement de la base " + file +
                             " :\nLigne 12 : fin du fichier avant la classe de l'exemple 2.\n");
    // The first pattern's name "a" had already been read, so a failed load must also discard the
    // names collected so far.
    EXPECT_FALSE(base.has_classes());
}

TEST_F(PatFiles, SimulatorLayoutsReadTheSameWithCrLf)
{
    for (const char* name : {"snns_v14.pat", "snns_inputs_only.pat", "snns_v42_classes.pat"}) {
        const std::string file = path(name);
        // The converted copy goes through write_file(), whose binary mode leaves the line ends as
        // they were made. The expected contents come from loading the untouched fixture, so no
        // values are repeated here.
        write_file(file, with_crlf(read_file(std::string(RUZODUVUZ_FIXTURES "/") + name)));
        cout_capture out;
        const pat<double> plain((std::string(RUZODUVUZ_FIXTURES "/") + name).c_str());
        const pat<double> crlf(file.c_str());
        EXPECT_EQ(crlf.np(), plain.np()) << name;
        EXPECT_EQ(crlf.no(), plain.no()) << name;
        EXPECT_EQ(inputs(crlf), inputs(plain)) << name;
        EXPECT_EQ(outputs(crlf), outputs(plain)) << name;
        // Class names are the sensitive part: they are text taken from a line, so a carriage
        // return that was not removed would come back as part of the name.
        EXPECT_EQ(class_names(crlf), class_names(plain)) << name;
    }
}

// The simulator's files, with their classes and CR LF line ends, read the
// same through a pipe.
TEST_F(PatFiles, SimulatorFilesReadTheSameThroughAPipe)
{
    for (const char* name : {"snns_v14.pat", "snns_v32.pat", "snns_v42_classes.pat",
                             "snns_inputs_only.pat", "snns_variable.pat"}) {
        for (const bool crlf : {false, true}) {
            SCOPED_TRACE(std::string(name) + (crlf ? ", CR LF" : ""));
            std::string text = read_file(std::string(RUZODUVUZ_FIXTURES "/") + name);
            if (crlf)
                text = with_crlf(text);
            const std::string file = path("f.pat"), pipe = path("p.pat");
            write_file(file, text);
            pat<double> from_file("", 0, 0, 0), from_pipe("", 0, 0, 0);
            cout_capture out;
            const int status = from_file.load(file.c_str());
            EXPECT_EQ(load_through_pipe(from_pipe, pipe, text), status);
            // Each load writes its first line, then the same message.
            const std::string both = out.str();
            const std::string second = "Chargement de la base " + pipe + " :\n";
            const std::size_t at = both.find(second);
            ASSERT_NE(at, std::string::npos);
            const std::string first = both.substr(0, at);
            EXPECT_EQ(both.substr(at + second.size()), first.substr(first.find('\n') + 1));
            EXPECT_EQ(inputs(from_pipe), inputs(from_file));
            EXPECT_EQ(outputs(from_pipe), outputs(from_file));
            EXPECT_EQ(class_names(from_pipe), class_names(from_file));
            fs::remove(pipe);
        }
    }
}

TEST_F(PatFiles, ClassNamesRoundTripInTheirLayout)
{
    const std::string first = path("first.pat");
    const std::string second = path("second.pat");
    pat<double> base = xor_base();
    base.set_class_name(0, "one");
    // The inner blank shows that a name runs to the end of its line and is not cut at the first
    // word.
    base.set_class_name(1, "zero class");
    cout_capture out;
    ASSERT_EQ(base.save(first.c_str()), 0);
    // Having class names changes the layout: the header says V4.2 instead of V3.2, a class count
    // follows the other counts, and a "# Class:" heading with the name follows each output. A base
    // without names keeps the older layout.
    EXPECT_EQ(read_file(first),
              "SNNS pattern definition file V4.2\n"
              "generated at fev 1997\n"
              "\n"
              "No. of patterns : 2\n"
              "No. of input units : 2\n"
              "No. of output units : 1\n"
              "No. of classes : 2\n"
              "\n"
              "# Input pattern no. 1 :\n"
              "0 1\n"
              "# Output pattern no. 1 :\n"
              "1\n"
              "# Class:\n"
              "one\n"
              "# Input pattern no. 2 :\n"
              "1 1\n"
              "# Output pattern no. 2 :\n"
              "0\n"
              "# Class:\n"
              "zero class\n");
    pat<double> loaded(first.c_str());
    EXPECT_EQ(class_names(loaded), (std::vector<std::string>{"one", "zero class"}));
    EXPECT_EQ(inputs(loaded), (values{0, 1, 1, 1}));
    ASSERT_EQ(loaded.save(second.c_str()), 0);
    EXPECT_EQ(read_file(second), read_file(first));
}

TEST_F(PatFiles, SimulatorClassFileSavesWithItsNames)
{
    const std::string file = path("again.pat");
    cout_capture out;
    pat<double> base(RUZODUVUZ_FIXTURES "/snns_v42_classes.pat");
    ASSERT_EQ(base.save(file.c_str()), 0);
    pat<double> again(file.c_str());
    EXPECT_EQ(class_names(again), (std::vector<std::string>{"yes", "no", "no"}));
    // The count is of different names, not of patterns: "yes", "no", "no" make 2.
    EXPECT_NE(read_file(file).find("No. of classes : 2\n"), std::string::npos);
}

// A pattern left without a class in a base whose other patterns have one
// (as set_class_name, set_np and += leave them) is written with the
// placeholder class, which reads back as no class.
TEST_F(PatFiles, PatternWithoutClassNameIsSavedWithThePlaceholder)
{
    const std::string file = path("unnamed.pat");
    const std::string again = path("again.pat");
    pat<double> base = xor_base();
    cout_capture out;
    base.set_class_name(1, "b");
    ASSERT_EQ(base.save(file.c_str()), 0);
    const std::string text = read_file(file);
    EXPECT_NE(text.find("No. of classes : 2\n"), std::string::npos);
    EXPECT_NE(text.find("# Class:\n<sans classe>\n# Input pattern no. 2 :\n"),
              std::string::npos);
    EXPECT_NE(text.find("# Class:\nb\n"), std::string::npos);
    pat<double> loaded(file.c_str());
    EXPECT_EQ(class_names(loaded), (std::vector<std::string>{"", "b"}));
    ASSERT_EQ(loaded.save(again.c_str()), 0);
    EXPECT_EQ(read_file(again), text);
}

// What the reader gives as a class name, set_class_name takes, and save
// writes so that it reads back: a name that begins with "#" (from a line
// with blanks before it) is written behind a blank, not as a comment.
TEST_F(PatFiles, ClassNamesTheReaderGivesRoundTrip)
{
    const std::string file = path("hash.pat");
    const std::string again = path("again.pat");
    write_file(file, "SNNS pattern definition file V4.2\n"
                     "No. of patterns : 2\nNo. of input units : 1\nNo. of output units : 1\n"
                     "No. of classes : 2\n\n"
                     "0\n1\n  #first\n1\n0\n# Class:\n\t#2 x\r\n");
    cout_capture out;
    pat<double> loaded(file.c_str());
    ASSERT_TRUE(loaded.has_classes()) << out.str();
    EXPECT_EQ(class_names(loaded), (std::vector<std::string>{"#first", "#2 x"}));
    ASSERT_EQ(loaded.save(again.c_str()), 0);
    EXPECT_NE(read_file(again).find("# Class:\n #first\n"), std::string::npos);
    pat<double> reread(again.c_str());
    EXPECT_EQ(class_names(reread), class_names(loaded));
    EXPECT_EQ(inputs(reread), (values{0, 1}));

    pat<double> base = xor_base();
    base.set_class_name(0, "#first");
    base.set_class_name(1, "#2 x");
    EXPECT_EQ(class_names(base), class_names(loaded));
}

// The reader takes numbers only: a base holding a value that is not finite
// is not written.
TEST_F(PatFiles, NonFiniteValuesAreNotSaved)
{
    const double bad[] = {std::nan(""), HUGE_VAL, -HUGE_VAL};
    for (const bool output : {false, true})
        for (const double v : bad) {
            const std::string file = path("bad.pat");
            pat<double> base = xor_base();
            (output ? base.vo() : base.vi())[1][0] = v;
            for (const bool exact : {false, true}) {
                cout_capture out;
                EXPECT_EQ(base.save(file.c_str(), exact), 1);
                EXPECT_EQ(out.str(), "Valeur non finie dans l'exemple 1 : ecriture de " + file +
                                         " impossible.\n");
                EXPECT_FALSE(fs::exists(file));
            }
        }
}

TEST(PatClasses, BaseWithoutClassesHasNoNames)
{
    const pat<double> base = xor_base();
    EXPECT_FALSE(base.has_classes());
    // Null means that the base has no classes; a pattern without a name in a base that has them
    // gives an empty string instead.
    EXPECT_EQ(base.class_name(0), nullptr);
}

TEST(PatClasses, NamesFollowTheEdits)
{
    pat<double> base = xor_base();
    base.set_class_name(1, "b");
    EXPECT_EQ(class_names(base), (std::vector<std::string>{"", "b"}));
    // Valid indices run from 0 to np() - 1, here 0 and 1. The indices just outside on either side
    // give null rather than an empty name.
    EXPECT_EQ(base.class_name(2), nullptr);
    EXPECT_EQ(base.class_name(-1), nullptr);

    pat<double> copy(base);
    EXPECT_EQ(class_names(copy), (std::vector<std::string>{"", "b"}));
    // When only one side of += has classes, the result has them, and the patterns from the other
    // side get empty names. This is checked both ways round, so names must stay lined up with
    // their patterns whichever side they come from.
    copy += xor_base();
    EXPECT_EQ(class_names(copy), (std::vector<std::string>{"", "b", "", ""}));
    pat<double> plain = xor_base();
    plain += base;
    EXPECT_EQ(class_names(plain), (std::vector<std::string>{"", "", "", "b"}));
    // The cut drops "b", the only name that was set, yet the base still counts as having classes.
    // Of the edits here, only init() takes that away.
    base.set_np(1);
    EXPECT_EQ(class_names(base), (std::vector<std::string>{""}));
    double in[2] = {0, 0}, target[1] = {0};
    base.add(in, target);
    EXPECT_EQ(class_names(base), (std::vector<std::string>{"", ""}));
    base.init("x", 2, 1, 1);
    EXPECT_FALSE(base.has_classes());
}

TEST(PatClasses, NamesTheReaderCannotGiveBackAreRefused)
{
    struct Case {
        int i;
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {2, "a", "Pas d'exemple 2.\n"},
        {-1, "a", "Pas d'exemple -1.\n"},
        {0, nullptr, "Nom de classe invalide pour l'exemple 0.\n"},
        {0, "", "Nom de classe invalide pour l'exemple 0.\n"},
        {0, "<sans classe>", "Nom de classe invalide pour l'exemple 0.\n"},
        {0, " a", "Nom de classe invalide pour l'exemple 0.\n"},
        {0, "a\t", "Nom de classe invalide pour l'exemple 0.\n"},
        {0, "a\nb", "Nom de classe invalide pour l'exemple 0.\n"},
    };
    for (const Case& c : cases) {
        pat<double> base = xor_base();
        cout_capture out;
        base.set_class_name(c.i, c.name);
        EXPECT_EQ(out.str(), c.message) << c.i << " " << (c.name ? c.name : "null");
        EXPECT_FALSE(base.has_classes());
    }
}

TEST_F(PatFiles, FailedLoadKeepsNameAndWidthsAndDropsPatterns)
{
    const std::string file = path("broken.pat");
    // The file stops after the first heading, so loading fails before any counts are accepted. The
    // old patterns are gone by then, while the name and widths are replaced only once the counts
    // are known.
    write_file(file, "No. of patterns : 1\n");
    pat<double> base = xor_base();
    cout_capture out;
    EXPECT_EQ(base.load(file.c_str()), 1);
    EXPECT_STREQ(base.nm(), "xor");
    EXPECT_EQ(base.np(), 0);
    EXPECT_EQ(base.ni(), 2);
    EXPECT_EQ(base.no(), 1);
}

TEST_F(PatFiles, MissingFileIsReported)
{
    const std::string file = path("absent.pat");
    cout_capture out;
    // A constructor has no result to return, so a failed load shows only in the message and in the
    // empty, nameless base. The loading line comes before the error, as for files that can be
    // opened.
    pat<double> base(file.c_str());
    EXPECT_EQ(out.str(), "Chargement de la base " + file + " :\nFichier " + file + " introuvable.\n");
    EXPECT_STREQ(base.nm(), "");
    EXPECT_EQ(base.np(), 0);
    EXPECT_EQ(base.ni(), 0);
    EXPECT_EQ(base.no(), 0);

    pat<double> held = xor_base();
    // A missing file treats a filled base as a malformed one does: name and widths stay, patterns
    // go.
    EXPECT_EQ(held.load(file.c_str()), 1);
    EXPECT_STREQ(held.nm(), "xor");
    EXPECT_EQ(held.np(), 0);
    EXPECT_EQ(held.ni(), 2);
}

TEST_F(PatFiles, BaseFromFileWithoutHeadingsIsEmpty)
{
    const std::string file = path("headless.pat");
    write_file(file, "0 1\n1\n");
    cout_capture out;
    // The text holds plausible values but no headings, and values are not guessed from bare
    // numbers: the constructor leaves the same empty base as for a missing file.
    pat<double> base(file.c_str());
    EXPECT_STREQ(base.nm(), "");
    EXPECT_EQ(base.np(), 0);
    EXPECT_EQ(base.ni(), 0);
    EXPECT_EQ(base.no(), 0);
}

TEST_F(PatFiles, LoadReplacesWhatTheBaseHeld)
{
    const std::string file = path("x.pat");
    write_file(file, xor_file);
    // The name, the count and both widths differ from those in the file, so anything left over
    // from the old base would fail a check below.
    pat<double> base("old", 5, 4, 4);
    cout_capture out;
    EXPECT_EQ(base.load(file.c_str()), 0);
    EXPECT_EQ(std::string(base.nm()), file.substr(0, 19));
    EXPECT_EQ(inputs(base), (values{0, 1, 1, 1}));
    EXPECT_EQ(outputs(base), (values{1, 0}));
}

}  // namespace
