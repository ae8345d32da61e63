// The layered perceptron's layer table: construction, addressing, per-layer
// editing, reading from SNNS files and the dump.
#include <ruzoduvuz/mlp.h>

#include "capture.h"
#include "files.h"
#include "net_fixtures.h"
#include "net_views.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

using perceptron = mlp<double, double>;

// Unit types in unit order: 0 for an input, 1 for a hidden unit, 2 for an output.
std::vector<int> types(const perceptron& m)
{
    std::vector<int> result;
    for (int i = 0; i < m.nu(); ++i)
        result.push_back(m.u()[i].t());
    return result;
}

// The name as read from a file, without the blanks of its column.
std::string trimmed(const char* name)
{
    // A name made of blanks alone gives an empty string: the search returns npos, and erasing npos
    // characters from the start removes everything.
    std::string s(name);
    s.erase(0, s.find_first_not_of(' '));
    return s;
}

TEST(MlpConstruction, InitStoresTheTableAndBuildsFullLayers)
{
    int sizes[] = {2, 3, 1};
    perceptron m("m", 3, sizes);
    EXPECT_EQ(table(m), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(m.nu(), 6);
    // Full connection between neighbouring layers gives 2*3 + 3*1 = 9 links. Units that receive
    // links have one list each, so there are 3 + 1 = 4 lists.
    EXPECT_EQ(m.nl(), 9);
    EXPECT_EQ(m.nac(), 4);
    EXPECT_EQ(types(m), (std::vector<int>{0, 0, 1, 1, 1, 2}));
    // The table is the perceptron's own copy.
    sizes[1] = 7;
    EXPECT_EQ(m.couch()[1], 3);
}

TEST(MlpConstruction, CopiesOwnTheirTable)
{
    perceptron m = pmc_2_3_1<perceptron>("m");
    perceptron copy(m);
    int other_sizes[] = {1, 1};
    perceptron assigned("a", 2, other_sizes);
    assigned = m;
    // The source's table is changed after both copies were made; a shared table would show the 9
    // in them too.
    m.couch()[0] = 9;
    EXPECT_EQ(table(copy), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(table(assigned), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(assigned.nu(), 6);
    EXPECT_EQ(assigned.nl(), 9);

    // Self-assignment must not release the table before reading it.
    assigned = assigned;
    EXPECT_EQ(table(assigned), (std::vector<int>{2, 3, 1}));

    // A default-made perceptron has no table, and assigning it has to drop the target's old one
    // instead of keeping it.
    perceptron none;
    assigned = none;
    EXPECT_EQ(assigned.nc(), 0);
    EXPECT_EQ(assigned.couch(), nullptr);
}

TEST(MlpConstruction, EmptyReleasesTheTable)
{
    perceptron m = pmc_2_3_1<perceptron>("m");
    m.empty();
    EXPECT_EQ(m.nc(), 0);
    EXPECT_EQ(m.couch(), nullptr);
    EXPECT_EQ(m.nu(), 0);
    EXPECT_EQ(m.nac(), 0);
}

TEST(MlpDump, HeadingThenTheNetworkDump)
{
    perceptron m = pmc_2_3_1<perceptron>("m");
    cout_capture out;
    m.aff();
    const std::string dump = out.str();
    const std::string heading =
        "\nPerceptron Multi-couches : 3 couches :\n--------------------------\n";
    // Stopping here on a mismatch matters: on a dump shorter than the heading, the substr below
    // would throw.
    ASSERT_EQ(dump.substr(0, heading.size()), heading);
    EXPECT_EQ(dump.substr(heading.size(), 14), "\nRESEAU : m\n\nN");
}

// Addresses are a layer and a rank within it, both from 0. With sizes 2, 3, 1 the layers start at
// units 0, 2 and 5, so (1, 2) is unit 2 + 2 = 4. Lists are numbered apart from units: unit 2 has
// list 0 and unit 5 has list 3.
TEST(MlpAddressing, UnitsAndListsByLayer)
{
    perceptron m = pmc_2_3_1<perceptron>("m");
    EXPECT_EQ(m.get_neur(0, 1), 1);
    EXPECT_EQ(m.get_neur(1, 2), 4);
    EXPECT_EQ(m.get_neur(2, 0), 5);
    EXPECT_EQ(m.get_link(1, 0), 0);
    EXPECT_EQ(m.get_link(2, 0), 3);
    EXPECT_EQ(m.get_link(0, 1), -1);  // inputs have no list
    // The network graph's forms stay reachable.
    EXPECT_EQ(m.get_link(5), 3);
}

TEST(MlpAddressing, OutOfRangeGivesMinusOne)
{
    perceptron m = pmc_2_3_1<perceptron>("m");
    // The cases sit just outside the table: layer 3 of three layers, rank 2 in a layer of two,
    // rank 3 in a layer of three. The empty perceptron below has no table to look in at all.
    const int cases[][2] = {{-1, 0}, {3, 0}, {0, 2}, {1, -1}, {1, 3}, {2, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(m.get_neur(c[0], c[1]), -1) << c[0] << "," << c[1];
        EXPECT_EQ(m.get_link(c[0], c[1]), -1) << c[0] << "," << c[1];
    }
    perceptron empty;
    EXPECT_EQ(empty.get_neur(0, 0), -1);
}

// ---------------------------------------------------------------- add_neur

TEST(MlpAddNeur, RefusesLayersThatCannotBeMade)
{
    perceptron m = pmc_2_3_1<perceptron>("m");
    // Layers 0 to 2 exist and 3 could be opened as the next one. Layer 4 would leave a gap, so it
    // is refused like -1.
    for (int k : {-1, 4}) {
        cout_capture out;
        m.add_neur("x", k, 0, 0);
        EXPECT_EQ(out.str(),
                  "Pas de couche " + std::to_string(k) + " a creer.\n");
    }
    EXPECT_EQ(m.nu(), 6);
    EXPECT_EQ(table(m), (std::vector<int>{2, 3, 1}));
}

TEST(MlpAddNeur, NewLastLayerTurnsFormerOutputsHidden)
{
    perceptron m = pmc_2_3_1<perceptron>("m");
    m.add_neur("new", 3, 0.5, 0.25);
    EXPECT_EQ(table(m), (std::vector<int>{2, 3, 1, 1}));
    EXPECT_EQ(types(m), (std::vector<int>{0, 0, 1, 1, 1, 1, 2}));
    const unit<double>& u = m.u()[6];
    EXPECT_STREQ(u.nm(), "new");
    EXPECT_EQ(u.x(), 3);
    // y is the layer's size once the unit is in it, so it counts from 1: 1 for this unit, 4 for
    // the fourth unit of layer 1 in the next test.
    EXPECT_EQ(u.y(), 1);
    EXPECT_EQ(u.z(), 0);
    EXPECT_EQ(u.bi(), 0.5);
    EXPECT_EQ(u.o(), 0.25);
    // No unit moved, no link was added.
    EXPECT_EQ(m.l()[3].ta(), 5);
    EXPECT_EQ(origins(m.l()[3]), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(m.nl(), 9);
    EXPECT_EQ(m.nac(), 4);
    // The counts follow the types.
    EXPECT_EQ(m.ni(), 2);
    EXPECT_EQ(m.no(), 1);
    // fo() is the index of the first output unit. It moves from 5 to 6 because the old output has
    // become hidden.
    EXPECT_EQ(m.fo(), 6);
}

// A unit joins at the end of its layer, so "h" takes index 5 and the output moves to 6. The
// output's list must follow its unit, while origins 2 to 4 lie below the insertion and keep their
// numbers.
TEST(MlpAddNeur, InsideALayerShiftsTheUnitsAfterIt)
{
    perceptron m = pmc_2_3_1<perceptron>("m");
    m.add_neur("h", 1, 0, 0);
    EXPECT_EQ(table(m), (std::vector<int>{2, 4, 1}));
    EXPECT_EQ(types(m), (std::vector<int>{0, 0, 1, 1, 1, 1, 2}));
    EXPECT_STREQ(m.u()[5].nm(), "h");
    EXPECT_EQ(m.u()[5].y(), 4);
    EXPECT_STREQ(m.u()[6].nm(), "Unite 5");
    // The new unit has received no link, so it has no list yet.
    EXPECT_EQ(m.get_link(5), -1);
    EXPECT_EQ(m.l()[3].ta(), 6);
    EXPECT_EQ(origins(m.l()[3]), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(m.fo(), 6);

    m.add_neur("i", 0, 0, 0);
    EXPECT_EQ(table(m), (std::vector<int>{3, 4, 1}));
    EXPECT_EQ(m.u()[2].t(), 0);
    EXPECT_EQ(m.ni(), 3);
    EXPECT_EQ(m.fo(), 7);
    // Every reference to units 2 and above moved up with them.
    EXPECT_EQ(m.l()[0].ta(), 3);
    EXPECT_EQ(origins(m.l()[0]), (std::vector<int>{0, 1}));
    EXPECT_EQ(m.l()[3].ta(), 7);
    EXPECT_EQ(origins(m.l()[3]), (std::vector<int>{3, 4, 5}));
}

// Asking for the layer just past the end creates it, starting from layer 0 of an empty perceptron.
// Layer 1 is the last, so its units are outputs; a call to add_link for each then joins it to the
// single input, which makes two links.
TEST(MlpAddNeur, BuildsAPerceptronFromNothing)
{
    perceptron m;
    m.add_neur("a", 0, 0, 0);
    m.add_neur("b", 1, 0, 0);
    m.add_neur("c", 1, 0, 0);
    EXPECT_EQ(table(m), (std::vector<int>{1, 2}));
    EXPECT_EQ(types(m), (std::vector<int>{0, 2, 2}));
    EXPECT_EQ(m.ni(), 1);
    EXPECT_EQ(m.no(), 2);
    EXPECT_EQ(m.fo(), 1);
    EXPECT_EQ(m.add_link(1, 0), 0);
    EXPECT_EQ(m.add_link(1, 1), 0);
    EXPECT_EQ(m.nl(), 2);
}

// ---------------------------------------------------------------- del_neur

TEST(MlpDelNeur, RefusalsAndTheirMessages)
{
    struct Case {
        int k, a;
        const char* message;
    };
    const Case cases[] = {{-1, 0, "Pas de couche -1!\n"},
                          {3, 0, "Pas de couche 3!\n"},
                          {1, 3, "Pas de neurone 3 sur la couche 1.\n"},
                          {1, -1, "Pas de neurone -1 sur la couche 1.\n"}};
    // One perceptron serves all the cases, as a refusal must leave it as it was; the checks after
    // the loop confirm that.
    perceptron m = pmc_2_3_1<perceptron>("m");
    for (const Case& c : cases) {
        cout_capture out;
        EXPECT_EQ(m.del_neur(c.k, c.a), 1);
        EXPECT_EQ(out.str(), c.message);
    }
    EXPECT_EQ(m.nu(), 6);
    EXPECT_EQ(table(m), (std::vector<int>{2, 3, 1}));
}

// Rank 1 of layer 1 is unit 3. Its two incoming links and its one outgoing link go with it, 9 - 3
// = 6. Unit 4 becomes 3 and the output becomes 4, so the output's list is now number 2, with
// origins 2 and 3.
TEST(MlpDelNeur, OneUnitOfALayer)
{
    perceptron m = pmc_2_3_1<perceptron>("m");
    EXPECT_EQ(m.del_neur(1, 1), 0);
    EXPECT_EQ(table(m), (std::vector<int>{2, 2, 1}));
    EXPECT_EQ(m.nu(), 5);
    EXPECT_EQ(m.nl(), 6);
    EXPECT_EQ(origins(m.l()[2]), (std::vector<int>{2, 3}));
    EXPECT_EQ(m.fo(), 4);
    // The network graph's form is still reachable.
    EXPECT_EQ(m.del_neur(99), 1);
}

// Removing the sole output takes its list of three links, leaving 6 links in 3 lists. The emptied
// layer leaves the table, and the hidden units, now last, change from type 1 to type 2.
TEST(MlpDelNeur, OnlyUnitOfTheLastLayerMakesTheLayerBeforeItOutputs)
{
    perceptron m = pmc_2_3_1<perceptron>("m");
    EXPECT_EQ(m.del_neur(2, 0), 0);
    EXPECT_EQ(table(m), (std::vector<int>{2, 3}));
    EXPECT_EQ(types(m), (std::vector<int>{0, 0, 2, 2, 2}));
    EXPECT_EQ(m.nac(), 3);
    EXPECT_EQ(m.nl(), 6);
    EXPECT_EQ(m.ni(), 2);
    EXPECT_EQ(m.no(), 3);
    EXPECT_EQ(m.fo(), 2);
}

TEST(MlpDelNeur, OnlyUnitOfTheLastLayerOfTwoLeavesOneLayerOfInputs)
{
    // A single remaining layer is the inputs' layer: it does not become the
    // outputs, so the perceptron has inputs and no output.
    int sizes[] = {2, 1};
    perceptron m("m", 2, sizes);
    EXPECT_EQ(m.del_neur(1, 0), 0);
    EXPECT_EQ(table(m), (std::vector<int>{2}));
    EXPECT_EQ(types(m), (std::vector<int>{0, 0}));
    EXPECT_EQ(m.ni(), 2);
    EXPECT_EQ(m.no(), 0);
    // The removed unit owned the sole list, so none is left.
    EXPECT_EQ(m.nac(), 0);
}

// Units are 0, then 1 and 2, then 3. Once unit 0 is gone the hidden pair becomes inputs 0 and 1
// and the output becomes unit 2, so its list must be renumbered to target 2 with origins 0 and 1.
TEST(MlpDelNeur, OnlyUnitOfLayerZeroMakesLayerOneInputs)
{
    int sizes[] = {1, 2, 1};
    perceptron m("m", 3, sizes);
    EXPECT_EQ(m.del_neur(0, 0), 0);
    EXPECT_EQ(table(m), (std::vector<int>{2, 1}));
    EXPECT_EQ(types(m), (std::vector<int>{0, 0, 2}));
    // The former hidden units lost their only links, and so their lists.
    EXPECT_EQ(m.nac(), 1);
    EXPECT_EQ(m.l()[0].ta(), 2);
    EXPECT_EQ(origins(m.l()[0]), (std::vector<int>{0, 1}));
    EXPECT_EQ(m.ni(), 2);
    EXPECT_EQ(m.no(), 1);
    EXPECT_EQ(m.fo(), 2);
}

// Emptying the last layer frees the table and leaves a null pointer, the same state as a
// default-made perceptron, so adding a unit to layer 0 works again.
TEST(MlpDelNeur, LastUnitLeavesNoTable)
{
    int sizes[] = {1};
    perceptron m("m", 1, sizes);
    EXPECT_EQ(m.del_neur(0, 0), 0);
    EXPECT_EQ(m.nc(), 0);
    EXPECT_EQ(m.couch(), nullptr);
    EXPECT_EQ(m.nu(), 0);
    m.add_neur("again", 0, 0, 0);
    EXPECT_EQ(table(m), (std::vector<int>{1}));
}

// ------------------------------------------------------- link lists, links

TEST(MlpLinks, RefusalsAndTheirMessages)
{
    perceptron m = pmc_2_3_1<perceptron>("m");
    struct Case {
        const char* what;
        // The lambdas capture nothing, so they convert to plain function pointers. A result of 1
        // means refused, 0 means done.
        int (*call)(perceptron&);
        const char* message;
    };
    const Case cases[] = {
        {"add_link(0,0,2)", [](perceptron& p) { return p.add_link(0, 0, 2); },
         "Pas de couche 0 accessible en arrivee de lien!\n"},
        {"add_link(3,0,2)", [](perceptron& p) { return p.add_link(3, 0, 2); },
         "Pas de couche 3 accessible en arrivee de lien!\n"},
        {"add_link(1,3,2)", [](perceptron& p) { return p.add_link(1, 3, 2); },
         "Pas de neurone 3 sur la couche 1.\n"},
        {"add_link(1,0,2) twice", [](perceptron& p) { return p.add_link(1, 0, 2); },
         "Le lien vers 2 existe deja.\n"},
        {"add_link(0,0)", [](perceptron& p) { return p.add_link(0, 0); },
         "Pas de couche 0 accessible en arrivee de lien!\n"},
        {"del_link(0,0)", [](perceptron& p) { return p.del_link(0, 0); },
         "Pas de couche 0!\n"},
        {"del_link(2,1)", [](perceptron& p) { return p.del_link(2, 1); },
         "Pas de neurone 1 sur la couche 2.\n"},
        {"add_le(3,0,0,0)", [](perceptron& p) { return p.add_le(3, 0, 0, 0, 1.0); },
         "Pas de couche 3 ou 0!\n"},
        {"add_le(1,0,-1,0)", [](perceptron& p) { return p.add_le(1, 0, -1, 0, 1.0); },
         "Pas de couche 1 ou -1!\n"},
        {"add_le(1,5,0,0)", [](perceptron& p) { return p.add_le(1, 5, 0, 0, 1.0); },
         "Pas de neurone 5 ou 0 sur la couche 1 ou 0.\n"},
        {"add_le(1,0,0,2)", [](perceptron& p) { return p.add_le(1, 0, 0, 2, 1.0); },
         "Pas de neurone 0 ou 2 sur la couche 1 ou 0.\n"},
        {"del_le(1,0,0,0)", [](perceptron& p) { return p.del_le(1, 0, 0, 0); },
         "Pas de couche 1 ou 0!\n"},
        {"del_le(2,1,1,0)", [](perceptron& p) { return p.del_le(2, 1, 1, 0); },
         "Pas de neurone 1 ou 0 sur la couche 2 ou 1.\n"},
    };
    // The cases share one perceptron and rely on its being fully connected: asking for a list on
    // unit (1, 0) fails because that unit, number 2 in the network, has one already. The counts
    // after the loop show that no refused call changed anything.
    for (const Case& c : cases) {
        cout_capture out;
        EXPECT_EQ(c.call(m), 1) << c.what;
        EXPECT_EQ(out.str(), c.message) << c.what;
    }
    EXPECT_EQ(m.nl(), 9);
    EXPECT_EQ(m.nac(), 4);
}

// Without a count, add_link takes its origins from the whole layer before: units 2, 3 and 4 for
// the output. Links rebuilt this way start at weight 0; the earlier weights are not brought back.
TEST(MlpLinks, AddLinkConnectsTheWholePreviousLayer)
{
    perceptron m = pmc_2_3_1<perceptron>("m");
    EXPECT_EQ(m.del_link(2, 0), 0);
    EXPECT_EQ(m.nac(), 3);
    EXPECT_EQ(m.nl(), 6);
    EXPECT_EQ(m.add_link(2, 0), 0);
    EXPECT_EQ(m.nac(), 4);
    EXPECT_EQ(m.nl(), 9);
    const neur_link<double>& list = m.l()[3];
    EXPECT_EQ(list.ta(), 5);
    EXPECT_EQ(origins(list), (std::vector<int>{2, 3, 4}));
    for (int e = 0; e < list.nl(); ++e)
        EXPECT_EQ(list.le()[e].w(), 0);
}

TEST(MlpLinks, AddLinkWithCountMakesFreshElements)
{
    perceptron m = pmc_2_3_1<perceptron>("m");
    m.del_link(1, 2);
    // The third argument is the number of elements and need not match the layer before, which has
    // two units. The total goes from 9 to 7 with the removal, then to 10.
    EXPECT_EQ(m.add_link(1, 2, 3), 0);
    // The position of the new list is looked up instead of being assumed.
    const neur_link<double>& list = m.l()[m.get_link(1, 2)];
    EXPECT_EQ(list.ta(), 4);
    EXPECT_EQ(list.nl(), 3);
    EXPECT_EQ(m.nl(), 10);
}

// add_le takes the target's layer and rank, then the origin's, then the weight. del_le takes the
// same four positions without a weight.
TEST(MlpLinks, SingleLinksByLayer)
{
    perceptron m = pmc_2_3_1<perceptron>("m");
    // A skip link from input 1 to the output.
    EXPECT_EQ(m.add_le(2, 0, 0, 1, 0.5), 0);
    EXPECT_EQ(m.nl(), 10);
    // Elements stay in rising order of origin, so the link from unit 1 goes in front of those from
    // 2, 3 and 4 and is element 0.
    EXPECT_EQ(origins(m.l()[3]), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(m.l()[3].le()[0].w(), 0.5);
    // An existing link gets its weight replaced (the list's own message).
    {
        cout_capture out;
        EXPECT_EQ(m.add_le(1, 0, 0, 0, 0.25), 0);
        EXPECT_FALSE(out.str().empty());
    }
    EXPECT_EQ(m.l()[0].le()[0].w(), 0.25);
    EXPECT_EQ(m.nl(), 10);
    // Removing a link between hidden and output layers.
    EXPECT_EQ(m.del_le(2, 0, 1, 1), 0);
    EXPECT_EQ(origins(m.l()[3]), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(m.nl(), 9);
    // The network graph's forms stay reachable.
    EXPECT_EQ(m.add_le(5, 3, 1.0), 0);
    EXPECT_EQ(m.del_le(5, 3), 0);
}

// ------------------------------------------------------------------ reading

TEST(MlpLoad, UnitsStoredOutputsFirstComeBackInLayerOrder)
{
    // Reading sorts the units by layer, whatever their order in the file, and has to renumber the
    // links to match. Names, biases and positions show that each unit moved as a whole; the link
    // table further down shows that targets and origins moved with them.
    perceptron m;
    cout_capture out;
    EXPECT_EQ(m.load(RUZODUVUZ_FIXTURES "/mlp_outputs_first.net"), 0);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(table(m), (std::vector<int>{2, 2, 1}));

    const char* names[] = {"in1", "in2", "h1", "h2", "out"};
    const double biases[] = {0, 0, -0.2, 0.3, 0.1};
    const int positions[][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}};
    ASSERT_EQ(m.nu(), 5);
    for (int i = 0; i < 5; ++i) {
        const unit<double>& u = m.u()[i];
        EXPECT_EQ(trimmed(u.nm()), names[i]) << i;
        EXPECT_DOUBLE_EQ(u.bi(), biases[i]) << i;
        EXPECT_EQ(u.x(), positions[i][0]) << i;
        EXPECT_EQ(u.y(), positions[i][1]) << i;
    }
    EXPECT_EQ(types(m), (std::vector<int>{0, 0, 1, 1, 2}));
    EXPECT_EQ(m.ni(), 2);
    EXPECT_EQ(m.no(), 1);
    EXPECT_EQ(m.fo(), 4);

    // Every link still joins the same two units, with its weight.
    struct Link {
        int target, origin;
        double weight;
    };
    const Link links[] = {{2, 0, 1.5}, {2, 1, -2},  {3, 0, 0.75},
                          {3, 1, 0.125}, {4, 2, 0.5}, {4, 3, -0.25}};
    ASSERT_EQ(m.nac(), 3);
    // k runs on across the lists, so links must be in order of target and then of origin. The
    // assertion inside the loop stops before reading past the six expected entries, and the check
    // at the end catches missing ones.
    int k = 0;
    for (int i = 0; i < m.nac(); ++i) {
        const neur_link<double>& list = m.l()[i];
        for (int e = 0; e < list.nl(); ++e, ++k) {
            ASSERT_LT(k, 6);
            EXPECT_EQ(list.ta(), links[k].target);
            EXPECT_EQ(list.le()[e].org(), links[k].origin);
            EXPECT_DOUBLE_EQ(list.le()[e].w(), links[k].weight);
        }
    }
    EXPECT_EQ(k, 6);
}

TEST(MlpLoad, MissingFile)
{
    perceptron m = pmc_2_3_1<perceptron>("m");
    cout_capture out;
    EXPECT_EQ(m.load(RUZODUVUZ_FIXTURES "/no_such_file.net"), 1);
    EXPECT_EQ(out.str(),
              "Ouverture de " RUZODUVUZ_FIXTURES "/no_such_file.net impossible.\n");
    // A file that cannot be opened leaves the perceptron as it was, unlike a file that opens but
    // cannot be read, which costs it its table.
    EXPECT_EQ(table(m), (std::vector<int>{2, 3, 1}));
}

// Loading over an existing table is reported but still succeeds, and the old sizes 4, 4 are
// replaced and not added to.
TEST(MlpLoad, ReplacesAnEarlierTable)
{
    int sizes[] = {4, 4};
    perceptron m("m", 2, sizes);
    cout_capture out;
    EXPECT_EQ(m.load(RUZODUVUZ_FIXTURES "/mlp_outputs_first.net"), 0);
    EXPECT_EQ(out.str(),
              "Heu... il y avait deja qqch dans la table des couches\n");
    EXPECT_EQ(table(m), (std::vector<int>{2, 2, 1}));
}

// A loop means the units cannot be put in layers. The load fails with 1 and there is no table, yet
// the three units and three links read from the file stay in the network.
TEST(MlpLoad, ALoopLeavesTheNetworkWithoutTable)
{
    perceptron m = pmc_2_3_1<perceptron>("m");
    cout_capture out;
    EXPECT_EQ(m.load(RUZODUVUZ_FIXTURES "/mlp_hidden_loop.net"), 1);
    EXPECT_EQ(out.str(),
              "Heu... il y avait deja qqch dans la table des couches\nReseau boucle.\n");
    EXPECT_EQ(m.nc(), 0);
    EXPECT_EQ(m.nu(), 3);
    EXPECT_EQ(m.nl(), 3);
}

TEST(MlpLoad, SimulatorFileWithComputedFunctionsLoadsQuietlyWithItsLayers)
{
    perceptron m;
    cout_capture out;
    EXPECT_EQ(m.load(RUZODUVUZ_FIXTURES "/snns_v21_functions.net"), 0);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(table(m), (std::vector<int>{2, 2, 1}));
    EXPECT_STREQ(m.act_func(3), "Act_TanH");
    EXPECT_STREQ(m.out_func(4), "Out_Clip_01");
}

TEST(MlpLoad, RefusedFileNamesItsLineBeforeTheReadError)
{
    std::string text = read_file(RUZODUVUZ_FIXTURES "/snns_untrained_units.net");
    // The replacement is six characters long like the text it replaces, so the columns of the line
    // keep their widths.
    text.replace(text.find("| so |"), 6, "| d  |");
    std::istringstream is(text);
    perceptron m = pmc_2_3_1<perceptron>("m");
    cout_capture out;
    EXPECT_EQ(m.load(is), 1);
    // No remark about an earlier table appears, although the perceptron had one: reading failed
    // before the new layers were worked out. The old table is dropped all the same.
    EXPECT_EQ(out.str(),
              "Ligne 19 : l'unite 4 est duale (\"d\"), a la fois entree et sortie : non "
              "representable.\nErreur dans la lecture...\n");
    EXPECT_EQ(m.nc(), 0);
}

// The reader searches for the network's name up to the end of the text, so the message speaks of
// the end of the file. The failure leaves a null table.
TEST(MlpLoad, UnreadableStreamDropsTheTable)
{
    perceptron m = pmc_2_3_1<perceptron>("m");
    std::istringstream garbage("this is not a network file");
    cout_capture out;
    EXPECT_EQ(m.load(garbage), 1);
    EXPECT_EQ(out.str(),
              "Ligne 1 : fin du fichier sans \"network name : \".\nErreur dans la lecture...\n");
    EXPECT_EQ(m.nc(), 0);
    EXPECT_EQ(m.couch(), nullptr);
}

// A network with no units is a valid file: loading gives a message but returns 0, and there are no
// layers.
TEST(MlpLoad, NetworkWithoutUnits)
{
    const std::string path = temp_path("empty.net");
    net<double, double> nothing;
    ASSERT_EQ(nothing.save(path.c_str()), 0);
    perceptron m;
    cout_capture out;
    EXPECT_EQ(m.load(path.c_str()), 0);
    EXPECT_EQ(out.str(), "Reseau sans neurones...\n");
    EXPECT_EQ(m.nc(), 0);
    std::remove(path.c_str());
}

// Sizes 3, 4, 2, 2 give 12 + 8 + 4 = 24 links in 8 lists. Random weights make a link that lands in
// the wrong place likely to show up as a different value.
TEST(MlpLoad, SavedAndLoadedGetsBackItsLayers)
{
    int sizes[] = {3, 4, 2, 2};
    perceptron m("round", 4, sizes);
    m.rand_w(-1, 1);
    const std::string path = temp_path("round.net");
    ASSERT_EQ(m.save(path.c_str()), 0);

    perceptron back;
    {
        cout_capture quiet;
        EXPECT_EQ(back.load(path.c_str()), 0);
    }
    EXPECT_EQ(table(back), (std::vector<int>{3, 4, 2, 2}));
    EXPECT_EQ(back.nl(), m.nl());
    // The loop below indexes both networks by the first one's list count, so a difference has to
    // stop the test here. Weights pass through text, which is why they are compared to within
    // 1e-4.
    ASSERT_EQ(back.nac(), m.nac());
    for (int i = 0; i < m.nac(); ++i) {
        ASSERT_EQ(back.l()[i].ta(), m.l()[i].ta());
        EXPECT_EQ(origins(back.l()[i]), origins(m.l()[i]));
        for (int e = 0; e < m.l()[i].nl(); ++e)
            EXPECT_NEAR(back.l()[i].le()[e].w(), m.l()[i].le()[e].w(), 1e-4);
    }
    std::remove(path.c_str());

    // The stream operators do the same through the perceptron's reader.
    std::stringstream stream;
    stream << m;
    perceptron streamed;
    stream >> streamed;
    EXPECT_EQ(table(streamed), (std::vector<int>{3, 4, 2, 2}));
}

// ---------------------------------------------------------------- reduction

class recording_mlp : public perceptron {
public:
    using perceptron::perceptron;
    // Replaces the work on one hidden unit by a note of which unit was asked for, so the tests see
    // the calls Reduction makes and the network is not altered by them.
    void ReductionIndex(int h) override { seen.push_back(h); }
    std::vector<int> seen;
};

TEST(MlpReduction, VisitsEveryHiddenUnitOfAThreeLayerPerceptron)
{
    recording_mlp m = pmc_2_3_1<recording_mlp>("m");
    cerr_capture err;
    m.Reduction();
    EXPECT_EQ(err.str(), "");
    // The indices are ranks within the hidden layer, 0 to 2, and not the unit numbers 2 to 4.
    EXPECT_EQ(m.seen, (std::vector<int>{0, 1, 2}));
}

TEST(MlpReduction, OtherLayerCountsAreRefusedOnStandardError)
{
    int sizes[] = {2, 1};
    recording_mlp m("m", 2, sizes);
    cout_capture out;
    cerr_capture err;
    m.Reduction();
    // The refusal goes to standard error, whereas the refusals of the editing methods above go to
    // standard output. The empty record shows that no hidden unit was visited first.
    EXPECT_EQ(err.str(),
              "mlp<T,U>::Reduction : ne peut se faire QUE sur un PMC 3 couches\n");
    EXPECT_EQ(out.str(), "");
    EXPECT_TRUE(m.seen.empty());
}

}  // namespace
