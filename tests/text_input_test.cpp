// Keyword search, headings, integers and lines read from text streams.
#include <ruzoduvuz/text_input.h>

#include "forward_only.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <iterator>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>

namespace {

// What is left in the stream, whatever its state.
std::string rest(std::istream& is)
{
    is.clear();
    return std::string(std::istreambuf_iterator<char>(is), std::istreambuf_iterator<char>());
}

bool skips_white(const std::istream& is) { return (is.flags() & std::ios_base::skipws) != 0; }

struct ChercheCase {
    const char* text;
    const char* keyword;
    bool skipws;
    int result;
    const char* rest;  // what is left to read afterwards
};

void PrintTo(const ChercheCase& c, std::ostream* os)
{
    *os << "keyword " << testing::PrintToString(std::string(c.keyword)) << " in "
        << testing::PrintToString(std::string(c.text));
}

class Cherche : public testing::TestWithParam<ChercheCase> {};

TEST_P(Cherche, FindsOrReportsAbsent)
{
    const ChercheCase& c = GetParam();
    std::istringstream is(c.text);
    if (!c.skipws)
        is.unsetf(std::ios_base::skipws);
    EXPECT_EQ(cherche(&is, c.keyword), c.result);
    EXPECT_EQ(skips_white(is), c.skipws);
    if (c.result == 0)
        EXPECT_FALSE(is.eof()) << "nothing past the keyword is read";
    else
        EXPECT_TRUE(is.eof() || is.fail());
    EXPECT_EQ(rest(is), c.rest);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Cherche,
    testing::Values(
        // Overlapping candidates: the search restarts one after each start.
        ChercheCase{"xaaab rest", "aab", false, 0, " rest"},
        ChercheCase{"xaaab rest", "aab", true, 0, " rest"},
        ChercheCase{"abababc!", "ababc", false, 0, "!"},
        // With skipws set white space is never compared, so a keyword that
        // holds a blank cannot match, and blanks inside the text are passed.
        ChercheCase{"No. of patterns : 3", "No. of patterns :", true, 1, ""},
        ChercheCase{"No. of patterns : 3", "No. of patterns :", false, 0, " 3"},
        ChercheCase{"x a\n b rest", "ab", true, 0, " rest"},
        ChercheCase{"x a\n b rest", "ab", false, 1, ""},
        // A line end as keyword consumes the rest of the line.
        ChercheCase{"rest of line\nnext", "\n", false, 0, "next"},
        // Cut short by the end, or absent.
        ChercheCase{"ab", "abb", false, 1, ""},
        ChercheCase{"", "a", false, 1, ""},
        ChercheCase{"bbbb", "a", false, 1, ""},
        // The keyword at the very end: found, end not yet seen.
        ChercheCase{"zzab", "ab", false, 0, ""},
        // Bytes beyond ASCII compare as themselves.
        ChercheCase{"d\351j\340 vu", "\351j\340", false, 0, " vu"}));

TEST(ChercheStream, AlreadyAtEndIsNotFound)
{
    std::istringstream is("abc");
    is.unsetf(std::ios_base::skipws);
    rest(is);
    is.setstate(std::ios_base::eofbit);
    EXPECT_EQ(cherche(&is, "a"), 1);
}

TEST(ChercheStream, FailedStreamIsNotFound)
{
    std::istringstream is("abc");
    is.setstate(std::ios_base::failbit);
    EXPECT_EQ(cherche(&is, "a"), 1);
}

TEST(ChercheStream, StreamThatCannotSeekEndsAtFirstPartialMatch)
{
    forward_only buffer("xaab");
    std::istream is(&buffer);
    is.unsetf(std::ios_base::skipws);
    EXPECT_EQ(cherche(&is, "ab"), 1);
    EXPECT_TRUE(is.fail());

    // Without a partial match no step back is needed.
    forward_only plain("xxab!");
    std::istream other(&plain);
    other.unsetf(std::ios_base::skipws);
    EXPECT_EQ(cherche(&other, "ab"), 0);
    EXPECT_EQ(rest(other), "!");
}

struct LabelCase {
    const char* text;
    const char* expected;  // the caller's label on entry
    int result;
    const char* label;     // the caller's buffer afterwards
    const char* rest;
};

void PrintTo(const LabelCase& c, std::ostream* os)
{
    *os << "label " << testing::PrintToString(std::string(c.expected)) << " in "
        << testing::PrintToString(std::string(c.text));
}

class Label : public testing::TestWithParam<LabelCase> {};

TEST_P(Label, ReadsHeading)
{
    const LabelCase& c = GetParam();
    std::istringstream is(c.text);
    char label[256];
    std::strcpy(label, c.expected);
    EXPECT_EQ(ReadLabel(is, label), c.result);
    EXPECT_STREQ(label, c.label);
    EXPECT_FALSE(skips_white(is));
    EXPECT_EQ(rest(is), c.rest);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Label,
    testing::Values(
        LabelCase{"\n  # comment\nNDim : 5", "NDim", 1, "NDim", " 5"},
        LabelCase{"# one\n# two\n\tNDim : 5", "NDim", 1, "NDim", " 5"},
        LabelCase{"NDim : 5", "NCDim", 0, "NDim", " 5"},
        // A line without " :" is passed over whole.
        LabelCase{"NDim: 5\nNCDim : 3", "NCDim", 1, "NCDim", " 3"},
        LabelCase{"Class   :x", "Class", 1, "Class", "x"},
        LabelCase{"Two words :", "x", 0, "Two words", ""},
        LabelCase{"a b  c :", "x", 0, "a b  c", ""},
        // A tab before the colon is no separator.
        LabelCase{"Class\t:\nNext : 1", "x", 0, "Next", " 1"},
        // The stream ends: before a separator, inside a comment, at once.
        LabelCase{"Class", "x", 0, "x", ""},
        LabelCase{"# no end", "x", 0, "x", ""},
        LabelCase{"", "x", 0, "x", ""}));

TEST(LabelLimits, LongLabelKeepsFirst255Characters)
{
    std::istringstream is(std::string(300, 'a') + " : 1");
    char label[256] = "x";
    EXPECT_EQ(ReadLabel(is, label), 0);
    EXPECT_EQ(std::string(label), std::string(255, 'a'));
    EXPECT_EQ(rest(is), " 1");
}

TEST(LabelLimits, FailedStreamIsLeftAlone)
{
    std::istringstream is("NDim : 5");
    is.setstate(std::ios_base::failbit);
    char label[256] = "x";
    EXPECT_EQ(ReadLabel(is, label), 0);
    EXPECT_STREQ(label, "x");
    EXPECT_TRUE(skips_white(is));
}

struct IntCase {
    const char* text;
    int value;
    const char* rest;
};

void PrintTo(const IntCase& c, std::ostream* os)
{
    *os << testing::PrintToString(std::string(c.text));
}

class Int : public testing::TestWithParam<IntCase> {};

TEST_P(Int, ReadsDigitRun)
{
    const IntCase& c = GetParam();
    std::istringstream is(c.text);
    EXPECT_EQ(ReadInt(is), c.value);
    EXPECT_FALSE(skips_white(is));
    EXPECT_EQ(rest(is), c.rest);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Int,
    testing::Values(
        IntCase{"  -12;", 12, ""},
        IntCase{"x7", 7, ""},
        IntCase{"123", 123, ""},
        IntCase{"no digit", 0, ""},
        IntCase{"", 0, ""},
        IntCase{"4 5", 4, "5"},
        IntCase{"007x", 7, ""},
        IntCase{"2147483647 1", INT_MAX, "1"},
        IntCase{"2147483648 1", INT_MAX, "1"},
        // Every digit of a long run is consumed; the value stays INT_MAX.
        IntCase{"123456789012345678901234567890;1", INT_MAX, "1"},
        // Leading zeros do not count towards the size.
        IntCase{"00000000000000000000000042 1", 42, "1"}));

TEST(IntState, EndOfStreamEndsTheRun)
{
    std::istringstream is("123");
    EXPECT_EQ(ReadInt(is), 123);
    EXPECT_TRUE(is.eof());
}

TEST(IntState, FailedStreamGivesZeroAndKeepsFlags)
{
    std::istringstream is("5");
    is.setstate(std::ios_base::failbit);
    EXPECT_EQ(ReadInt(is), 0);
    EXPECT_TRUE(skips_white(is));
}

struct LineCase {
    const char* text;
    const char* line;  // null when none
    const char* rest;
};

void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << testing::PrintToString(std::string(c.text));
}

class Line : public testing::TestWithParam<LineCase> {};

TEST_P(Line, ReadsMeaningfulLine)
{
    const LineCase& c = GetParam();
    std::istringstream is(c.text);
    std::unique_ptr<char[]> line(ReadLine(is));
    if (c.line)
        EXPECT_STREQ(line.get(), c.line);
    else
        EXPECT_EQ(line, nullptr);
    EXPECT_FALSE(skips_white(is));
    EXPECT_EQ(rest(is), c.rest);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Line,
    testing::Values(
        LineCase{"\n\n   hello world  \nnext", "hello world  ", "next"},
        LineCase{"# note\nx\n", "x", ""},
        LineCase{"  # note\n\t#more\nx\r\ny\n", "x\r", "y\n"},
        LineCase{"a # b\n", "a # b", ""},
        LineCase{"abc", nullptr, ""},
        LineCase{"", nullptr, ""},
        LineCase{" \n\t\n", nullptr, ""},
        LineCase{"# only a comment\n", nullptr, ""}));

TEST(LineLimits, NulEndsLineOrMeansNone)
{
    std::istringstream ended(std::string("ab\0cd\n", 6));
    std::unique_ptr<char[]> line(ReadLine(ended));
    EXPECT_STREQ(line.get(), "ab");
    EXPECT_EQ(rest(ended), "cd\n");

    std::istringstream first(std::string("  \0x\n", 5));
    EXPECT_EQ(ReadLine(first), nullptr);
    EXPECT_EQ(rest(first), "x\n");
}

TEST(LineLimits, LongLineIsWhole)
{
    const std::string text(1000, 'z');
    std::istringstream is("\n" + text + "\n");
    std::unique_ptr<char[]> line(ReadLine(is));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(std::string(line.get()), text);
}

TEST(LineLimits, FailedStreamGivesNull)
{
    std::istringstream is("x\n");
    is.setstate(std::ios_base::failbit);
    EXPECT_EQ(ReadLine(is), nullptr);
    EXPECT_TRUE(skips_white(is));
}

}  // namespace
