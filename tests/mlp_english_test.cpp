// The perceptron's messages in English: refusals of the per-layer edits, of
// pattern bases, of loops, the training line, the dump's heading and the
// message on standard error.
#include <ruzoduvuz/mlp.h>
#include <ruzoduvuz/pat.h>

#include "in_english.h"
#include "message_capture.h"
#include "net_fixtures.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using perceptron = mlp<double, double>;

bool ends_with(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(MlpEnglish, RefusalsOfTheLayerEditsAndOfPatternBases)
{
    const pat<double> wide("wide", 1, 3, 1);
    const pat<double> two("two", 1, 2, 1);
    struct Case {
        const char* what;
        int (*call)(perceptron&, const pat<double>&, const pat<double>&);
        const char* message;
    };
    const Case cases[] = {
        {"del_neur(3,0)", [](perceptron& m, auto&, auto&) { return m.del_neur(3, 0); },
         "No layer 3!\n"},
        {"del_link(1,4)", [](perceptron& m, auto&, auto&) { return m.del_link(1, 4); },
         "No unit 4 on layer 1.\n"},
        {"add_link(0,0)", [](perceptron& m, auto&, auto&) { return m.add_link(0, 0); },
         "No layer 0 that a link can end on!\n"},
        {"add_le(3,0,0,0)", [](perceptron& m, auto&, auto&) { return m.add_le(3, 0, 0, 0, 1.0); },
         "No layer 3 or 0!\n"},
        {"del_le(2,1,1,0)", [](perceptron& m, auto&, auto&) { return m.del_le(2, 1, 1, 0); },
         "No unit 1 or 0 on layer 2 or 1.\n"},
        {"add_neur(4)",
         [](perceptron& m, auto&, auto&) {
             m.add_neur("x", 4, 0.0, 0.0);
             return 1;
         },
         "No layer 4 to create.\n"},
        {"prop(two, 1)", [](perceptron& m, auto&, auto& p) { return m.prop(p, 1); },
         "Pattern number beyond the number of patterns in the base.\n"},
        {"prop(wide, 0)", [](perceptron& m, auto& p, auto&) { return m.prop(p, 0); },
         "The pattern base does not match the network.\n"},
        {"backprop(wide)",
         [](perceptron& m, auto& p, auto&) { return m.backprop(p, 1, 0.1, 0, nullptr); },
         "Network and pattern base do not match.\nInputs: network: 2, base: 3\n"
         "Outputs: network: 1, base: 1\n"},
        {"train(wide)", [](perceptron& m, auto& p, auto&) { return m.train(p, 1, 0, nullptr); },
         "Network and pattern base do not match.\nInputs: network: 2, base: 3\n"
         "Outputs: network: 1, base: 1\n"},
        {"trie() of a loop",
         [](perceptron& m, auto&, auto&) {
             m.net<double, double>::add_le(5, 5, 1.0);  // the output feeds itself
             return m.trie();
         },
         "Layers had already been made.\nThe network has a loop.\n"},
    };
    in_english english;
    for (const Case& c : cases) {
        perceptron m = pmc_2_3_1<perceptron>("m");
        message_capture messages;
        EXPECT_EQ(c.call(m, wide, two), 1) << c.what;
        EXPECT_EQ(messages.out(), c.message) << c.what;
        EXPECT_EQ(messages.err(), "") << c.what;
    }
}

TEST(MlpEnglish, LayerTableThatNoLongerMatches)
{
    in_english english;
    perceptron m = pmc_2_3_1<perceptron>("m");
    m.net<double, double>::del_neur(5);
    message_capture messages;
    EXPECT_EQ(m.del_link(1, 0), 1);
    EXPECT_EQ(messages.out(), "The layer table does not match the network.\n");
}

TEST(MlpEnglish, TrainingLineDumpHeadingAndReduction)
{
    in_english english;
    perceptron m = pmc_2_3_1<perceptron>("m");
    const pat<double> base("b", 1, 2, 1);
    message_capture messages;
    EXPECT_EQ(m.backprop(base, 1, 0.1, 1, nullptr), 0);
    EXPECT_EQ(messages.out().rfind("Training the multi-layer perceptron m...\n", 0), 0u)
        << messages.out();

    messages.clear();
    m.aff();
    EXPECT_EQ(messages.out().rfind("\nMulti-layer perceptron: 3 layers:\n"
                                   "-----------------------\n",
                                   0),
              0u)
        << messages.out();

    messages.clear();
    int sizes[] = {2, 1};
    perceptron("two", 2, sizes).Reduction();
    EXPECT_EQ(messages.err(), "mlp<T,U>::Reduction: can ONLY be done on a 3-layer perceptron\n");
    EXPECT_EQ(messages.out(), "");
}

TEST(MlpEnglish, ReadingRefusals)
{
    in_english english;
    perceptron m;
    message_capture messages;
    EXPECT_EQ(m.load("/nonexistent/m.net"), 1);
    EXPECT_EQ(messages.out(), "Cannot open /nonexistent/m.net.\n");

    // The network reader's own messages come first.
    messages.clear();
    std::istringstream garbage("not a network\n");
    EXPECT_EQ(m.load(garbage), 1);
    EXPECT_TRUE(ends_with(messages.out(), "Error while reading...\n")) << messages.out();
}

}  // namespace
