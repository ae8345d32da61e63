// The network graph: construction, copies, unit and link editing, lookups,
// renumbering, size estimate and dump.
#include <ruzoduvuz/net.h>

#include "capture.h"
#include "death_output.h"
#include "net_fixtures.h"
#include "net_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Net = net<double, double>;

// The dump, as a handle on the whole state of a network.
std::string dump(const Net& n)
{
    // The capture has to be in place before aff() writes, and its text is read while the capture
    // is still alive. The dump holds the name, the counts, the units with bias and output, and the
    // links with weights, so comparing two dumps compares those in one step. It does not show the
    // addresses of the arrays, which is why tests check u() and l() separately.
    cout_capture out;
    n.aff();
    return out.str();
}

// Units 0 .. nu-1, all inputs, no lists: a blank board for list editing.
Net inputs(int nu)
{
    // A single layer is first and last at once: ni and no both become nu and fo is 0, while the
    // units keep type 0. No lists are made, so tests start from l() == nullptr and add just the
    // lists they need.
    int sizes[] = {nu};
    return Net("inputs", 1, sizes);
}

// The main fixture: a fully connected 2-3-1 perceptron.
class Net231 : public testing::Test {
protected:
    // googletest builds a new fixture object for each TEST_F, so a test may edit or wreck n
    // without affecting the next one.
    Net n = pmc_2_3_1<Net>("n231");
};

// The counts follow from the layer sizes: 2 + 3 + 1 = 6 units, 2 * 3 + 3 * 1 = 9 links, and one
// list for each unit past the input layer, 3 + 1 = 4. The first output is unit 6 - 1 = 5.
TEST_F(Net231, PmcBuildsTheFullyConnectedLayers)
{
    EXPECT_STREQ(n.nm(), "n231");
    EXPECT_EQ(n.nu(), 6);
    EXPECT_EQ(n.nl(), 9);
    EXPECT_EQ(n.nac(), 4);
    EXPECT_EQ(n.ni(), 2);
    EXPECT_EQ(n.no(), 1);
    EXPECT_EQ(n.fo(), 5);

    // Types are 0 for input, 1 for hidden and 2 for output. x is the layer and y the place within
    // the layer, starting again from 0 in the next one: unit 4 is the third hidden unit, so it
    // sits at (1, 2).
    const int types[] = {0, 0, 1, 1, 1, 2};
    const int xs[] = {0, 0, 1, 1, 1, 2};
    const int ys[] = {0, 1, 0, 1, 2, 0};
    for (int j = 0; j < 6; ++j) {
        const unit<double>& v = n.u()[j];
        EXPECT_EQ(v.nm(), "Unite " + std::to_string(j));
        EXPECT_EQ(v.t(), types[j]) << j;
        EXPECT_EQ(v.x(), xs[j]) << j;
        EXPECT_EQ(v.y(), ys[j]) << j;
        EXPECT_EQ(v.z(), 0);
        EXPECT_EQ(v.bi(), 0);
        EXPECT_EQ(v.o(), 0);
    }

    // List i goes into unit 2 + i, since the two inputs receive nothing. An index into l() is
    // therefore not a unit number, a difference the later tests depend on.
    EXPECT_EQ(targets(n), (std::vector<int>{2, 3, 4, 5}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(origins(n.l()[i]), (std::vector<int>{0, 1}));
    EXPECT_EQ(origins(n.l()[3]), (std::vector<int>{2, 3, 4}));
    for (int i = 0; i < n.nac(); ++i)
        for (int e = 0; e < n.l()[i].nl(); ++e)
            EXPECT_EQ(n.l()[i].le()[e].w(), 0);
}

TEST(NetPmc, OneLayerAndEmptyLayers)
{
    // With one layer the four units count as inputs and as outputs, so ni and no are both 4, and
    // fo is 0 because the outputs start at the first unit.
    const Net single = inputs(4);
    EXPECT_EQ(single.nu(), 4);
    EXPECT_EQ(single.nl(), 0);
    EXPECT_EQ(single.nac(), 0);
    EXPECT_EQ(single.ni(), 4);
    EXPECT_EQ(single.no(), 4);
    EXPECT_EQ(single.fo(), 0);
    EXPECT_EQ(single.l(), nullptr);
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(single.u()[j].t(), 0);

    // A layer of size 0 makes no units; the lists after it have no elements.
    int sizes[] = {2, 0, 1};
    // The output's fan-in is the size of the layer just before it, here 0, not that of the last
    // layer holding units. The list into unit 2 therefore exists but has no element array. x still
    // counts the empty layer, so the output is at x = 2.
    const Net hollow("hollow", 3, sizes);
    EXPECT_EQ(hollow.nu(), 3);
    EXPECT_EQ(hollow.nl(), 0);
    EXPECT_EQ(hollow.nac(), 1);
    EXPECT_EQ(hollow.fo(), 2);
    const unit<double>& out = hollow.u()[2];
    EXPECT_STREQ(out.nm(), "Unite 2");
    EXPECT_EQ(out.t(), 2);
    EXPECT_EQ(out.x(), 2);
    EXPECT_EQ(out.y(), 0);
    EXPECT_EQ(hollow.l()[0].ta(), 2);
    EXPECT_EQ(hollow.l()[0].nl(), 0);
    EXPECT_EQ(hollow.l()[0].le(), nullptr);
}

TEST_F(Net231, PmcAndInitReplaceWhatTheNetworkHeld)
{
    int sizes2[] = {1, 1};
    // The target held 6 units and 4 lists, so this checks that pmc() drops the old arrays and
    // counts instead of adding to them.
    n.pmc("two", 2, sizes2);
    EXPECT_STREQ(n.nm(), "two");
    EXPECT_EQ(n.nu(), 2);
    EXPECT_EQ(n.nac(), 1);
    EXPECT_EQ(n.nl(), 1);
    EXPECT_EQ(origins(n.l()[0]), (std::vector<int>{0}));

    // The arguments after the name are nu, nl, nac, ni, no and fo, then the targets, the list
    // lengths and the origins. With nac at 0 the three arrays are not needed and may be null.
    n.init("none", 1, 0, 0, 1, 0, 1, nullptr, nullptr, nullptr);
    EXPECT_STREQ(n.nm(), "none");
    EXPECT_EQ(n.nu(), 1);
    EXPECT_EQ(n.nac(), 0);
    EXPECT_EQ(n.l(), nullptr);
}

TEST(NetNames, AreCutToNineteenCharacters)
{
    int sizes[] = {1};
    // The first name has 26 letters and is cut after the 19th, "s". The second has exactly 19
    // characters, the longest length kept whole.
    Net n("abcdefghijklmnopqrstuvwxyz", 1, sizes);
    EXPECT_STREQ(n.nm(), "abcdefghijklmnopqrs");
    n.init("0123456789012345678", 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr);
    EXPECT_STREQ(n.nm(), "0123456789012345678");
}

TEST(NetInit, StoresCountsTypesAndListsAsGiven)
{
    // ta[i] is the target of list i, count[i] its length and org[i] its origins. Both orders are
    // deliberately unsorted, targets 3 then 1 and origins 2 then 0, to show that init() keeps them
    // as given.
    int ta[] = {3, 1};
    int count[] = {2, 1};
    int org3[] = {2, 0};
    int org1[] = {0};
    int* org[] = {org3, org1};
    // nl is stored as passed, even when it disagrees with the lists.
    const Net n("t", 4, 99, 2, 1, 1, 3, ta, count, org);
    EXPECT_STREQ(n.nm(), "t");
    EXPECT_EQ(n.nu(), 4);
    EXPECT_EQ(n.nl(), 99);
    EXPECT_EQ(n.nac(), 2);
    EXPECT_EQ(n.ni(), 1);
    EXPECT_EQ(n.no(), 1);
    EXPECT_EQ(n.fo(), 3);
    // Types come from position alone: below ni is input, from ni up to fo is hidden, from fo on is
    // output. With ni = 1 and fo = 3 the four units get 0, 1, 1, 2. Names stay empty, unlike those
    // made by pmc().
    const int types[] = {0, 1, 1, 2};
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(n.u()[j].t(), types[j]) << j;
        EXPECT_STREQ(n.u()[j].nm(), "");
    }
    EXPECT_EQ(targets(n), (std::vector<int>{3, 1}));
    EXPECT_EQ(origins(n.l()[0]), (std::vector<int>{2, 0}));
    EXPECT_EQ(origins(n.l()[1]), (std::vector<int>{0}));
    EXPECT_EQ(n.l()[0].le()[1].w(), 0);

    const Net blank("b", 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(blank.u(), nullptr);
    EXPECT_EQ(blank.l(), nullptr);
}

TEST(NetInit, TypingStaysWithinTheUnitArray)
{
    // fo beyond nu: every unit from ni on is hidden, no write past the array.
    const Net n("c", 3, 0, 0, 1, 0, 7, nullptr, nullptr, nullptr);
    EXPECT_EQ(n.u()[0].t(), 0);
    EXPECT_EQ(n.u()[1].t(), 1);
    EXPECT_EQ(n.u()[2].t(), 1);
    EXPECT_EQ(n.fo(), 7);

    // Negative bounds: no index lies below ni = -3 and both units are at or past fo = -1, so both
    // are typed as outputs.
    const Net m("d", 2, 0, 0, -3, 0, -1, nullptr, nullptr, nullptr);
    EXPECT_EQ(m.u()[0].t(), 2);
    EXPECT_EQ(m.u()[1].t(), 2);
}

TEST(NetConstruction, DefaultAndEmptyGiveNoArrays)
{
    const Net fresh;
    EXPECT_STREQ(fresh.nm(), "");
    EXPECT_EQ(fresh.nu() + fresh.nl() + fresh.nac() + fresh.ni() + fresh.no() + fresh.fo(), 0);
    EXPECT_EQ(fresh.u(), nullptr);
    EXPECT_EQ(fresh.l(), nullptr);

    Net n = pmc_2_3_1<Net>("n");
    n.empty();
    // Comparing with a default-built network covers the name and the counts, which empty() has to
    // reset along with the arrays.
    EXPECT_EQ(dump(n), dump(fresh));
    EXPECT_EQ(n.u(), nullptr);
    EXPECT_EQ(n.l(), nullptr);
}

TEST_F(Net231, CopiesAreDeep)
{
    // Nonzero values are set first; with the fixture's zeros, a copy that lost a bias or a weight
    // would still give the same dump.
    n.u()[2].set_bi(0.5);
    n.l()[3].le()[1].set_w(-0.5);
    const std::string before = dump(n);

    Net copy(n);
    EXPECT_EQ(dump(copy), before);
    EXPECT_NE(copy.u(), n.u());
    // The copy is changed in a unit, in a link and in its structure. If any of those arrays were
    // shared, the dump of n would change too.
    copy.u()[2].set_bi(9);
    copy.l()[3].le()[1].set_w(9);
    copy.del_neur(0);
    EXPECT_EQ(dump(n), before);

    // Assignment across sizes, both ways, and onto itself.
    Net small = inputs(1);
    // The target grows from 1 unit without lists to 6 units with 4 lists, then shrinks back, so
    // its arrays cannot simply be reused at their old size.
    small = n;
    EXPECT_EQ(dump(small), before);
    small = inputs(1);
    EXPECT_EQ(small.nu(), 1);
    EXPECT_EQ(small.nac(), 0);
    EXPECT_EQ(small.l(), nullptr);
    Net& alias = n;
    // Self-assignment: an operator that released its own arrays before reading the source would
    // have nothing left to copy.
    n = alias;
    EXPECT_EQ(dump(n), before);

    Net from_empty(n);
    from_empty = Net();
    EXPECT_EQ(from_empty.u(), nullptr);
    EXPECT_EQ(from_empty.nu(), 0);
}

TEST_F(Net231, CopiesCarryTheRenumScratchSlot)
{
    n.u()[0].set_bi(0.75);
    // Number nu, here 6, is one past the last unit and serves as a scratch place for renum(). Unit
    // 0's record is parked there, so a copy that took just the nu counted units would lose it.
    ASSERT_EQ(n.renum(0, n.nu()), 0);
    Net copy(n);
    Net assigned;
    assigned = n;
    // The origins of list 0 go from {0, 1} to {6, 1} in n, and then to {1, 1} in the copy. Unit 1
    // takes the parked name and bias, which proves that the scratch record came along with the
    // copy.
    for (Net* m : {&copy, &assigned}) {
        ASSERT_EQ(m->renum(m->nu(), 1), 0);
        EXPECT_STREQ(m->u()[1].nm(), "Unite 0");
        EXPECT_EQ(m->u()[1].bi(), 0.75);
        // The links from unit 0 went to the scratch number, now to 1.
        EXPECT_EQ(origins(m->l()[0]), (std::vector<int>{1, 1}));
    }
}

// Units are appended whatever their type, so the input added fourth gets index 3, after the first
// output. Until an output exists fo equals the number of units; the output added third fixes it at
// its own index 2, and later additions leave it there.
TEST(NetAddNeur, AppendsAndKeepsTheFirstOutput)
{
    Net n;
    struct Step {
        int type;
        int ni, no, fo;
    };
    const Step steps[] = {
        {0, 1, 0, 1},  // no output yet: fo is the number of units
        {1, 1, 0, 2},
        {2, 1, 1, 2},
        {0, 2, 1, 2},
        {2, 2, 2, 2},
    };
    int count = 0;
    for (const Step& s : steps) {
        n.add_neur("v", s.type, count, 1, 2, 0.5, 0.25);
        ++count;
        ASSERT_EQ(n.nu(), count);
        EXPECT_EQ(n.ni(), s.ni) << count;
        EXPECT_EQ(n.no(), s.no) << count;
        EXPECT_EQ(n.fo(), s.fo) << count;
        const unit<double>& v = n.u()[count - 1];
        // Unit equality ignores the output, so this passes with 0 against the stored 0.25, and the
        // output needs a check of its own. x is count - 1 because count was raised after the unit
        // was added.
        EXPECT_EQ(v, unit<double>("v", s.type, count - 1, 1, 2, 0.5, 0));
        EXPECT_EQ(v.o(), 0.25);
    }
    EXPECT_EQ(n.nac(), 0);
}

TEST(NetAddNeurDeathTest, TypeOutsideZeroToTwoEndsTheProcess)
{
    // add_neur() returns nothing, so an unknown type ends the process instead of giving an error
    // code. The statement runs in a child process, which is why it builds its own network.
    EXPECT_EXIT(on_stderr([] { Net n; n.add_neur("x", 3, 0, 0, 0, 0, 0); }),
                testing::ExitedWithCode(255), exactly("Type de neurone inconnu.\n"));
}

TEST_F(Net231, DelNeurOfAHiddenUnit)
{
    // These two links survive the deletion but change place, so their weights show whether
    // elements moved together with their origins.
    n.l()[1].le()[0].set_w(0.5);   // 0 -> 3
    n.l()[3].le()[2].set_w(-0.5);  // 4 -> 5
    // Unit 2 takes its 2 incoming links and its 1 outgoing link with it: 9 - 3 = 6. Higher units
    // move down by one, in the array as well as in targets and origins, so the marked link 4 -> 5
    // becomes 3 -> 4 and is now the second element of the last list.
    ASSERT_EQ(n.del_neur(2), 0);
    EXPECT_EQ(n.nu(), 5);
    EXPECT_EQ(n.nl(), 6);
    EXPECT_EQ(n.nac(), 3);
    EXPECT_EQ(n.ni(), 2);
    EXPECT_EQ(n.no(), 1);
    EXPECT_EQ(n.fo(), 4);
    const char* const names[] = {"Unite 0", "Unite 1", "Unite 3", "Unite 4", "Unite 5"};
    for (int j = 0; j < 5; ++j)
        EXPECT_STREQ(n.u()[j].nm(), names[j]);
    EXPECT_EQ(targets(n), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(origins(n.l()[0]), (std::vector<int>{0, 1}));
    EXPECT_EQ(origins(n.l()[1]), (std::vector<int>{0, 1}));
    EXPECT_EQ(origins(n.l()[2]), (std::vector<int>{2, 3}));
    EXPECT_EQ(n.l()[0].le()[0].w(), 0.5);
    EXPECT_EQ(n.l()[2].le()[1].w(), -0.5);
}

TEST_F(Net231, DelNeurOfAnInput)
{
    // An input has no list of its own, so the 4 lists remain and each hidden unit loses one link:
    // 9 - 3 = 6. Targets, origins and fo all shift down by one.
    ASSERT_EQ(n.del_neur(0), 0);
    EXPECT_EQ(n.nu(), 5);
    EXPECT_EQ(n.ni(), 1);
    EXPECT_EQ(n.no(), 1);
    EXPECT_EQ(n.fo(), 4);
    EXPECT_EQ(n.nac(), 4);
    EXPECT_EQ(n.nl(), 6);
    EXPECT_EQ(targets(n), (std::vector<int>{1, 2, 3, 4}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(origins(n.l()[i]), (std::vector<int>{0}));
    EXPECT_EQ(origins(n.l()[3]), (std::vector<int>{1, 2, 3}));
}

TEST_F(Net231, DelNeurOutOfRangeChangesNothing)
{
    const std::string before = dump(n);
    // 6 equals nu and is the first number past the units; renum() accepts it as scratch,
    // del_neur() does not. The refusal is a return of 1 without a message. dump() opens its own
    // capture while out is alive, so captures have to nest.
    for (int k : {-1, 6, 100}) {
        cout_capture out;
        EXPECT_EQ(n.del_neur(k), 1) << k;
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(dump(n), before) << k;
    }
}

TEST(NetDelNeur, RemovesEveryListLeftEmpty)
{
    // Lists into 1 (from 0 only), into 2 (empty already), into 3 (from 0, 1).
    int ta[] = {1, 2, 3};
    int count[] = {1, 0, 2};
    int from0[] = {0};
    int from01[] = {0, 1};
    int* org[] = {from0, nullptr, from01};
    Net n("e", 4, 3, 3, 1, 1, 3, ta, count, org);
    cout_capture out;
    // The list into 1 loses its only element and the list into 2 had none, so two neighbouring
    // lists go; a loop that stepped forward after a removal would skip the second. The list into 3
    // keeps origin 1, renumbered to 0, and its target becomes 2.
    ASSERT_EQ(n.del_neur(0), 0);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(n.nac(), 1);
    EXPECT_EQ(n.nl(), 1);
    EXPECT_EQ(targets(n), (std::vector<int>{2}));
    EXPECT_EQ(origins(n.l()[0]), (std::vector<int>{0}));
}

TEST(NetDelNeur, RemovesTheRightListWhateverTheListOrder)
{
    // Lists out of target order, as renum leaves them: into 3, then into 2.
    int ta[] = {3, 2};
    int count[] = {2, 1};
    int into3[] = {0, 1};
    int into2[] = {0};
    int* org[] = {into3, into2};
    Net n("o", 4, 3, 2, 2, 1, 3, ta, count, org);
    // The list into unit 2 is at index 1, so it has to be found by its target. The list into 3
    // remains with both links, 3 - 1 = 2, and its target drops to 2.
    ASSERT_EQ(n.del_neur(2), 0);
    EXPECT_EQ(n.nac(), 1);
    EXPECT_EQ(n.nl(), 2);
    EXPECT_EQ(targets(n), (std::vector<int>{2}));
    EXPECT_EQ(origins(n.l()[0]), (std::vector<int>{0, 1}));
}

TEST(NetDelNeur, TheOnlyUnitCanGo)
{
    Net n = inputs(1);
    // Removing the last unit leaves a null unit array. Copying, adding and emptying all have to
    // work from that state, which the rest of the test goes through.
    ASSERT_EQ(n.del_neur(0), 0);
    EXPECT_EQ(n.nu(), 0);
    EXPECT_EQ(n.ni(), 0);
    EXPECT_EQ(n.fo(), 0);
    EXPECT_EQ(n.u(), nullptr);
    Net copy(n);
    EXPECT_EQ(copy.u(), nullptr);
    n.add_neur("back", 2, 0, 0, 0, 0, 0);
    EXPECT_EQ(n.nu(), 1);
    EXPECT_EQ(n.fo(), 0);
    n.empty();
    EXPECT_EQ(n.nu(), 0);
}

TEST(NetAddLink, InsertsInTargetOrder)
{
    // add_link(ta, n) makes a list into ta with n elements. Adding 5, then 1, then 3 exercises
    // insertion at the front and in the middle; 0 and 9 then cover both ends. nl grows by n each
    // time: 3 + 2 + 0 + 1 + 1 = 7.
    Net n = inputs(10);
    ASSERT_EQ(n.add_link(5, 3), 0);
    ASSERT_EQ(n.add_link(1, 2), 0);
    EXPECT_EQ(n.nl(), 5);
    ASSERT_EQ(n.add_link(3, 0), 0);
    EXPECT_EQ(targets(n), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(n.nac(), 3);
    EXPECT_EQ(n.nl(), 5);
    EXPECT_EQ(n.l()[1].le(), nullptr);
    ASSERT_EQ(n.add_link(0, 1), 0);
    ASSERT_EQ(n.add_link(9, 1), 0);
    EXPECT_EQ(targets(n), (std::vector<int>{0, 1, 3, 5, 9}));
    EXPECT_EQ(n.nl(), 7);
    // New elements start as origin 0 with weight 0 and count as links at once. A caller that wants
    // to fill a list with add_le() starts it with length 0, as NetAddLe does.
    EXPECT_EQ(n.l()[4].le()[0], lelm<double>(0, 0));
}

TEST(NetAddLink, AnExistingTargetIsResetAndRefused)
{
    Net n = inputs(6);
    n.add_link(1, 1);
    n.add_link(5, 3);
    n.l()[1].le()[0].set(4, 0.5);
    cout_capture out;
    // A return of 1 does not mean that nothing changed. The existing list is rebuilt with the new
    // length and zeroed elements, losing the origin 4 set above, and nl goes from 1 + 3 to 1 + 2.
    EXPECT_EQ(n.add_link(5, 2), 1);
    EXPECT_EQ(out.str(), "Le lien vers 5 existe deja.\n");
    EXPECT_EQ(n.nac(), 2);
    EXPECT_EQ(n.nl(), 3);
    ASSERT_EQ(n.l()[1].nl(), 2);
    EXPECT_EQ(n.l()[1].le()[0], lelm<double>(0, 0));
    EXPECT_EQ(n.l()[1].le()[1], lelm<double>(0, 0));
}

TEST(NetDelLink, RemovesTheListOrRefuses)
{
    Net n = inputs(6);
    {
        cout_capture out;
        // Two refusals have different messages: this one when the network has no list at all, the
        // one below when it has lists but none into the given target.
        EXPECT_EQ(n.del_link(3), 1);
        EXPECT_EQ(out.str(), "Il n'y a aucun lien a enlever.\n");
    }

    n.add_link(3, 2);
    n.add_link(5, 1);
    const std::string before = dump(n);
    {
        cout_capture out;
        EXPECT_EQ(n.del_link(4), 1);
        EXPECT_EQ(out.str(), "Pas de lien vers 4.\n");
    }
    EXPECT_EQ(dump(n), before);

    // nl drops by the length of the removed list, 3 - 2 = 1. When the last list goes, the array
    // itself becomes null, the same state as a network built without lists.
    EXPECT_EQ(n.del_link(3), 0);
    EXPECT_EQ(targets(n), (std::vector<int>{5}));
    EXPECT_EQ(n.nl(), 1);
    EXPECT_EQ(n.del_link(5), 0);
    EXPECT_EQ(n.nac(), 0);
    EXPECT_EQ(n.nl(), 0);
    EXPECT_EQ(n.l(), nullptr);

    // A network left without lists still copies and edits.
    Net copy(n);
    EXPECT_EQ(copy.l(), nullptr);
    EXPECT_EQ(n.add_link(2, 1), 0);
    EXPECT_EQ(n.nac(), 1);
}

TEST(NetAddLe, AddsOrReweightsLinks)
{
    Net n = inputs(6);
    n.add_link(5, 0);
    {
        cout_capture out;
        // The arguments are target, origin and weight. add_le() never creates a list: without one
        // into the target it returns 1 and prints nothing.
        EXPECT_EQ(n.add_le(4, 0, 0.1), 1);  // no list into 4
        EXPECT_EQ(n.add_le(5, 2, 0.3), 0);
        EXPECT_EQ(out.str(), "");
    }
    EXPECT_EQ(n.nl(), 1);

    {
        cout_capture out;
        // A pair already linked still returns 0; the message is the only sign that no element was
        // added, and nl stays at 1.
        EXPECT_EQ(n.add_le(5, 2, 0.3), 0);
        EXPECT_EQ(out.str(), "Il y avait deja un lien entre 2 et 5.\n");
    }
    EXPECT_EQ(n.nl(), 1);
    EXPECT_EQ(n.l()[0].le()[0], lelm<double>(2, 0.3));

    // Origin 0 is added after origin 2 but is placed before it: add_le() keeps origins in
    // increasing order here.
    EXPECT_EQ(n.add_le(5, 0, -0.3), 0);
    EXPECT_EQ(n.nl(), 2);
    EXPECT_EQ(origins(n.l()[0]), (std::vector<int>{0, 2}));
}

TEST_F(Net231, DelLe)
{
    {
        cout_capture out;
        // The arguments are target, then origin. A missing list fails silently, while a list that
        // lacks the origin, as in the next block, fails with a message.
        EXPECT_EQ(n.del_le(1, 0), 1);  // no list into 1
        EXPECT_EQ(out.str(), "");
    }
    {
        cout_capture out;
        EXPECT_EQ(n.del_le(5, 0), 1);
        EXPECT_EQ(out.str(), "Pas de lien entre 0 et 5.\n");
    }
    EXPECT_EQ(n.nl(), 9);

    // Taking 0 -> 2 and then 1 -> 2 empties the list into unit 2. The list is then removed too, so
    // nac drops to 3 and get_link(2) finds nothing.
    EXPECT_EQ(n.del_le(2, 0), 0);
    EXPECT_EQ(n.nl(), 8);
    EXPECT_EQ(origins(n.l()[0]), (std::vector<int>{1}));
    EXPECT_EQ(n.del_le(2, 1), 0);  // the last element takes the list with it
    EXPECT_EQ(n.nl(), 7);
    EXPECT_EQ(n.nac(), 3);
    EXPECT_EQ(n.get_link(2), -1);
    EXPECT_EQ(targets(n), (std::vector<int>{3, 4, 5}));
}

TEST_F(Net231, Lookups)
{
    // The output is not compared.
    EXPECT_EQ(n.get_neur(unit<double>("Unite 3", 1, 1, 1, 0, 0, 77)), 3);
    EXPECT_EQ(n.get_neur(unit<double>("Unite 3", 1, 1, 1, 0, 0.5, 0)), -1);
    // Assigning the whole record makes units 1 and 4 equal, and the lookup returns the lower
    // index.
    n.u()[4] = n.u()[1];
    EXPECT_EQ(n.get_neur(n.u()[1]), 1);  // the first of two equal units

    // get_link() gives the index of the list, not a unit number: the list into 5 is at index 3.
    // Without a list it gives -1, whereas nlink(), which counts the elements, gives 0.
    EXPECT_EQ(n.get_link(5), 3);
    EXPECT_EQ(n.get_link(2), 0);
    EXPECT_EQ(n.get_link(0), -1);
    EXPECT_EQ(Net().get_link(0), -1);
    EXPECT_EQ(n.nlink(5), 3);
    EXPECT_EQ(n.nlink(3), 2);
    EXPECT_EQ(n.nlink(0), 0);
}

TEST_F(Net231, RenumRotationExchangesTwoUnits)
{
    n.u()[0].set_bi(0.1);
    n.u()[1].set_bi(0.2);
    n.l()[0].le()[0].set_w(0.5);   // 0 -> 2
    n.l()[0].le()[1].set_w(-0.5);  // 1 -> 2
    const unit<double> was0 = n.u()[0], was1 = n.u()[1];

    cout_capture out;
    // Units are exchanged through the scratch number nu, in this order. The origins of list 0 go
    // {0, 1}, {6, 1}, {6, 0}, {1, 0}. Starting with 1 -> 0 would make both origins 0 and overwrite
    // unit 0, and the two could no longer be told apart.
    ASSERT_EQ(n.renum(0, n.nu()), 0);
    ASSERT_EQ(n.renum(1, 0), 0);
    ASSERT_EQ(n.renum(n.nu(), 1), 0);
    EXPECT_EQ(out.str(), "");

    EXPECT_EQ(n.u()[0], was1);
    EXPECT_EQ(n.u()[1], was0);
    // Every reference followed its unit; element order is not restored.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(origins(n.l()[i]), (std::vector<int>{1, 0}));
    // Weights stay with their elements: the link that came from unit 0 with 0.5 now names origin
    // 1, where that unit lives.
    EXPECT_EQ(n.l()[0].le()[0], lelm<double>(1, 0.5));
    EXPECT_EQ(n.l()[0].le()[1], lelm<double>(0, -0.5));
    EXPECT_EQ(origins(n.l()[3]), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(n.nu(), 6);
    EXPECT_EQ(n.nl(), 9);
}

TEST_F(Net231, RenumRewritesTargetsAndKeepsTheSource)
{
    // A single renum() without the rest of a rotation: unit 2's old record is overwritten, and two
    // lists end up with the same target.
    ASSERT_EQ(n.renum(5, 2), 0);
    EXPECT_STREQ(n.u()[2].nm(), "Unite 5");
    EXPECT_STREQ(n.u()[5].nm(), "Unite 5");  // unit a keeps its record
    // The list into 5 now goes into 2; the old list into 2 is untouched, and
    // the list order is not restored.
    EXPECT_EQ(targets(n), (std::vector<int>{2, 3, 4, 2}));
    EXPECT_EQ(origins(n.l()[3]), (std::vector<int>{2, 3, 4}));
}

TEST_F(Net231, RenumRefusesBadNumbers)
{
    const std::string before = dump(n);
    struct Case {
        int a, b;
        const char* message;
    };
    // Numbers from 0 to nu are accepted, so 7 is the first one too large. 6 is valid as source or
    // as destination, as the rotation test shows, but moving the scratch place onto itself is
    // refused.
    const Case cases[] = {
        {7, 0, "Renum: mauvais nos de neurones : 7 vers 0.\n"},
        {6, 6, "Renum: mauvais nos de neurones : 6 vers 6.\n"},
        {0, 7, "Renum: mauvais nos de neurones : 0 vers 7.\n"},
        {-1, 0, "Renum: mauvais nos de neurones : -1 vers 0.\n"},
        {0, -1, "Renum: mauvais nos de neurones : 0 vers -1.\n"},
    };
    for (const Case& c : cases) {
        cout_capture out;
        EXPECT_EQ(n.renum(c.a, c.b), 1) << c.a << " " << c.b;
        EXPECT_EQ(out.str(), c.message);
        EXPECT_EQ(dump(n), before);
    }
}

TEST_F(Net231, UnitOperators)
{
    const std::string before = dump(n);
    const unit<double> extra("extra", 1, 3, 0, 0, 0.5, 0.25);

    // The binary operators work on a copy and leave n as it was. The output is checked separately
    // because unit equality ignores it.
    const Net plus = n + extra;
    EXPECT_EQ(dump(n), before);
    EXPECT_EQ(plus.nu(), 7);
    EXPECT_EQ(plus.u()[6], extra);
    EXPECT_EQ(plus.u()[6].o(), 0.25);

    const Net minus = n - n.u()[2];
    EXPECT_EQ(dump(n), before);
    EXPECT_EQ(minus.nu(), 5);
    EXPECT_EQ(minus.nac(), 3);

    n += extra;
    EXPECT_EQ(n.nu(), 7);
    // -= looks the unit up by equality and deletes the match. Getting the first dump back shows
    // that the counts and fo are restored as well as the units.
    n -= extra;
    EXPECT_EQ(dump(n), before);

    cout_capture out;
    // A unit that matches none leaves the network unchanged and prints nothing.
    n -= unit<double>("absent");
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(dump(n), before);
}

TEST_F(Net231, ListOperators)
{
    // A list into unit 1, started empty and then given one element. Unit 1 is an input without a
    // list, so the sum gains a list, which goes in front to keep target order, and one link: 9 + 1
    // = 10.
    neur_link<double> into1(1, 0);
    into1.add(0, 0.5);
    const std::string before = dump(n);

    const Net plus = n + into1;
    EXPECT_EQ(dump(n), before);
    EXPECT_EQ(targets(plus), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(plus.nl(), 10);
    EXPECT_EQ(plus.l()[0].le()[0], lelm<double>(0, 0.5));

    // A target with a list already: the message, then s's elements replace it.
    neur_link<double> into5(5, 0);
    into5.add(0, 0.25);
    into5.add(4, -0.25);
    cout_capture out;
    // The three old elements into unit 5 give way to the two of into5, so nl becomes 9 - 3 + 2 = 8
    // while the number of lists stays 4.
    n += into5;
    EXPECT_EQ(out.str(), "Le lien vers 5 existe deja.\n");
    EXPECT_EQ(n.nac(), 4);
    EXPECT_EQ(n.nl(), 8);
    ASSERT_EQ(n.l()[3].nl(), 2);
    EXPECT_EQ(n.l()[3].le()[0], lelm<double>(0, 0.25));
    EXPECT_EQ(n.l()[3].le()[1], lelm<double>(4, -0.25));
}

TEST_F(Net231, Bytesize)
{
    EXPECT_EQ(Net().bytesize(), 1272);
    // The estimate is a base of 1272 plus 72 per unit, 18 per list and 14 per link. Lists of 2 or
    // 3 elements add no extra line.
    EXPECT_EQ(n.bytesize(), 1272 + 72 * 6 + 18 * 4 + 14 * 9);
    // Lists of 8 and 17 elements count 1 and 2 extra lines.
    int eight[] = {8, 1};
    EXPECT_EQ(Net("e", 2, eight).bytesize(), 1272 + 72 * 9 + 18 + 14 * 8 + 18);
    int seventeen[] = {17, 1};
    // 18 units, one list and 17 links with two extra lines of 18: 1272 + 1296 + 18 + 238 + 36 =
    // 2860.
    EXPECT_EQ(Net("s", 2, seventeen).bytesize(), 2860);
}

TEST(NetAff, DumpFormat)
{
    int ta[] = {1};
    int count[] = {1};
    int from0[] = {0};
    int* org[] = {from0};
    Net n("mini", 2, 1, 1, 1, 1, 1, ta, count, org);
    n.l()[0].le()[0].set_w(0.5);
    // Unit 0 keeps the empty name from init(), so the dump shows a blank there, while this unit
    // shows the filled form. The arguments are name, type, x, y, z, bias and output; the fractions
    // are exact in binary and print without rounding.
    n.u()[1].set("out", 2, 1, 0, 0, -0.25, 0.75);
    EXPECT_EQ(dump(n),
              "\nRESEAU : mini\n\n"
              "Nb de neurones   : 2\n"
              "Nb de connexions : 1\n"
              "Nb d'arrivees    : 1\n"
              "Nb d'entrees     : 1\n"
              "Nb de sorties    : 1\n"
              "No 1ere sortie   : 1\n\n"
              "NEURONES:\n\n"
              "Neurone 0:\n"
              "Neurone  :\nType   : ENTREE\nbiais  : 0\nsortie : 0\nCoord  : 0 , 0 , 0\n\n"
              "Neurone 1:\n"
              "Neurone out :\nType   : SORTIE\nbiais  : -0.25\nsortie : 0.75\nCoord  : 1 , 0 , 0\n\n"
              "\nLIAISONS:\n\n"
              "Liaison 0:\n"
              "Liaisons vers le neurone 1 : 1 liaisons.\n"
              "Origine : 0 ; Poids : 0.5\n");
}

// Records the virtual operations the network calls on itself.
class Spy : public Net {
public:
    using Net::Net;
    // Overrides record their name before calling the base version, so an outer edit is listed
    // ahead of the edits it triggers.
    std::vector<std::string> calls;

    void add_neur(const char* name, int t, int x, int y, int z, double bi, double o) override
    {
        calls.push_back("add_neur");
        Net::add_neur(name, t, x, y, z, bi, o);
    }
    int del_neur(int k) override
    {
        calls.push_back("del_neur");
        return Net::del_neur(k);
    }
    int add_link(int ta, int n) override
    {
        calls.push_back("add_link");
        return Net::add_link(ta, n);
    }
    int del_link(int ta) override
    {
        // The target is recorded as well, because one del_neur() can remove several lists and the
        // test checks which ones and in what order.
        calls.push_back("del_link " + std::to_string(ta));
        return Net::del_link(ta);
    }
    int get_neur(const unit<double>& v) override
    {
        calls.push_back("get_neur");
        return Net::get_neur(v);
    }
    int get_link(int ta) override
    {
        calls.push_back("get_link");
        return Net::get_link(ta);
    }
    int nlink(int ta) override
    {
        calls.push_back("nlink");
        return Net::nlink(ta);
    }
};

TEST(NetVirtualCalls, EditsReachTheDerivedOperations)
{
    using Calls = std::vector<std::string>;
    Spy s = pmc_2_3_1<Spy>("spy");

    s.calls.clear();
    // The list into the removed unit goes through the virtual del_link(). Later steps build on the
    // result: 5 units, with the output now number 4.
    s.del_neur(2);
    EXPECT_EQ(s.calls, (Calls{"del_neur", "del_link 2"}));

    s.calls.clear();
    s += unit<double>("u", 1);
    EXPECT_EQ(s.calls, (Calls{"add_neur"}));

    s.calls.clear();
    // The unit just added has no list into it, so its deletion makes no del_link() call.
    s -= unit<double>("u", 1);
    EXPECT_EQ(s.calls, (Calls{"get_neur", "del_neur"}));

    s.calls.clear();
    s += neur_link<double>(0, 1);
    EXPECT_EQ(s.calls, (Calls{"add_link"}));

    s.calls.clear();
    s.add_le(0, 1, 0.5);
    EXPECT_EQ(s.calls, (Calls{"get_link"}));

    // del_le finds the list by the network's own lookup; only the emptiness
    // test and the removal of the emptied list are virtual.
    s.calls.clear();
    s.del_le(0, 0);
    // The first del_le() leaves origin 1 in the list, so just nlink() is recorded; this one
    // empties it, so del_link() follows.
    s.del_le(0, 1);
    EXPECT_EQ(s.calls, (Calls{"nlink", "nlink", "del_link 0"}));

    // Lists left empty by a unit's removal go through del_link as well.
    s.calls.clear();
    s.add_link(1, 0);
    // A second clear drops the add_link() used to set up an empty list into unit 1.
    s.calls.clear();
    // The list into unit 4 goes first, then the empty one into unit 1, although unit 4 never fed
    // it. The hidden units' lists keep their links from 0 and 1 and stay.
    s.del_neur(4);
    EXPECT_EQ(s.calls, (Calls{"del_neur", "del_link 4", "del_link 1"}));
}

}  // namespace
