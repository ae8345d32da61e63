// The Gaussian network reader, operator>>(istream&, GaussNet&), on a string
// stream. A refused input must leave the network as it was; an accepted one
// must hold what it claims (every array read through) and write a text that
// reads back to the same text.
#include <ruzoduvuz/gaussnet.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

std::string text_of(const GaussNet& net)
{
    std::ostringstream os;
    os << net;
    return os.str();
}

// Reads every centre and width, so that the sanitizers see an array shorter
// than its kernel claims.
double touch(const GaussNet& net)
{
    double sum = 0;
    for (unsigned i = 0; i < net.nGauss(); ++i) {
        const Gaussian& g = net.gauss(i);
        sum += net.weight(i);
        if (g.center == nullptr)
            continue;
        for (unsigned k = 0; k < g.dim; ++k)
            sum += g.center[k];
        for (unsigned k = 0; k < (g.singleSigma ? 1 : g.dim); ++k)
            sum += g.sigma[k];
    }
    return sum;
}

void fail(const char* what)
{
    std::fputs(what, stderr);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    GaussNet net;
    net.init(1, 1, true);
    net.gauss(0).center[0] = 2;
    net.gauss(0).sigma[0] = 3;
    const std::string before = text_of(net);

    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    in >> net;
    if (in.fail()) {
        if (text_of(net) != before)
            fail("a refused text changed the network\n");
        return 0;
    }
    volatile double sum = touch(net);
    (void)sum;
    const std::string text = text_of(net);
    GaussNet again;
    std::istringstream back(text);
    back >> again;
    if (back.fail() || text_of(again) != text)
        fail("a network read from a text does not read back from its own text\n");
    return 0;
}
