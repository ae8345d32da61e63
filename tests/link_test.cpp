// Incoming link lists: ordered insertion, removal, copies and dump.
#include <ruzoduvuz/link.h>

#include "capture.h"
#include "net_views.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Target 7, origins 2, 4, 9 with weights 0.2, 0.4, 0.9, built by add.
neur_link<double> two_four_nine()
{
    neur_link<double> s;
    s.set_ta(7);
    // The origins go in out of order, so the tests that start from this list also rely on add to
    // sort them.
    s.add(9, 0.9);
    s.add(2, 0.2);
    s.add(4, 0.4);
    return s;
}

TEST(NeurLink, Construction)
{
    neur_link<double> none;
    EXPECT_EQ(none.ta(), 0);
    EXPECT_EQ(none.nl(), 0);
    EXPECT_EQ(none.le(), nullptr);

    neur_link<double> fresh(3, 2);
    EXPECT_EQ(fresh.ta(), 3);
    ASSERT_EQ(fresh.nl(), 2);
    // Without given origins the elements exist but are zeroed: both name origin 0 with weight 0
    // until the caller fills them in.
    EXPECT_EQ(fresh.le()[0], lelm<double>(0, 0));
    EXPECT_EQ(fresh.le()[1], lelm<double>(0, 0));

    EXPECT_EQ(neur_link<double>(3, 0).le(), nullptr);

    // Origins are taken as given, neither sorted nor checked.
    int orgs[] = {9, 2, 4};
    neur_link<double> given(5, 3, orgs);
    EXPECT_EQ(origins(given), (std::vector<int>{9, 2, 4}));
    EXPECT_EQ(given.le()[1].w(), 0);
    // del has to look through the whole list: with 9 stored first, a search that stopped at the
    // first origin above 2 would miss it.
    EXPECT_EQ(given.del(2), 0);
    EXPECT_EQ(origins(given), (std::vector<int>{9, 4}));
}

TEST(NeurLink, InitReplacesThePreviousElements)
{
    neur_link<double> s = two_four_nine();
    // init sets the target as well as the elements, so nothing of target 7 remains. A count of 0
    // leaves a null array, from which the next init has to start again.
    s.init(1, 0);
    EXPECT_EQ(s.ta(), 1);
    EXPECT_EQ(s.nl(), 0);
    EXPECT_EQ(s.le(), nullptr);
    int orgs[] = {3};
    s.init(2, 1, orgs);
    EXPECT_EQ(origins(s), (std::vector<int>{3}));
}

TEST(NeurLink, AddKeepsAscendingOrigins)
{
    struct Case {
        int org;
        std::vector<int> expected;
    };
    // The three origins land in the middle, at the front and at the end of 2, 4, 9.
    const Case cases[] = {
        {5, {2, 4, 5, 9}},
        {1, {1, 2, 4, 9}},
        {12, {2, 4, 9, 12}},
    };
    for (const Case& c : cases) {
        neur_link<double> s = two_four_nine();
        // The capture shows that a new link is added silently; add prints only when the origin is
        // already there.
        cout_capture out;
        s.add(c.org, 0.5);
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(origins(s), c.expected) << "origin " << c.org;
        EXPECT_EQ(s.ta(), 7);
    }

    neur_link<double> empty;
    cout_capture out;
    empty.add(3, 0.25);
    EXPECT_EQ(out.str(), "");
    ASSERT_EQ(empty.nl(), 1);
    EXPECT_EQ(empty.le()[0], lelm<double>(3, 0.25));
}

TEST(NeurLink, AddOfAPresentOriginOnlyReplacesTheWeight)
{
    neur_link<double> s = two_four_nine();
    cout_capture out;
    s.add(4, 0.7);
    EXPECT_EQ(out.str(), "Il y avait deja un lien entre 4 et 7.\n");
    EXPECT_EQ(origins(s), (std::vector<int>{2, 4, 9}));
    EXPECT_EQ(s.le()[1].w(), 0.7);
    EXPECT_EQ(s.le()[0].w(), 0.2);
    EXPECT_EQ(s.le()[2].w(), 0.9);
}

TEST(NeurLink, Del)
{
    neur_link<double> s = two_four_nine();
    // del returns 0 when it removed the link and 1 when there was none, so the result reads as an
    // error code and not as a success flag.
    EXPECT_EQ(s.del(4), 0);
    EXPECT_EQ(origins(s), (std::vector<int>{2, 9}));
    // Origin 9 moved down from position 2 to 1 and has to bring its own weight along.
    EXPECT_EQ(s.le()[1].w(), 0.9);

    cout_capture out;
    EXPECT_EQ(s.del(3), 1);
    EXPECT_EQ(out.str(), "Pas de lien entre 3 et 7.\n");
    EXPECT_EQ(origins(s), (std::vector<int>{2, 9}));
}

TEST(NeurLink, EmptiedListStaysUsable)
{
    neur_link<double> s(4, 0);
    s.add(1, 0.5);
    EXPECT_EQ(s.del(1), 0);
    EXPECT_EQ(s.nl(), 0);
    // Removing the last element brings back the null array of a list that never had any, and
    // copying, assigning and adding all have to cope with it.
    EXPECT_EQ(s.le(), nullptr);

    neur_link<double> copy(s);
    EXPECT_EQ(copy.nl(), 0);
    EXPECT_EQ(copy.le(), nullptr);
    // The target starts with three elements, so assigning the empty list has to drop them and take
    // over target 4.
    neur_link<double> assigned = two_four_nine();
    assigned = s;
    EXPECT_EQ(assigned.ta(), 4);
    EXPECT_EQ(assigned.nl(), 0);
    EXPECT_EQ(assigned.le(), nullptr);
    s.add(6, 0.1);
    EXPECT_EQ(origins(s), (std::vector<int>{6}));
}

TEST(NeurLink, CopiesAreDeep)
{
    const neur_link<double> source = two_four_nine();

    neur_link<double> copy(source);
    copy.le()[0].set_w(5);
    EXPECT_EQ(source.le()[0].w(), 0.2);

    // Same count: elements copied in place; other count: a new array.
    neur_link<double> same(1, 3);
    same = source;
    neur_link<double> longer(1, 5);
    longer = source;
    for (const neur_link<double>* s : {&same, &longer}) {
        EXPECT_EQ(s->ta(), 7);
        EXPECT_EQ(origins(*s), (std::vector<int>{2, 4, 9}));
        EXPECT_EQ(s->le()[2].w(), 0.9);
        // Whether the elements were copied in place or into a new array, the two lists must not
        // share storage.
        EXPECT_NE(s->le(), source.le());
    }

    neur_link<double>& alias = same;
    // The elements and the target have to survive when source and destination are the same list.
    same = alias;
    EXPECT_EQ(origins(same), (std::vector<int>{2, 4, 9}));
}

TEST(NeurLink, MovingTakesTheElements)
{
    neur_link<double> source = two_four_nine();
    // The address is noted before the move. Finding it again in moved shows that the array changed
    // owner without its elements being copied.
    const lelm<double>* elements = source.le();
    neur_link<double> moved(std::move(source));
    EXPECT_EQ(moved.le(), elements);
    EXPECT_EQ(moved.nl(), 3);
    // The list moved from ends up empty with a null pointer, so two lists never hold the same
    // array and its destructor has nothing to free.
    EXPECT_EQ(source.nl(), 0);
    EXPECT_EQ(source.le(), nullptr);

    neur_link<double> target(1, 2);
    target = std::move(moved);
    EXPECT_EQ(target.ta(), 7);
    EXPECT_EQ(origins(target), (std::vector<int>{2, 4, 9}));
    EXPECT_EQ(moved.nl(), 0);
    EXPECT_EQ(moved.le(), nullptr);
}

TEST(NeurLink, OperatorsUseOriginsAndLeaveTheLeftOperandOfPlusAndMinus)
{
    const neur_link<double> s = two_four_nine();

    const neur_link<double> plus = s + lelm<double>(5, 0.5);
    EXPECT_EQ(origins(plus), (std::vector<int>{2, 4, 5, 9}));
    const neur_link<double> minus = s - lelm<double>(4, 123);  // weight ignored
    EXPECT_EQ(origins(minus), (std::vector<int>{2, 9}));
    EXPECT_EQ(origins(s), (std::vector<int>{2, 4, 9}));

    cout_capture out;
    // The + operator works on a copy, which gets the new weight and prints the duplicate message,
    // while s keeps 0.9.
    const neur_link<double> same = s + lelm<double>(9, 0.1);
    EXPECT_EQ(out.str(), "Il y avait deja un lien entre 9 et 7.\n");
    EXPECT_EQ(same.le()[2].w(), 0.1);
    EXPECT_EQ(s.le()[2].w(), 0.9);

    neur_link<double> edited = s;
    edited += lelm<double>(3, 0.3);
    edited -= lelm<double>(2, 0);
    // Adding 3 gives 2, 3, 4, 9, and taking out 2 leaves 3 in front, so its weight is found at
    // position 0.
    EXPECT_EQ(origins(edited), (std::vector<int>{3, 4, 9}));
    EXPECT_EQ(edited.le()[0].w(), 0.3);
}

TEST(NeurLink, DumpFormat)
{
    neur_link<double> s(7, 0);
    s.add(4, 0.5);
    s.add(1, -0.25);
    cout_capture out;
    s.aff();
    neur_link<double>().aff();
    // Origin 1 comes first although it was added second, since the dump follows the stored order.
    // A list without elements prints its heading alone.
    EXPECT_EQ(out.str(),
              "Liaisons vers le neurone 7 : 2 liaisons.\n"
              "Origine : 1 ; Poids : -0.25\n"
              "Origine : 4 ; Poids : 0.5\n"
              "Liaisons vers le neurone 0 : 0 liaisons.\n");
}

}  // namespace
