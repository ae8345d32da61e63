// Writes the seed files that the library saves itself into the corpus folder
// given as argument: networks, pattern bases, maps and Gaussian networks of a
// few shapes, with
// values of every kind the writers produce (whole, fractional, negative,
// exponent notation). Seeds written by hand sit beside them.
#include <ruzoduvuz/gaussnet.h>
#include <ruzoduvuz/kohonen.h>
#include <ruzoduvuz/mlp.h>
#include <ruzoduvuz/net.h>
#include <ruzoduvuz/pat.h>
#include <ruzoduvuz/random.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

const double sample_values[] = {0.5, -1.25, 3, 1e-07, -0.0625, 12345.6, 0, 2.5e+09};
constexpr int sample_count = sizeof sample_values / sizeof sample_values[0];

double sample(int i) { return sample_values[i % sample_count]; }

// Gives every bias and weight of the network a value of the sample table.
void set_values(net<double, double>& n) {
    int next = 0;
    for (int i = 0; i < n.nu(); ++i) n.u()[i].set_bi(sample(next++));
    for (int k = 0; k < n.nac(); ++k)
        for (int e = 0; e < n.l()[k].nl(); ++e) n.l()[k].le()[e].set_w(sample(next++));
}

bool save_network(const std::string& file, const char* name, int nlayers, int* sizes) {
    mlp<double, double> perceptron(name, nlayers, sizes);
    set_values(perceptron);
    return perceptron.save(file.c_str()) == 0;
}

bool save_patterns(const std::string& file, int np, int ni, int no) {
    pat<double> base("base", np, ni, no);
    int next = 0;
    for (int p = 0; p < np; ++p) {
        for (int j = 0; j < ni; ++j) base.vi()[p][j] = sample(next++);
        for (int j = 0; j < no; ++j) base.vo()[p][j] = sample(next++);
    }
    return base.save(file.c_str()) == 0;
}

unsigned fixed_seed() { return 7; }

bool save_map(const std::string& file, int ndim, int ncdim, unsigned side, int user_values) {
    Kohonen map(ndim, ncdim);
    map.CreateUniformVC(side, -1, 1);
    for (std::size_t k = 0; k < map.VectCodes.size(); ++k)
        map.VectCodes[k]->Class = static_cast<int>(k % 3) - 1;
    for (int i = 0; i < user_values; ++i) map.UserData.push_back(sample(i));
    map.LearnRay = 2.5;
    map.LearnFactor = 0.125;
    std::ofstream out(file);
    out << map;
    return static_cast<bool>(out);
}

// A Gaussian network of count kernels, every other one with a width per
// coordinate, and the last one without arrays when bare is set.
bool save_gaussnet(const std::string& file, unsigned dim, unsigned count, bool bare) {
    GaussNet net;
    net.init(dim, count, true);
    int next = 0;
    for (unsigned i = 0; i < count; ++i) {
        Gaussian& g = net.gauss(i);
        if (i % 2 == 1) g.init(dim, false);
        for (unsigned k = 0; k < dim; ++k) g.center[k] = sample(next++);
        for (unsigned k = 0; k < (g.singleSigma ? 1 : dim); ++k) g.sigma[k] = 1 + sample(next++);
        net.setWeight(i, sample(next++));
    }
    if (bare && count > 0) net.gauss(count - 1) = Gaussian();
    net.learnMethod = &GaussNet::learnCycle;
    net.priv->cycle = 1234;
    return net.save(file.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make_corpus <corpus folder>\n", stderr);
        return 2;
    }
    const std::string corpus = argv[1];
    set_seed_source(fixed_seed);

    int xor_sizes[] = {2, 3, 1};
    int deep_sizes[] = {3, 4, 2, 1};
    int wide_sizes[] = {20, 2};  // lists long enough to continue on new lines
    int flat_sizes[] = {2};      // units without any link
    pat<double> none("none", 0, 2, 1);
    const bool ok =
        save_network(corpus + "/network/saved_xor.net", "xor", 3, xor_sizes) &&
        save_network(corpus + "/network/saved_deep.net", "four layers deep", 4, deep_sizes) &&
        save_network(corpus + "/network/saved_wide.net", "wide", 2, wide_sizes) &&
        save_network(corpus + "/network/saved_flat.net", "", 1, flat_sizes) &&
        save_patterns(corpus + "/patterns/saved_xor.pat", 4, 2, 1) &&
        save_patterns(corpus + "/patterns/saved_wide.pat", 3, 12, 3) &&
        none.save((corpus + "/patterns/saved_empty.pat").c_str()) == 0 &&
        save_map(corpus + "/map/saved_grid.koh", 2, 3, 3, 0) &&
        save_map(corpus + "/map/saved_line.koh", 1, 2, 4, 3) &&
        save_gaussnet(corpus + "/gaussnet/saved_mixed.gauss", 2, 3, false) &&
        save_gaussnet(corpus + "/gaussnet/saved_bare.gauss", 1, 2, true) &&
        save_gaussnet(corpus + "/gaussnet/saved_empty.gauss", 3, 0, false);
    if (!ok) {
        std::fputs("make_corpus: a seed file could not be written\n", stderr);
        return 1;
    }
    return 0;
}
