// Function names that units carry from network files: a name lives as long
// as a unit carries it, a refused file gives back every name it brought,
// and no file may bring more than its share of distinct names.
#include <ruzoduvuz/net.h>

#include "capture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using network = net<double, double>;

// A network file of count input units without links, unit i carrying the
// activation function "<prefix>_<i>".
std::string named_units(const std::string& prefix, int count)
{
    network r;
    for (int i = 0; i < count; ++i)
        r.add_neur("u", 0, 0, 0, 0, 0, 0);
    std::ostringstream os;
    r.save(os);
    std::string text = os.str();
    std::size_t at = 0;
    for (int i = 0; i < count; ++i) {
        at = text.find(" |||\n", at);
        const std::string columns = " | " + prefix + "_" + std::to_string(i) + " ||\n";
        text.replace(at, 5, columns);
        at += columns.size();
    }
    return text;
}

int load(network& r, const std::string& text)
{
    std::istringstream is(text);
    cout_capture quiet;
    return r.load(is);
}

// 70 files of 1000 names each hold more names than the process's table has
// room for at once; each goes with the network that carried it, or at once
// when its file is refused, however long the refused network is kept.
TEST(FunctionNames, NamesGoWithTheirLastUnitAndWithARefusedFile)
{
    network r;
    for (int k = 0; k < 70; ++k)
        ASSERT_EQ(load(r, named_units("Loaded" + std::to_string(k), 1000)), 0) << k;
    EXPECT_STREQ(r.act_func(999), "Loaded69_999");

    std::vector<network> refused(70);
    for (int k = 0; k < 70; ++k) {
        std::string text = named_units("Refused" + std::to_string(k), 1000);
        const std::string title = "target | site | source:weight";
        text.replace(text.find(title), title.size(), "target list");
        std::istringstream is(text);
        cout_capture out;
        ASSERT_EQ(refused[k].load(is), 1);
        ASSERT_EQ(out.str(), "Ligne 1036 : fin du fichier sans le titre "
                             "\"target | site | source:weight\".\n");
        ASSERT_EQ(refused[k].nu(), 1000);
        EXPECT_EQ(refused[k].act_func(0), nullptr);
    }
    network ordinary;
    ASSERT_EQ(load(ordinary, named_units("Act_TanH", 1)), 0);
    EXPECT_STREQ(ordinary.act_func(0), "Act_TanH_0");
}

// One file brings at most 1024 distinct names: the 1025th unit's line is
// refused, and its names are given back.
TEST(FunctionNames, AFileBringsAtMostItsShareOfNames)
{
    std::string text = named_units("Many", 1025);
    network r;
    std::istringstream is(text);
    cout_capture out;
    EXPECT_EQ(r.load(is), 1);
    EXPECT_EQ(out.str(), "Ligne 1052 : plus de 1024 noms de fonctions differents dans le "
                         "fichier (unite 1025).\n");
    EXPECT_EQ(r.act_func(0), nullptr);
    ASSERT_EQ(load(r, named_units("Many", 1024)), 0);
    EXPECT_STREQ(r.act_func(1023), "Many_1023");
}

// A copy holds the name on its own; assigning a unit to itself keeps it.
TEST(FunctionNames, CopiesHoldTheirNames)
{
    unit<double> kept;
    {
        unit<double> first;
        ASSERT_EQ(first.set_act_func("Act_Copied"), 0);
        kept = first;
        unit<double> second(first);
        second = second;
        EXPECT_STREQ(second.act_func(), "Act_Copied");
    }
    kept = kept;
    EXPECT_STREQ(kept.act_func(), "Act_Copied");
}

// Networks on several threads take, copy and give up the same names and
// names of their own at once.
TEST(FunctionNames, ThreadsShareTheTable)
{
    const std::string shared = named_units("Shared", 50);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&shared, t] {
            const std::string own = named_units("Thread" + std::to_string(t), 50);
            for (int k = 0; k < 20; ++k) {
                network a, b;
                std::istringstream one(shared), two(own);
                EXPECT_EQ(a.load(one), 0);
                EXPECT_EQ(b.load(two), 0);
                const network copy(a);
                b = copy;
                EXPECT_STREQ(b.act_func(49), "Shared_49");
            }
        });
    for (std::thread& t : threads)
        t.join();
}

}  // namespace
