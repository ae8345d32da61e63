// The owned string: capacities of its constructors and assignment, and its
// stream operators.
#include <ruzoduvuz/cchar.h>

#include "written.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iomanip>
#include <sstream>
#include <string>

namespace {

TEST(Cchar, SizedConstructor)
{
    cchar s(8);
    ASSERT_NE(s.buf, nullptr);
    EXPECT_EQ(s.size, 8);
    EXPECT_STREQ(s.buf, "");
    // Zero and negative sizes both give a null buffer and a size of 0, never a negative size.
    for (int n : {0, -5}) {
        cchar none(n);
        EXPECT_EQ(none.buf, nullptr);
        EXPECT_EQ(none.size, 0);
    }
}

TEST(Cchar, FromText)
{
    cchar s("abc");
    // The size counts the terminating null: 3 characters + 1.
    EXPECT_EQ(s.size, 4);
    EXPECT_STREQ(s.buf, "abc");
    EXPECT_EQ(written(s), "abc");

    cchar roomy("abc", 10);
    EXPECT_EQ(roomy.size, 10);
    EXPECT_STREQ(roomy.buf, "abc");

    // A size too small for the text is raised to what the text needs, here 1 for the terminator
    // alone.
    cchar empty("", -3);
    EXPECT_EQ(empty.size, 1);
    EXPECT_STREQ(empty.buf, "");
}

TEST(Cchar, TextLongerThanTheSizeEnlargesTheBuffer)
{
    // 3 is asked for, but six characters and the terminator need 7; the text is not cut.
    cchar s("abcdef", 3);
    EXPECT_EQ(s.size, 7);
    EXPECT_STREQ(s.buf, "abcdef");
}

TEST(Cchar, NullTextHasNoBuffer)
{
    // The typed pointer selects the text constructor; a literal 0 would select the one that takes
    // a size.
    const char* none = nullptr;
    for (const cchar& s : {cchar(none), cchar(none, 10)}) {
        EXPECT_EQ(s.buf, nullptr);
        EXPECT_EQ(s.size, 0);
    }
}

TEST(Cchar, CopyTakesTheTextLengthAssignmentTheCapacity)
{
    cchar roomy("xy", 100);

    // The copy is sized from the text, 2 + 1 = 3, and drops the spare room; the assignment below
    // keeps all 100.
    cchar copy(roomy);
    EXPECT_EQ(copy.size, 3);
    EXPECT_STREQ(copy.buf, "xy");
    EXPECT_NE(copy.buf, roomy.buf);

    cchar assigned("something longer");
    assigned = roomy;
    EXPECT_EQ(assigned.size, 100);
    EXPECT_STREQ(assigned.buf, "xy");
    EXPECT_NE(assigned.buf, roomy.buf);

    cchar none(0);
    cchar copyOfNone(none);
    EXPECT_EQ(copyOfNone.buf, nullptr);
    assigned = none;
    EXPECT_EQ(assigned.buf, nullptr);
    EXPECT_EQ(assigned.size, 0);

    char* before = roomy.buf;
    // Assigning through an alias makes a self-assignment. The buffer must stay as it is, since
    // releasing it before copying would destroy the source.
    cchar& same = roomy;
    roomy = same;
    EXPECT_EQ(roomy.buf, before);
    EXPECT_STREQ(roomy.buf, "xy");
}

// Assignment is virtual: a subclass's version is reached through the base.
TEST(Cchar, AssignmentIsVirtual)
{
    struct Counting : cchar {
        int assignments = 0;
        Counting() : cchar(1) {}
        cchar& operator=(const cchar& other) override
        {
            ++assignments;
            return cchar::operator=(other);
        }
    };
    Counting target;
    cchar& base = target;
    // The static type is cchar, so the count reaches 1 only if the call is dispatched to the
    // override.
    base = cchar("ab");
    EXPECT_EQ(target.assignments, 1);
    EXPECT_STREQ(target.buf, "ab");
}

TEST(Cchar, InsertionHonoursWidthAndFill)
{
    std::ostringstream os;
    os << std::setw(5) << std::setfill('*') << cchar("ab");
    EXPECT_EQ(os.str(), "***ab");
    // Without a buffer nothing is inserted, and the null pointer is not read as text.
    EXPECT_EQ(written(cchar(0)), "");
}

TEST(Cchar, ExtractionStoresAtMostSizeMinusOne)
{
    struct Case {
        const char* input;
        int size;
        const char* stored;
        const char* left;
    };
    // Size 6 has room for five characters and the terminator. Size 3 stops after "he" and leaves
    // "llo" in the stream for the next read.
    const Case cases[] = {
        {"hello world", 6, "hello", " world"},
        {"hello", 3, "he", "llo"},
        {"  word", 10, "word", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        std::istringstream is(c.input);
        cchar s(c.size);
        is >> s;
        EXPECT_STREQ(s.buf, c.stored);
        EXPECT_EQ(s.size, c.size);
        is.clear();
        // Reads the stream buffer directly, so the blank that begins " world" is kept, where >>
        // would skip it.
        std::string rest(std::istreambuf_iterator<char>(is), {});
        EXPECT_EQ(rest, c.left);
    }
}

TEST(Cchar, ExtractionWithoutSkipwsStopsAtLeadingBlank)
{
    std::istringstream is(" word");
    is >> std::noskipws;
    cchar s(10);
    is >> s;
    // The blank ends the word before it starts: the string is empty and the stream fails.
    EXPECT_STREQ(s.buf, "");
    EXPECT_TRUE(is.fail());
}

TEST(Cchar, NoBufferReadsNothing)
{
    for (int n : {0, -5}) {
        std::istringstream is("hello");
        cchar s(n);
        is >> s;
        EXPECT_TRUE(is.good());
        // The position is still 0 and the stream still good, so not even leading characters were
        // consumed.
        EXPECT_EQ(is.tellg(), 0);
    }
}

}  // namespace
