// The program as a user runs it: each subcommand on the fixtures, what it
// prints and writes, its exit statuses, and that a refusal writes nothing.
#include <ruzoduvuz/gaussnet.h>
#include <ruzoduvuz/kohonen.h>
#include <ruzoduvuz/learning.h>
#include <ruzoduvuz/mlp.h>
#include <ruzoduvuz/pat.h>
#include <ruzoduvuz/random.h>

#include "files.h"
#include "message_capture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <vector>

namespace {

const std::string fixtures = RUZODUVUZ_FIXTURES;

// The network in file, read by the perceptron's reader as the program reads it.
mlp<double, double> layered(const std::string& file)
{
    mlp<double, double> m;
    EXPECT_EQ(m.load(file.c_str()), 0) << file;
    return m;
}

struct outcome {
    int status;
    std::string out;
    std::string err;
};

class ProgramTest : public TempFolderTest {
protected:
    // Runs the program with args (a shell word list) in the test's folder.
    outcome run(const std::string& args)
    {
        const std::string command = "cd '" + dir.string() + "' && '" RUZODUVUZ_PROGRAM "' " +
                                    args + " >stdout.txt 2>stderr.txt </dev/null";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(path("stdout.txt")),
                read_file(path("stderr.txt"))};
    }
    void write(const std::string& name, const std::string& text)
    {
        std::ofstream(path(name), std::ios::binary) << text;
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }

    // The files of the folder other than the captured streams.
    std::vector<std::string> files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            if (name != "stdout.txt" && name != "stderr.txt")
                names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // A refusal: status 1, the reason on standard error, nothing on
    // standard output, and no file added or changed.
    void expect_refusal(const std::string& args, const std::string& reason)
    {
        const std::vector<std::string> before = files();
        std::vector<std::string> contents;
        for (const std::string& f : before)
            contents.push_back(read_file(path(f)));
        const outcome o = run(args);
        EXPECT_EQ(o.status, 1) << args << "\n" << o.err;
        EXPECT_NE(o.err.find(reason), std::string::npos) << args << "\n" << o.err;
        EXPECT_EQ(o.out, "") << args;
        EXPECT_EQ(files(), before) << args;
        for (std::size_t k = 0; k < before.size() && k < contents.size(); ++k)
            EXPECT_EQ(read_file(path(before[k])), contents[k]) << args << ": " << before[k];
    }

    void expect_usage_error(const std::string& args)
    {
        const std::vector<std::string> before = files();
        const outcome o = run(args);
        EXPECT_EQ(o.status, 2) << args << "\n" << o.err;
        EXPECT_NE(o.err, "") << args;
        EXPECT_EQ(files(), before) << args;
    }

    // XOR as a table and as a pattern file; a trained 2-3-1 network.
    void write_xor()
    {
        write("xor.csv", "a,b,xor\n0,0,0\n0,1,1\n1,0,1\n1,1,0\n");
        pat<double> p("xor", 4, 2, 1);
        const double v[4][3] = {{0, 0, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}};
        for (int i = 0; i < 4; ++i) {
            p.vi()[i][0] = v[i][0];
            p.vi()[i][1] = v[i][1];
            p.vo()[i][0] = v[i][2];
        }
        message_capture quiet;
        ASSERT_EQ(p.save(path("xor.pat").c_str()), 0);
        const int sizes[] = {2, 3, 1};
        mlp<double, double> m("xor", 3, sizes);
        set_seed_source([] { return 5u; });
        m.rand_w(-1, 1);
        m.backprop(p, 2000, 0.5, 0, nullptr);
        set_seed_source(nullptr);
        ASSERT_EQ(m.save(path("xor.net").c_str(), true), 0);
    }
};

TEST_F(ProgramTest, HelpAndUsageErrors)
{
    const outcome top = run("--help");
    EXPECT_EQ(top.status, 0);
    for (const char* sub : {"info", "train", "test", "run", "convert", "som", "export-c"}) {
        EXPECT_NE(top.out.find(sub), std::string::npos) << sub;
        const outcome help = run(std::string(sub) + " --help");
        EXPECT_EQ(help.status, 0) << sub;
        EXPECT_NE(help.out.find("Usage: "), std::string::npos) << sub;
        EXPECT_NE(help.out.find(sub), std::string::npos) << sub;
    }
    EXPECT_EQ(run("--version").out, "ruzoduvuz 4.4.0\n");
    expect_usage_error("");
    expect_usage_error("frobnicate");
    expect_usage_error("info");
    expect_usage_error("run a.net b.pat");          // no -o
    expect_usage_error("train a.net b.pat -o c.net --cycles -3");
    expect_usage_error("test a.net b.pat --threads 0");
    expect_usage_error("convert a.csv b.pat --inputs 2 --targets c");
    EXPECT_EQ(files(), std::vector<std::string>());
}

TEST_F(ProgramTest, InfoTellsEachKindOfFile)
{
    write_xor();
    {
        message_capture quiet;
        Kohonen map(2, 3);
        map.CreateUniformVC(2, 0, 1);
        map.VectCodes[1]->Class = 4;
        ASSERT_EQ(map.Save(path("m.koh").c_str()), 1);
        GaussNet g;
        g.init(2, 3, true);
        for (unsigned i = 0; i < 3; ++i) {
            g.gauss(i).center[0] = g.gauss(i).center[1] = i;
            g.gauss(i).sigma[0] = 1;
        }
        g.learnMethod = &GaussNet::learnCycle;
        ASSERT_TRUE(g.save(path("g.gauss").c_str()));
    }
    const outcome o = run("info " + fixtures + "/snns_3_2_1.net");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "file: " + fixtures + "/snns_3_2_1.net\n"
                     "kind: SNNS network\nname: parity3\nunits: 6\ninputs: 3\noutputs: 1\n"
                     "links: 7\nlearning function: Rprop\nlayers:\n"
                     "  - units: 3\n"
                     "  - units: 2\n    functions:\n      - activation: Act_Logistic\n"
                     "        output: Out_Identity\n        units: 2\n        status: computed\n"
                     "  - units: 1\n    functions:\n      - activation: Act_Logistic\n"
                     "        output: Out_Identity\n        units: 1\n        status: computed\n"
                     "warnings: []\n");
    EXPECT_EQ(o.err, "");

    // A function the library keeps but does not compute.
    std::string functions = read_file(fixtures + "/snns_v21_functions.net");
    for (std::size_t at; (at = functions.find("Act_TanH")) != std::string::npos;)
        functions.replace(at, 8, "Act_Product");
    write("product.net", functions);
    const outcome all = run("info --json product.net " + fixtures +
                            "/snns_v42_classes.pat xor.csv m.koh g.gauss");
    ASSERT_EQ(all.status, 0) << all.err;
    std::istringstream lines(all.out);
    std::vector<nlohmann::json> r;
    for (std::string line; std::getline(lines, line);)
        r.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0]["kind"], "SNNS network");
    EXPECT_EQ(r[0]["layers"][1]["functions"][0]["activation"], "Act_Product");
    EXPECT_EQ(r[0]["layers"][1]["functions"][0]["status"], "only kept");
    EXPECT_EQ(r[0]["layers"][2]["functions"][0]["output"], "Out_Clip_01");
    EXPECT_EQ(r[0]["layers"][2]["functions"][0]["status"], "computed");
    EXPECT_EQ(r[0]["warnings"],
              nlohmann::json({"Attention : Act_Product gardee mais non calculee, unites du "
                              "fichier : 3-4."}));
    EXPECT_EQ(r[1]["kind"], "SNNS patterns");
    EXPECT_EQ(r[1]["classes"], nlohmann::json({{"no", 2}, {"yes", 1}}));
    EXPECT_EQ(r[2]["kind"], "table");
    EXPECT_EQ(r[2]["rows"], 4);
    EXPECT_EQ(r[2]["columns"][2]["name"], "xor");
    EXPECT_EQ(r[2]["columns"][2]["range"], nlohmann::json({0.0, 1.0}));
    EXPECT_EQ(r[3]["kind"], "Kohonen map");
    EXPECT_EQ(r[3]["code vectors"], 4);
    EXPECT_EQ(r[3]["classes"], nlohmann::json({{"0", 3}, {"4", 1}}));
    EXPECT_EQ(r[4]["kind"], "Gaussian network");
    EXPECT_EQ(r[4]["kernels"], 3);
    EXPECT_EQ(r[4]["learning rule"], "learnCycle");

    const outcome loop = run("info --json " + fixtures + "/mlp_hidden_loop.net");
    ASSERT_EQ(loop.status, 0) << loop.err;
    EXPECT_EQ(nlohmann::json::parse(loop.out)["layers"], "none: the links make a loop");
    expect_refusal("info missing.net", "cannot open missing.net");
    write("bad.net", "SNNS network definition file V1.4-3D\nno. of units : x\n");
    expect_refusal("info bad.net", "network bad.net refused");
    write("bad.koh", "Kohonen :\nNDim : 0\n");
    expect_refusal("info bad.koh", "mauvais NDim");

    // The library's texts in English on request, its warnings recognised as such.
    const outcome english = run("--language en info --json product.net");
    ASSERT_EQ(english.status, 0) << english.err;
    EXPECT_EQ(nlohmann::json::parse(english.out)["warnings"],
              nlohmann::json({"Warning: Act_Product kept but not computed, file units: 3-4."}));
    expect_refusal("--language en info bad.koh", "bad NDim");
    expect_usage_error("--language de info bad.koh");
}

TEST_F(ProgramTest, TestScoresAsTheLibrary)
{
    write_xor();
    message_capture quiet;
    const mlp<double, double> m = layered(path("xor.net"));
    const pat<double> p(path("xor.pat").c_str());
    net_score<double> s{};
    ASSERT_EQ(m.score(p, s), 0);
    for (const char* patterns : {"xor.pat", "xor.csv"}) {
        const outcome o = run(std::string("test --json xor.net ") + patterns);
        ASSERT_EQ(o.status, 0) << o.err;
        const auto r = nlohmann::json::parse(o.out);
        EXPECT_EQ(r["patterns"], 4);
        EXPECT_EQ(r["mse"].get<double>(), s.mse);
        EXPECT_EQ(r["mae"].get<double>(), s.mae);
        EXPECT_EQ(r["rate"].get<double>(), s.rate);
        EXPECT_EQ(r["confusion"]["classes"], nlohmann::json({"0", "1"}));
    }
    // One-of-N targets: the table counts each target class against the
    // network's largest output.
    write("classes.csv", "a,b,label\n0,0,n\n0,1,y\n1,0,y\n1,1,n\n");
    const int sizes[] = {2, 2};
    mlp<double, double> two("two", 2, sizes);
    two.u()[2].set_nm("n");
    two.u()[3].set_nm("y");
    two.l()[1].le()[0].set_w(4);  // y grows with a: (0,0) and (0,1) say n
    ASSERT_EQ(two.save(path("two.net").c_str()), 0);
    const outcome o = run("test two.net classes.csv --classes label");
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("rate: 0.5\nconfusion:\n  classes:\n    - n\n    - y\n"
                         "  rows are targets, columns outputs:\n    - [1, 1]\n    - [1, 1]\n"),
              std::string::npos)
        << o.out;
    expect_refusal("test xor.net " + fixtures + "/snns_v32.pat",
                   "has 4 inputs and 2 outputs, the network 2 and 1");
    expect_refusal("test " + fixtures + "/mlp_hidden_loop.net xor.pat", "Reseau boucle.");
}

TEST_F(ProgramTest, RunWritesAResultFileTheLibraryReadsBack)
{
    write_xor();
    ASSERT_EQ(run("run xor.net xor.pat -o xor.res --inputs --targets --exact").status, 0);
    ASSERT_EQ(run("run xor.net xor.csv -o five.res").status, 0);
    message_capture quiet;
    const mlp<double, double> m = layered(path("xor.net"));
    const pat<double> p(path("xor.pat").c_str());
    double expected[4];
    ASSERT_EQ(m.prop_all(p, expected), 0);
    pat<double> back("", 0, 0, 0);
    ASSERT_EQ(back.load_results(path("xor.res").c_str()), 0);
    ASSERT_EQ(back.np(), 4);
    ASSERT_EQ(back.ni(), 2);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(back.vo()[i][0], expected[i]);
        EXPECT_EQ(back.vi()[i][1], p.vi()[i][1]);
    }
    ASSERT_EQ(back.load_results(path("xor.res").c_str(), true), 0);
    EXPECT_EQ(back.vo()[1][0], 1);
    const std::string five = read_file(path("five.res"));
    EXPECT_NE(five.find("endpattern          : 4\n\n#1.1\n0."), std::string::npos) << five;
    ASSERT_EQ(back.load_results(path("five.res").c_str()), 0);
    EXPECT_NEAR(back.vo()[3][0], expected[3], 5e-6);

    write("xor.res", "old\n");
    expect_refusal("run xor.net " + fixtures + "/snns_v32.pat -o xor.res",
                   "has 4 inputs and 2 outputs, the network 2 and 1");
    expect_refusal("run xor.net " + fixtures + "/snns_inputs_only.pat -o new.res --targets",
                   "");
    expect_refusal("run xor.net xor.pat -o no/such/folder.res", "no/such/folder.res");
}

TEST_F(ProgramTest, ConvertTablesPatternsAndNetworks)
{
    write("data.csv", "x;\"y z\";t\n0.1;-2.5e-3;1\n3;4;0\n");
    ASSERT_EQ(run("convert data.csv data.pat --targets t").status, 0);
    message_capture quiet;
    pat<double> p(path("data.pat").c_str());
    ASSERT_EQ(p.np(), 2);
    ASSERT_EQ(p.ni(), 2);
    ASSERT_EQ(p.no(), 1);
    EXPECT_EQ(p.vi()[0][0], 0.1);
    EXPECT_EQ(p.vi()[0][1], -2.5e-3);
    EXPECT_EQ(p.vo()[0][0], 1);
    // Pattern file to table and back: the same values, the same file.
    ASSERT_EQ(run("convert data.pat back.csv").status, 0);
    EXPECT_EQ(read_file(path("back.csv")), "in1,in2,out1\n0.1,-0.0025,1\n3,4,0\n");
    ASSERT_EQ(run("convert back.csv again.pat --inputs 2").status, 0);
    EXPECT_EQ(read_file(path("again.pat")), read_file(path("data.pat")));
    ASSERT_EQ(run("convert data.pat blanks.txt").status, 0);
    EXPECT_EQ(read_file(path("blanks.txt")), "in1 in2 out1\n0.1 -0.0025 1\n3 4 0\n");
    ASSERT_EQ(run("convert blanks.txt blanks.pat --inputs 2").status, 0);
    EXPECT_EQ(read_file(path("blanks.pat")), read_file(path("data.pat")));

    // Class labels become one-of-N outputs and V4.2 class names.
    write("iris.csv", "a,kind,b\r\n1,setosa,2\r\n3,virginica,4\r\n5,setosa,6\r\n");
    ASSERT_EQ(run("convert iris.csv iris.pat --classes kind").status, 0);
    pat<double> iris(path("iris.pat").c_str());
    ASSERT_EQ(iris.ni(), 2);
    ASSERT_EQ(iris.no(), 2);
    ASSERT_TRUE(iris.has_classes());
    EXPECT_STREQ(iris.class_name(1), "virginica");
    EXPECT_EQ(iris.vi()[1][1], 4);
    EXPECT_EQ(iris.vo()[1][0], 0);
    EXPECT_EQ(iris.vo()[1][1], 1);
    ASSERT_EQ(run("convert iris.pat iris_back.csv").status, 0);
    EXPECT_EQ(read_file(path("iris_back.csv")),
              "in1,in2,out1,out2,class\n1,2,1,0,setosa\n3,4,0,1,virginica\n5,6,1,0,setosa\n");

    // Networks: the exact form is the library's, and reads back to the same bits.
    net<double, double> n;
    ASSERT_EQ(n.load((fixtures + "/snns_3_2_1.net").c_str()), 0);
    n.l()[0].le()[0].set_w(1.0 / 3);
    ASSERT_EQ(n.save(path("third.net").c_str(), true), 0);
    ASSERT_EQ(run("convert third.net five.net").status, 0);
    ASSERT_EQ(run("convert third.net exact.net --exact").status, 0);
    // What the library's reader and writer make of the file.
    net<double, double> read;
    ASSERT_EQ(read.load(path("third.net").c_str()), 0);
    std::ostringstream five, exact;
    read.save(five, false);
    read.save(exact, true);
    EXPECT_EQ(read_file(path("five.net")), five.str());
    EXPECT_EQ(read_file(path("exact.net")), exact.str());

    write("data.pat.old", "");
    expect_refusal("convert bad_missing.csv x.pat", "cannot open bad_missing.csv");
    write("ragged.csv", "a,b\n1,2\n3\n");
    expect_refusal("convert ragged.csv x.pat", "ragged.csv, line 3: 1 cells where the header has 2");
    write("word.csv", "a,b\n1,2\n3,x\n");
    expect_refusal("convert word.csv data.pat --inputs 1",
                   "word.csv, row 2, column \"b\": \"x\" is not a number");
    expect_refusal("convert word.csv x.pat --targets c", "no column named \"c\"");
    write("m.koh", "Kohonen :\n");
    expect_refusal("convert m.koh x.koh", "one format only");
}

TEST_F(ProgramTest, TrainAsTheLibraryTrains)
{
    write_xor();
    const int sizes[] = {2, 3, 1};
    {
        message_capture quiet;
        mlp<double, double> start("xor", 3, sizes);
        ASSERT_EQ(start.save(path("start.net").c_str()), 0);
    }
    const outcome o =
        run("train start.net xor.pat -o t.net --cycles 300 --rate 0.7 --init-weights 1 "
            "--seed 11 --exact");
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("300 cycles of the on-line rule at rate 0.7, mean absolute error "),
              std::string::npos)
        << o.out;
    EXPECT_NE(o.err.find("cycle 300/300  error "), std::string::npos) << o.err;
    // The same run through the library, with the same seed.
    message_capture quiet;
    mlp<double, double> m = layered(path("start.net"));
    const pat<double> p(path("xor.pat").c_str());
    set_seed_source([] { return 11u; });
    m.rand_w(-1, 1);
    ASSERT_EQ(m.backprop(p, 300, 0.7, 0, nullptr), 0);
    set_seed_source(nullptr);
    std::ostringstream expected;
    m.save(expected, true);
    EXPECT_EQ(read_file(path("t.net")), expected.str());

    // A held-out base keeps the best network and stops once it no longer improves.
    // The held-out base disagrees on (1, 1): learning XOR more makes it worse.
    write("held.csv", "a,b,t\n1,1,1\n");
    const outcome held = run("train xor.net xor.pat -o best.net --cycles 100000 --rate 0.5 "
                             "--validate held.csv --patience 20 --seed 2");
    ASSERT_EQ(held.status, 0) << held.err;
    EXPECT_NE(held.out.find("best held-out error"), std::string::npos) << held.out;
    EXPECT_EQ(held.out.rfind("21 cycles of the on-line rule", 0), 0u) << held.out;
    EXPECT_NE(held.out.find("after cycle 1;"), std::string::npos) << held.out;
    mlp<double, double> once = layered(path("xor.net"));
    set_seed_source([] { return 2u; });
    ASSERT_EQ(once.backprop(p, 1, 0.5, 0, nullptr), 0);
    set_seed_source(nullptr);
    std::ostringstream best;
    once.save(best);
    EXPECT_EQ(read_file(path("best.net")), best.str());

    expect_usage_error("train xor.net xor.pat -o f.net --rate 1 --function Rprop");
    expect_usage_error("train xor.net xor.pat -o f.net --patience 3");
    expect_refusal("train xor.net " + fixtures + "/snns_v32.pat -o t.net",
                   "has 4 inputs and 2 outputs, the network 2 and 1");
    expect_refusal("train xor.net xor.pat -o t.net --validate missing.pat", "missing.pat");
}

// Without --rate the network trains with its learning function: the one its
// file names, or the one named with its parameters.
TEST_F(ProgramTest, TrainWithLearningFunctions)
{
    write_xor();
    const outcome own = run("train xor.net xor.pat -o own.net --cycles 20 --exact");
    ASSERT_EQ(own.status, 0) << own.err;
    EXPECT_EQ(own.out.rfind("20 cycles of Std_Backpropagation, mean squared error ", 0), 0u)
        << own.out;
    const outcome named = run("train xor.net xor.pat -o rprop.net --cycles 30 --function Rprop "
                              "--params 0.05 20 4 --init-weights 1 --seed 4 --exact");
    ASSERT_EQ(named.status, 0) << named.err;
    EXPECT_NE(named.out.find("30 cycles of Rprop"), std::string::npos) << named.out;

    message_capture quiet;
    const pat<double> p(path("xor.pat").c_str());
    mlp<double, double> m = layered(path("xor.net"));
    ASSERT_EQ(m.train(p, 20, 0, nullptr), 0);
    std::ostringstream expected;
    m.save(expected, true);
    EXPECT_EQ(read_file(path("own.net")), expected.str());
    mlp<double, double> r = layered(path("xor.net"));
    set_seed_source([] { return 4u; });
    r.rand_w(-1, 1);
    set_seed_source(nullptr);
    r.set_learning_function(learning_function("Rprop", {0.05, 20, 4}));
    ASSERT_EQ(r.train(p, 30, 0, nullptr), 0);
    std::ostringstream rprop;
    r.save(rprop, true);
    EXPECT_EQ(read_file(path("rprop.net")), rprop.str());

    expect_refusal("train xor.net xor.pat -o bogus.net --function Bogus",
                   "Fonction d'apprentissage Bogus inconnue : apprentissage impossible.");
    expect_usage_error("train xor.net xor.pat -o f.net --params 0.1");
}

TEST_F(ProgramTest, SomMapsTheData)
{
    std::string text = "x y\n";
    for (int i = 0; i < 50; ++i)
        text += std::to_string(i % 7) + " " + std::to_string((i * 3) % 11) + "\n";
    write("points.txt", text);
    const outcome o = run("som points.txt -o map.koh --grid 6x4 --steps 3000 --svg map.svg --seed 3");
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("6 x 4 map of 50 vectors"), std::string::npos) << o.out;
    message_capture quiet;
    Kohonen map(1, 1);
    ASSERT_EQ(map.Load(path("map.koh").c_str()), 1);
    EXPECT_EQ(map.NDim, 2u);
    EXPECT_EQ(map.NCDim, 2u);
    ASSERT_EQ(map.VectCodes.size(), 24u);
    EXPECT_EQ(map.VectCodes[5]->Coord, (std::vector<double>{1, 1}));
    const std::string svg = read_file(path("map.svg"));
    EXPECT_EQ(svg.rfind("<svg ", 0), 0u);
    EXPECT_NE(svg.find("U-matrix"), std::string::npos);
    // The same seed, the same map.
    ASSERT_EQ(run("som points.txt -o again.koh --grid 6x4 --steps 3000 --seed 3").status, 0);
    EXPECT_EQ(read_file(path("again.koh")), read_file(path("map.koh")));

    expect_usage_error("som points.txt -o m.koh --grid 6by4");
    expect_usage_error("som points.txt -o m.koh --grid 0x3");
    write("empty.csv", "x,y\n");
    expect_refusal("som empty.csv -o m.koh", "holds no vectors to map");
}

TEST_F(ProgramTest, ExportCGivesTheLibrarysBits)
{
    write_xor();
    ASSERT_EQ(run("export-c xor.net -o xor.c --name xor_net").status, 0);
    write("main.c", "#include <stdio.h>\nvoid xor_net(const double* in, double* out);\n"
                    "int main(void)\n{\n    static const double in[4][2] = "
                    "{{0, 0}, {0, 1}, {1, 0}, {1, 1}};\n    double out;\n    int i;\n"
                    "    for (i = 0; i < 4; ++i) {\n        xor_net(in[i], &out);\n"
                    "        printf(\"%a\\n\", out);\n    }\n    return 0;\n}\n");
    ASSERT_EQ(std::system(("cd '" + dir.string() +
                           "' && cc -std=c99 -O2 -ffp-contract=off -Wall -Werror -o xor xor.c "
                           "main.c -lm && ./xor > got.txt")
                              .c_str()),
              0);
    message_capture quiet;
    const mlp<double, double> m = layered(path("xor.net"));
    const pat<double> p(path("xor.pat").c_str());
    double expected[4];
    ASSERT_EQ(m.prop_all(p, expected), 0);
    std::string lines;
    char text[64];
    for (double e : expected) {
        std::snprintf(text, sizeof text, "%a\n", e);
        lines += text;
    }
    EXPECT_EQ(read_file(path("got.txt")), lines);

    ASSERT_EQ(run("export-c xor.net -o small.c --float").status, 0);
    EXPECT_NE(read_file(path("small.c")).find("void network(const float* inputs, float* outputs)"),
              std::string::npos);

    expect_refusal("export-c xor.net -o bad.c --name 9lives", "Nom de fonction C invalide : 9lives.");
    expect_refusal("export-c " + fixtures + "/mlp_hidden_loop.net -o loop.c", "Reseau boucle.");
    expect_refusal("export-c xor.pat -o p.c", "is not an SNNS network file");
    std::string functions = read_file(fixtures + "/snns_v21_functions.net");
    functions.replace(functions.find("Act_TanH"), 8, "Act_Product");
    write("product.net", functions);
    expect_refusal("export-c product.net -o p.c",
                   "Fonction Act_Product non calculee par la bibliotheque");
}

}  // namespace
