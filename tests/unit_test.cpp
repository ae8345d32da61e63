// Units and link elements: storage, the fatal type check, comparisons, dumps.
#include <ruzoduvuz/lelm.h>
#include <ruzoduvuz/unit.h>

#include "capture.h"
#include "death_output.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {


// Types 0, 1 and 2 are the whole accepted range. Both sides are tried, 3 and 7 above, -1 and -2
// below, through each way in that takes a type: set_t, the constructor and set.
TEST(UnitDeathTest, TypeOutsideZeroToTwoEndsTheProcess)
{
    const std::string message = exactly("Type de neurone inconnu.\n");
    // EXPECT_EXIT runs the statement in a child process and matches its message against that
    // child's stderr only, so the unit is built inside the lambda and the test program itself
    // carries on.
    EXPECT_EXIT(on_stderr([] { unit<double> v; v.set_t(3); }),
                testing::ExitedWithCode(255), message);
    EXPECT_EXIT(on_stderr([] { unit<double> v; v.set_t(-1); }),
                testing::ExitedWithCode(255), message);
    EXPECT_EXIT(on_stderr([] { unit<double> v("a", 7); }),
                testing::ExitedWithCode(255), message);
    EXPECT_EXIT(on_stderr([] { unit<double> v; v.set("a", -2, 0, 0, 0, 0, 0); }),
                testing::ExitedWithCode(255), message);
}

TEST(Unit, StoresEveryField)
{
    // The order is name, type, x, y, z, bias, output, the same for set. The fractions used here
    // are exact in binary, so EXPECT_EQ can compare without a tolerance.
    unit<double> v("Unite 3", 1, 1, 2, 3, 0.5, 0.25);
    EXPECT_STREQ(v.nm(), "Unite 3");
    EXPECT_EQ(v.t(), 1);
    EXPECT_EQ(v.x(), 1);
    EXPECT_EQ(v.y(), 2);
    EXPECT_EQ(v.z(), 3);
    EXPECT_EQ(v.bi(), 0.5);
    EXPECT_EQ(v.o(), 0.25);

    // set fills every field first, then each setter replaces its own with a new number, for
    // example type 2 by 0 and output -2 by 4. A setter that did nothing would leave set's value
    // and fail below. The name has no later setter, so "b" shows that the others leave it alone.
    v.set("b", 2, 4, 5, 6, -1, -2);
    v.set_t(0);
    v.set_coord(7, 8, 9);
    v.set_bi(3);
    v.set_o(4);
    EXPECT_STREQ(v.nm(), "b");
    EXPECT_EQ(v.t(), 0);
    EXPECT_EQ(v.x(), 7);
    EXPECT_EQ(v.y(), 8);
    EXPECT_EQ(v.z(), 9);
    EXPECT_EQ(v.bi(), 3);
    EXPECT_EQ(v.o(), 4);

    unit<double> copy;
    copy = v;
    EXPECT_STREQ(copy.nm(), "b");
    EXPECT_EQ(copy.o(), 4);
}

TEST(Unit, NamesAreKeptToElevenCharacters)
{
    // Eleven characters fit whole; the 26 letters given next are cut after "k", and a null name
    // reads back as an empty string.
    unit<double> v("abcdefghijk");
    EXPECT_STREQ(v.nm(), "abcdefghijk");
    v.set_nm("abcdefghijklmnopqrstuvwxyz");
    EXPECT_STREQ(v.nm(), "abcdefghijk");
    v.set_nm(nullptr);
    EXPECT_STREQ(v.nm(), "");
}

TEST(Unit, EqualityIgnoresOnlyTheOutput)
{
    const unit<double> base("n", 1, 1, 2, 3, 0.5, 0.25);
    EXPECT_TRUE(base == unit<double>("n", 1, 1, 2, 3, 0.5, 99));

    // Each row changes a single field of base, so a comparison that skipped that field would find
    // the row equal and fail here.
    const unit<double> differing[] = {
        unit<double>("m", 1, 1, 2, 3, 0.5, 0.25),    // name
        unit<double>("n", 2, 1, 2, 3, 0.5, 0.25),    // type
        unit<double>("n", 1, 0, 2, 3, 0.5, 0.25),    // x
        unit<double>("n", 1, 1, 0, 3, 0.5, 0.25),    // y
        unit<double>("n", 1, 1, 2, 0, 0.5, 0.25),    // z
        unit<double>("n", 1, 1, 2, 3, 0.75, 0.25),   // bias
    };
    for (const unit<double>& v : differing) {
        EXPECT_FALSE(base == v) << v.nm() << " " << v.t();
        EXPECT_TRUE(base != v);
    }

    // NaN is unequal even to itself, so a unit with a NaN bias differs from itself. A shortcut
    // that compared addresses or raw bytes would break this.
    const unit<double> nan_bias("n", 1, 0, 0, 0, std::nan(""), 0);
    EXPECT_FALSE(nan_bias == nan_bias);
    EXPECT_TRUE(nan_bias != nan_bias);
}

TEST(Unit, OrderingComparesTypesAlone)
{
    // The names, coordinates and biases are chosen to mislead: input has bias 100 against hidden's
    // -5, yet type 0 still sorts below type 1. The two inputs tie, so both <= and >= hold although
    // == would tell them apart by name.
    const unit<double> input("zzz", 0, 9, 9, 9, 100, 100);
    const unit<double> other_input("aaa", 0, 0, 0, 0, -5, 0);
    const unit<double> hidden("aaa", 1, 0, 0, 0, -5, 0);

    EXPECT_FALSE(input < other_input);
    EXPECT_FALSE(input > other_input);
    EXPECT_TRUE(input <= other_input);
    EXPECT_TRUE(input >= other_input);

    EXPECT_TRUE(hidden > input);
    EXPECT_TRUE(hidden >= input);
    EXPECT_TRUE(input < hidden);
    EXPECT_TRUE(input <= hidden);
    EXPECT_FALSE(hidden < input);
    EXPECT_FALSE(hidden <= input);
}

TEST(Unit, DumpFormat)
{
    // The text is compared to the byte. An empty name leaves two spaces before the colon, types 0,
    // 1 and 2 print as ENTREE, CACHE and SORTIE, and 1e-7 comes out as 1e-07.
    cout_capture out;
    unit<double>().aff();
    unit<double>("Unite 3", 1, 1, 0, 0, 0.5, 0.25).aff();
    unit<double>("s", 2, -1, 2, 3, -1.5, 1e-7).aff();
    EXPECT_EQ(out.str(),
              "Neurone  :\nType   : ENTREE\nbiais  : 0\nsortie : 0\nCoord  : 0 , 0 , 0\n\n"
              "Neurone Unite 3 :\nType   : CACHE\nbiais  : 0.5\nsortie : 0.25\n"
              "Coord  : 1 , 0 , 0\n\n"
              "Neurone s :\nType   : SORTIE\nbiais  : -1.5\nsortie : 1e-07\n"
              "Coord  : -1 , 2 , 3\n\n");
}

TEST(Lelm, DefaultsAndSetters)
{
    lelm<double> e;
    EXPECT_EQ(e.org(), 0);
    EXPECT_EQ(e.w(), 0);
    e.set(4, 0.5);
    EXPECT_EQ(e.org(), 4);
    EXPECT_EQ(e.w(), 0.5);
    e.set_or(7);
    e.set_w(-2);
    EXPECT_EQ(e.org(), 7);
    EXPECT_EQ(e.w(), -2);
}

TEST(Lelm, EqualityNeedsBothFieldsOrderingOnlyTheWeight)
{
    // a and b share weight 0.5 but not origin, so they are unequal while neither sorts first; a <=
    // b therefore does not mean less or equal in the sense of ==.
    const lelm<double> a(1, 0.5), b(2, 0.5), c(1, 0.75);
    EXPECT_TRUE(a == lelm<double>(1, 0.5));
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);
    EXPECT_FALSE(a == c);
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(a > b);
    EXPECT_TRUE(a <= b);
    EXPECT_TRUE(a >= b);
    EXPECT_TRUE(a < c);
    EXPECT_TRUE(c > a);
    EXPECT_FALSE(c <= a);
    EXPECT_FALSE(a >= c);
}

TEST(Lelm, DumpFormat)
{
    cout_capture out;
    lelm<double>(4, 0.5).aff();
    lelm<double>().aff();
    EXPECT_EQ(out.str(), "Origine : 4 ; Poids : 0.5\nOrigine : 0 ; Poids : 0\n");
}

}  // namespace
