// The SNNS network file reader, net::load(istream&), on arbitrary text. After
// it returns, the network must refer only to units it holds (and count what it
// holds, when the load succeeded); writing it out walks every unit and list it
// claims to have. The same text on a stream that cannot seek must read alike.
#include "discard.h"
#include "network_checks.h"

#include <ruzoduvuz/net.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::cout.rdbuf(discard());
    return 0;
}

namespace {

// The same text on a stream that cannot seek, as a pipe.
class forward_only : public std::streambuf {
public:
    explicit forward_only(std::string& text) { setg(&text[0], &text[0], &text[0] + text.size()); }
};

std::string saved(const net<double, double>& network)
{
    std::ostringstream out;
    network.save(out);
    return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream file(text);
    net<double, double> network;
    const int status = network.load(file);
    check_references(network);
    if (status == 0) check_counts(network);
    const std::string written = saved(network);

    // A pipe reads what a file reads.
    forward_only buffer(text);
    std::istream pipe(&buffer);
    net<double, double> piped;
    if (piped.load(pipe) != status || (status == 0 && saved(piped) != written)) {
        std::cerr << "a stream that cannot seek reads otherwise than a file\n";
        std::abort();
    }
    return 0;
}
