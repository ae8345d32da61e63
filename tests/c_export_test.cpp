// Networks written as C functions: compiled as a user would compile them,
// they give the library's outputs to the bit, on every fixture network (as
// read by the generic reader and by the perceptron's) and on random shapes.
#include <ruzoduvuz/functions.h>
#include <ruzoduvuz/mlp.h>
#include <ruzoduvuz/pat.h>

#include "eval_fixtures.h"
#include "files.h"
#include "message_capture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

class CExportTest : public TempFolderTest {
protected:
    // The outputs of the exported function for every pattern of p, from a
    // program built with the compiler flags a user is told to use; empty,
    // with a test failure, when it does not build or run.
    // single: the code in single precision, its outputs widened to double.
    std::vector<double> exported_outputs(const net<double, double>& n, const pat<double>& p,
                                         const std::string& stem, bool single = false)
    {
        std::ostringstream source;
        EXPECT_EQ(n.write_c(source, "network_outputs", single), 0);
        std::ofstream(path(stem + ".c")) << source.str();
        std::ofstream driver(path(stem + "_main.c"));
        const std::string real = single ? "float" : "double";
        driver << "#include <stdio.h>\n"
               << "void network_outputs(const " << real << "* inputs, " << real << "* outputs);\n"
               << "static const " << real << " inputs[] = {0.0";
        char text[64];
        for (int i = 0; i < p.np(); ++i)
            for (int j = 0; j < p.ni(); ++j) {
                std::snprintf(text, sizeof text, ", %a", p.vi()[i][j]);
                driver << text;
            }
        driver << "};\nint main(void)\n{\n    " << real << " out[" << n.no() + 1 << "];\n"
               << "    double wide[" << n.no() + 1 << "];\n    int i, m;\n"
               << "    for (i = 0; i < " << p.np() << "; ++i) {\n"
               << "        network_outputs(inputs + 1 + i * " << p.ni() << ", out);\n"
               << "        for (m = 0; m < " << n.no() << "; ++m)\n"
               << "            wide[m] = out[m];\n"
               << "        fwrite(wide, sizeof(double), " << n.no() << ", stdout);\n"
               << "    }\n    return 0;\n}\n";
        driver.close();
        const std::string program = path(stem);
        const std::string build = "cc -std=c99 -O2 -ffp-contract=off -Wall -Werror -o '" +
                                  program + "' '" + path(stem + ".c") + "' '" +
                                  path(stem + "_main.c") + "' -lm";
        if (std::system(build.c_str()) != 0) {
            ADD_FAILURE() << "does not compile: " << build;
            return {};
        }
        std::vector<double> outputs(std::size_t(p.np()) * n.no());
        FILE* run = popen(("'" + program + "'").c_str(), "r");
        const std::size_t read = std::fread(outputs.data(), sizeof(double), outputs.size(), run);
        EXPECT_EQ(pclose(run), 0);
        EXPECT_EQ(read, outputs.size());
        return outputs;
    }

    // The exported function against prop_all, bit for bit.
    void expect_same_bits(const net<double, double>& n, const pat<double>& p,
                          const std::string& stem)
    {
        std::vector<double> expected(std::size_t(p.np()) * n.no());
        ASSERT_EQ(n.prop_all(p, expected.data()), 0);
        const std::vector<double> got = exported_outputs(n, p, stem);
        ASSERT_EQ(got.size(), expected.size());
        EXPECT_EQ(std::memcmp(got.data(), expected.data(), got.size() * sizeof(double)), 0)
            << stem;
        for (std::size_t k = 0; k < got.size() && k < 5; ++k)
            EXPECT_EQ(got[k], expected[k]) << stem << " value " << k;
    }
};

std::vector<std::string> fixture_networks()
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(RUZODUVUZ_FIXTURES))
        if (entry.path().extension() == ".net")
            files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

TEST_F(CExportTest, EveryFixtureNetworkGivesTheLibrarysBits)
{
    message_capture quiet;
    int exported = 0;
    for (const std::string& file : fixture_networks()) {
        const std::string stem = std::filesystem::path(file).stem().string();
        net<double, double> generic;
        ASSERT_EQ(generic.load(file.c_str()), 0) << file;
        const pat<double> base = random_base(37, generic.ni(), generic.no(), 5);
        std::vector<double> out(std::size_t(base.np()) * generic.no());
        if (generic.prop_all(base, out.data()) == 0) {
            expect_same_bits(generic, base, stem + "_generic");
            ++exported;
        }
        mlp<double, double> layered;
        if (layered.load(file.c_str()) == 0) {
            expect_same_bits(layered, base, stem + "_layered");
            ++exported;
        }
    }
    EXPECT_GE(exported, 8);
}

// Perceptrons of random shapes and values: layers wider and narrower than
// the four partial sums, a layer of one unit, inputs that are outputs too.
TEST_F(CExportTest, RandomPerceptronsGiveTheLibrarysBits)
{
    const std::vector<std::vector<int>> shapes = {
        {1, 1}, {2, 3, 1}, {5, 4, 3}, {7, 9, 6, 2}, {13, 1, 5}, {4, 8, 8, 8, 3}, {3, 2}};
    unsigned seed = 1;
    for (const auto& shape : shapes) {
        mlp<double, double> m("random", int(shape.size()), shape.data());
        random_values(m, seed);
        const pat<double> base = random_base(21, m.ni(), m.no(), seed + 100);
        expect_same_bits(m, base, "shape" + std::to_string(seed));
        // The same network seen as a generic one: one statement per unit.
        net<double, double> generic(m);
        expect_same_bits(generic, base, "shape" + std::to_string(seed) + "_generic");
        ++seed;
    }
}

// A generic network whose lists are out of order, skip layers and read a
// run of consecutive units; large weights that push the logistic to 0 and
// 1 (and the perceptron's exponent past its cap).
TEST_F(CExportTest, GenericNetworksAndExtremeValuesGiveTheLibrarysBits)
{
    for (unsigned seed : {3u, 4u}) {
        net<double, double> n = generic_network();
        random_values(n, seed);
        expect_same_bits(n, random_base(19, n.ni(), n.no(), seed), "generic" + std::to_string(seed));
    }
    const int shape[] = {3, 4, 2};
    mlp<double, double> m("extreme", 3, shape);
    random_values(m, 9);
    for (int k = 0; k < m.nac(); ++k)
        for (int j = 0; j < m.l()[k].nl(); ++j)
            m.l()[k].le()[j].set_w(m.l()[k].le()[j].w() * 600);
    m.l()[1].le()[0].set_w(-0.0);
    const pat<double> base = random_base(25, 3, 2, 11);
    expect_same_bits(m, base, "extreme_layered");
    expect_same_bits(net<double, double>(m), base, "extreme_generic");
}

// Every function the library computes, in hidden and output layers, with
// every output function, inputs through output functions too, and a softmax
// over the outputs; as perceptrons (loops) and generic networks.
TEST_F(CExportTest, EveryComputedFunctionGivesTheLibrarysBits)
{
    const int shape[] = {3, 6, 4};
    const int outs = int(out_function::kept);
    for (int f = 0; f < int(act_function::kept); ++f) {
        const act_function act = act_function(f);
        mlp<double, double> m("functions", 3, shape);
        random_values(m, 20 + f);
        for (int k = 0; k < m.nu(); ++k) {
            unit<double>& u = m.u()[k];
            const out_function out = out_function((k + f) % outs);
            if (k < 3) {
                ASSERT_EQ(u.set_out_func(out_function(k % outs)), 0);
                continue;
            }
            // The softmax only where it may stand: on the outputs.
            const bool output = k >= 9;
            ASSERT_EQ(u.set_act_func(act == act_function::softmax && !output ? act_function::tanh
                                                                             : act),
                      0);
            ASSERT_EQ(u.set_out_func(out), 0);
        }
        // Inputs of a wider range, so that the clips and the signs bite.
        pat<double> base = random_base(23, 3, 4, 40 + f);
        for (int i = 0; i < base.np(); ++i)
            for (int j = 0; j < 3; ++j)
                base.vi()[i][j] *= 3;
        const std::string stem = std::string("f_") + short_name(act);
        expect_same_bits(m, base, stem);
        expect_same_bits(net<double, double>(m), base, stem + "_generic");
    }
}

// The single-precision form: near the library's outputs, not the same bits.
TEST_F(CExportTest, SinglePrecisionIsNearTheLibrary)
{
    const std::vector<std::vector<int>> shapes = {{2, 3, 1}, {7, 9, 6, 2}};
    unsigned seed = 60;
    for (const auto& shape : shapes) {
        mlp<double, double> m("single", int(shape.size()), shape.data());
        random_values(m, seed);
        m.u()[m.nu() - 1].set_act_func(act_function::tanh);
        const pat<double> base = random_base(17, m.ni(), m.no(), seed);
        std::vector<double> expected(std::size_t(base.np()) * m.no());
        ASSERT_EQ(m.prop_all(base, expected.data()), 0);
        for (const bool layered : {true, false}) {
            const std::string stem = "single" + std::to_string(seed) + (layered ? "" : "_generic");
            const std::vector<double> got =
                layered ? exported_outputs(m, base, stem, true)
                        : exported_outputs(net<double, double>(m), base, stem, true);
            ASSERT_EQ(got.size(), expected.size());
            for (std::size_t k = 0; k < got.size(); ++k)
                EXPECT_NEAR(got[k], expected[k], 1e-5) << stem << " value " << k;
        }
        ++seed;
    }
    std::ostringstream source;
    const int shape[] = {2, 1};
    const net<double, double> small("f", 2, shape);
    ASSERT_EQ(small.write_c(source, "f", true), 0);
    EXPECT_NE(source.str().find("void f(const float* inputs, float* outputs)"), std::string::npos);
    EXPECT_NE(source.str().find("expf("), std::string::npos);
    EXPECT_EQ(source.str().find("double"), std::string::npos);
}

TEST_F(CExportTest, RefusesWhatCannotBeWritten)
{
    message_capture messages;
    const int shape[] = {2, 1};
    const net<double, double> n("small", 2, shape);
    for (const char* name : {"", "2fast", "with space", "a-b"}) {
        std::ostringstream c;
        EXPECT_EQ(n.write_c(c, name), 1) << name;
        EXPECT_EQ(c.str(), "");
    }
    std::ostringstream c;
    EXPECT_EQ(n.write_c(c, nullptr), 1);
    EXPECT_EQ(messages.out(), "Nom de fonction C invalide : .\n"
                              "Nom de fonction C invalide : 2fast.\n"
                              "Nom de fonction C invalide : with space.\n"
                              "Nom de fonction C invalide : a-b.\n"
                              "Nom de fonction C invalide : (null).\n");
    // Two hidden units that feed each other ahead of the output.
    net<double, double> looped;
    ASSERT_EQ(looped.load(RUZODUVUZ_FIXTURES "/mlp_hidden_loop.net"), 0);
    messages.clear();
    std::ostringstream none;
    EXPECT_EQ(looped.write_c(none, "f"), 1);
    EXPECT_EQ(none.str(), "");
    EXPECT_EQ(messages.out(), "Le reseau est boucle: je ne sais pas calculer les sorties.\n");
    // A function kept from a file but not computed: refused as prop refuses it.
    net<double, double> kept(n);
    ASSERT_EQ(kept.u()[2].set_act_func("Act_ART1_NC"), 0);
    messages.clear();
    EXPECT_EQ(kept.write_c(none, "f"), 1);
    EXPECT_EQ(none.str(), "");
    EXPECT_EQ(messages.out(),
              "Fonction Act_ART1_NC non calculee par la bibliotheque, neurones : 2.\n");
}

}  // namespace
