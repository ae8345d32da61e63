// The C++ side of the Python tests: reads and writes the files the Python
// module writes and reads, and evaluates networks, so that the tests compare
// both sides byte for byte and bit for bit.
//
//   reference copy-net|copy-perceptron|copy-patterns|copy-map|copy-gauss IN OUT
//   reference predict NETWORK PATTERNS    one line per pattern, outputs in %a
//   reference train NETWORK PATTERNS CYCLES RATE SEED OUT
#include <ruzoduvuz/gaussnet.h>
#include <ruzoduvuz/kohonen.h>
#include <ruzoduvuz/messages.h>
#include <ruzoduvuz/mlp.h>
#include <ruzoduvuz/pat.h>
#include <ruzoduvuz/random.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

int copy_map(const char* in, const char* out)
{
    Kohonen map(1, 1);
    return map.Load(in) == 1 && map.Save(out) == 1 ? 0 : 1;
}

int predict(const char* network, const char* patterns)
{
    mlp<double, double> n;
    pat<double> p(patterns);
    if (n.load(network) != 0)
        return 1;
    for (int i = 0; i < p.np(); ++i) {
        if (n.prop(p, i) != 0)
            return 1;
        for (int k = n.fo(); k < n.nu(); ++k)
            std::printf("%s%a", k == n.fo() ? "" : " ", n.u()[k].o());
        std::printf("\n");
    }
    return 0;
}

int train(char** arg)
{
    mlp<double, double> n;
    pat<double> p(arg[1]);
    if (n.load(arg[0]) != 0)
        return 1;
    // What ruzoduvuz.seed(SEED) does in Python: a stream of seeds begun by
    // SEED, its first value seeding the generator at once.
    unsigned (*source)() = seed_stream(std::strtoull(arg[4], nullptr, 10));
    set_seed_source(source);
    std::srand(source());
    const int cycles = std::atoi(arg[2]);
    const double rate = std::strtod(arg[3], nullptr);
    double err = 0;
    auto show = [](int, double e) {
        std::printf("%a\n", e);
        return true;
    };
    if (n.backprop(p, cycles, rate, 0, &err, show) != 0)
        return 1;
    return n.save(arg[5], true);
}

}  // namespace

int main(int argc, char** argv)
{
    // Standard output carries the results alone.
    set_message_streams(&std::cerr, &std::cerr);
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "copy-net" && argc == 4)
        return net<double, double>(argv[2]).save(argv[3]);
    if (command == "copy-perceptron" && argc == 4) {
        mlp<double, double> n;
        return n.load(argv[2]) != 0 ? 1 : n.save(argv[3]);
    }
    if (command == "copy-patterns" && argc == 4)
        return pat<double>(argv[2]).save(argv[3]);
    if (command == "copy-map" && argc == 4)
        return copy_map(argv[2], argv[3]);
    if (command == "copy-gauss" && argc == 4) {
        GaussNet n;
        return n.load(argv[2]) && n.save(argv[3]) ? 0 : 1;
    }
    if (command == "predict" && argc == 4)
        return predict(argv[2], argv[3]);
    if (command == "train" && argc == 8)
        return train(argv + 2);
    std::fprintf(stderr,
                 "usage: reference copy-net|copy-perceptron|copy-patterns|copy-map|copy-gauss "
                 "IN OUT\n"
                 "       reference predict NETWORK PATTERNS\n"
                 "       reference train NETWORK PATTERNS CYCLES RATE SEED OUT\n");
    return 2;
}
