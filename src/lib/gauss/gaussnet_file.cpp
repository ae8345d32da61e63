// Gaussian network files: the whole network as text, every real in the
// shortest form that reads back to the same double.
//
//   GaussNet 1
//   dim 2
//   init randInitAll
//   learn learnMulSig
//   cycle 0
//   kernels 1
//   kernel 2 single
//   center 0.5 -1
//   sigma 0.25
//   weight 1.5
//
// A kernel line gives the kernel's dim and "single" or "each" (one width per
// coordinate). Every kernel has the network's dim: evaluation and learning
// read that many coordinates of each, so a text whose kernel has another
// dim, or none ("kernel none", which older writers gave a kernel without
// arrays), is refused, and a network holding such a kernel is not written.
// docs/formats.md describes the format.
#include <ruzoduvuz/gaussnet.h>

#include "catalogue/catalogue.h"
#include "util/atomic_file.h"
#include "util/input_file.h"
#include "util/messages.h"
#include "util/stream_size.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace ruzoduvuz {

namespace {

const char* const magic = "GaussNet";
const unsigned version = 1;

struct init_name {
    GaussNet::InitMethod method;
    const char* name;
};
struct learn_name {
    GaussNet::LearnMethod method;
    const char* name;
};

const init_name init_names[] = {
    {&GaussNet::randInitAll, "randInitAll"},
    {&GaussNet::randInitWeights, "randInitWeights"},
    {&GaussNet::randInitCenters, "randInitCenters"},
    {&GaussNet::randInitSigma, "randInitSigma"},
    {&GaussNet::randInitWtSig, "randInitWtSig"},
};
const learn_name learn_names[] = {
    {&GaussNet::learnWeights, "learnWeights"}, {&GaussNet::learnCenters, "learnCenters"},
    {&GaussNet::learnSigma, "learnSigma"},     {&GaussNet::learnWtSig, "learnWtSig"},
    {&GaussNet::learnAll, "learnAll"},         {&GaussNet::learnMulSig, "learnMulSig"},
    {&GaussNet::learnCycle, "learnCycle"},
};

// A slot's name in the file: one of the library's own, "none" for a null
// slot, "other" for anything else (a caller's own operation).
template <class Method, class Entry, std::size_t n>
const char* slot_name(Method method, const Entry (&names)[n])
{
    if (method == nullptr)
        return "none";
    for (const Entry& e : names)
        if (e.method == method)
            return e.name;
    return "other";
}

// Sets slot from a name slot_name gives; "other" keeps the slot. False for
// an unknown name.
template <class Method, class Entry, std::size_t n>
bool read_slot(const std::string& name, Method& slot, const Entry (&names)[n])
{
    if (name == "none") {
        slot = nullptr;
        return true;
    }
    if (name == "other")
        return true;
    for (const Entry& e : names)
        if (name == e.name) {
            slot = e.method;
            return true;
        }
    return false;
}

// The text is built with std::to_chars and written unformatted, so that the
// stream's flags, width and precision play no part.
template <class Number>
void append_number(std::string& text, Number value)
{
    char digits[32];
    const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, value);
    text.append(digits, r.ptr);
}

void append_reals(std::string& text, const char* keyword, const double* values, unsigned n)
{
    text += keyword;
    for (unsigned k = 0; k < n; ++k) {
        text += ' ';
        append_number(text, values[k]);
    }
    text += '\n';
}

// A whole word as an unsigned count.
bool parse_count(const std::string& w, unsigned& value)
{
    unsigned long long v = 0;
    const char* end = w.data() + w.size();
    const std::from_chars_result r = std::from_chars(w.data(), end, v);
    if (r.ec != std::errc() || r.ptr != end || v > UINT_MAX)
        return false;
    value = static_cast<unsigned>(v);
    return true;
}

bool is_blank(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Reads the text of a network word by word. Every read gives false once the
// text has failed; nothing is allocated beyond the words themselves.
class reader {
public:
    explicit reader(std::istream& is) : is_(is), left_(bytes_left(is)) {}

    // The next word, of at most 127 characters.
    bool word(std::string& w)
    {
        w.clear();
        int c;
        while ((c = is_.peek()) != std::char_traits<char>::eof() && is_blank(c))
            is_.get();
        while ((c = is_.peek()) != std::char_traits<char>::eof() && !is_blank(c)) {
            if (w.size() == 127)
                return false;
            w.push_back(static_cast<char>(is_.get()));
        }
        return !w.empty();
    }

    bool keyword(const char* expected)
    {
        std::string w;
        return word(w) && w == expected;
    }

    bool count(unsigned& value)
    {
        std::string w;
        return word(w) && parse_count(w, value);
    }

    bool real(double& value)
    {
        std::string w;
        if (!word(w))
            return false;
        const char* end = w.data() + w.size();
        const std::from_chars_result r = std::from_chars(w.data(), end, value);
        return r.ec == std::errc() && r.ptr == end;
    }

    // A count of things that each take at least one byte of the text: no
    // more than the bytes left, when the stream can tell.
    bool fits(unsigned n) const { return left_ < 0 || n <= left_; }

private:
    std::istream& is_;
    long long left_;
};

// The keyword, then n reals, kept as they come so that a count the text
// does not hold allocates nothing.
bool read_reals(reader& in, const char* keyword, unsigned n, std::vector<double>& values)
{
    if (!in.keyword(keyword))
        return false;
    for (unsigned k = 0; k < n; ++k) {
        double v;
        if (!in.real(v))
            return false;
        values.push_back(v);
    }
    return true;
}

// One kernel of dimension dim and its weight, appended to p.
bool read_kernel(reader& in, unsigned dim, GaussNet::Private& p)
{
    std::string size, widths;
    if (!in.keyword("kernel") || !in.word(size) || !in.word(widths))
        return false;
    if (widths != "single" && widths != "each")
        return false;
    const bool single = widths == "single";

    unsigned size_read = 0;
    std::vector<double> centre, sigma;
    if (!parse_count(size, size_read) || size_read != dim || !in.fits(dim) ||
        !read_reals(in, "center", dim, centre) ||
        !read_reals(in, "sigma", single ? 1 : dim, sigma))
        return false;
    auto g = std::make_unique<Gaussian>(dim, single);
    std::copy(centre.begin(), centre.end(), g->center);
    std::copy(sigma.begin(), sigma.end(), g->sigma);
    std::vector<double> weight;
    if (!read_reals(in, "weight", 1, weight))
        return false;
    // The record owns the kernel once it is in its list. Should the weight's
    // allocation fail, the whole record being read is thrown away.
    p.gaussians.push_back(g.get());
    g.release();
    p.weights.push_back(weight[0]);
    return true;
}

// The whole network into fresh; false on the first thing out of place.
bool read_network(reader& in, GaussNet& fresh)
{
    unsigned file_version = 0, kernels = 0;
    std::string init, learn;
    if (!in.keyword(magic) || !in.count(file_version) || file_version != version ||
        !in.keyword("dim") || !in.count(fresh.dim) || !in.keyword("init") || !in.word(init) ||
        !read_slot(init, fresh.initMethod, init_names) || !in.keyword("learn") ||
        !in.word(learn) || !read_slot(learn, fresh.learnMethod, learn_names) ||
        !in.keyword("cycle") || !in.count(fresh.priv->cycle) || !in.keyword("kernels") ||
        !in.count(kernels) || !in.fits(kernels))
        return false;
    for (unsigned i = 0; i < kernels; ++i)
        if (!read_kernel(in, fresh.dim, *fresh.priv))
            return false;
    return true;
}

// The first kernel without arrays for the network's dim coordinates, or
// nGauss() when every kernel has them.
unsigned first_unfit_kernel(const GaussNet& net)
{
    unsigned i = 0;
    while (i < net.nGauss() && net.gauss(i).center != nullptr && net.gauss(i).dim == net.dim)
        ++i;
    return i;
}

}  // namespace

bool GaussNet::save(const char* file) const
{
    const unsigned unfit = first_unfit_kernel(*this);
    if (unfit < nGauss()) {
        say(message_err(), msg::gauss_save_unfit_kernel, unfit, dim, file);
        return false;
    }
    atomic_file out(file);
    if (!out.is_open()) {
        say(message_err(), msg::gauss_save_open_failed, file, out.reason());
        return false;
    }
    out.stream() << *this;
    if (!out.commit()) {
        say(message_err(), msg::gauss_save_write_failed, file, out.reason());
        return false;
    }
    return true;
}

bool GaussNet::load(const char* file)
{
    input_file opened(file);
    std::istream& in = opened.stream();
    if (!opened.is_open()) {
        say(message_err(), msg::gauss_load_open_failed, file, opened.reason());
        return false;
    }
    if (!(in >> *this)) {
        say(message_err(), msg::gauss_load_bad_file, file);
        return false;
    }
    return true;
}

std::ostream& operator<<(std::ostream& os, const GaussNet& net)
{
    if (first_unfit_kernel(net) < net.nGauss()) {
        os.setstate(std::ios_base::failbit);
        return os;
    }
    const GaussNet::Private& p = *net.priv;
    std::string text = magic;
    text += ' ';
    append_number(text, version);
    text += "\ndim ";
    append_number(text, net.dim);
    text.append("\ninit ").append(slot_name(net.initMethod, init_names));
    text.append("\nlearn ").append(slot_name(net.learnMethod, learn_names));
    text += "\ncycle ";
    append_number(text, p.cycle);
    text += "\nkernels ";
    append_number(text, p.gaussians.size());
    text += '\n';
    for (std::size_t i = 0; i < p.gaussians.size(); ++i) {
        const Gaussian& g = *p.gaussians[i];
        text += "kernel ";
        append_number(text, g.dim);
        text += g.singleSigma ? " single\n" : " each\n";
        append_reals(text, "center", g.center, g.dim);
        append_reals(text, "sigma", g.sigma, g.singleSigma ? 1 : g.dim);
        append_reals(text, "weight", &p.weights[i], 1);
    }
    return os.write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::istream& operator>>(std::istream& is, GaussNet& net)
{
    GaussNet fresh;
    fresh.initMethod = net.initMethod;
    fresh.learnMethod = net.learnMethod;
    reader in(is);
    if (!read_network(in, fresh)) {
        is.setstate(std::ios_base::failbit);
        return is;
    }
    std::swap(net.priv, fresh.priv);
    net.dim = fresh.dim;
    net.initMethod = fresh.initMethod;
    net.learnMethod = fresh.learnMethod;
    return is;
}

}  // namespace ruzoduvuz
