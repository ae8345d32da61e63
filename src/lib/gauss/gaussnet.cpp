// Gaussian networks: the kernel list, copies, editing and random initialisers.
#include <ruzoduvuz/gaussnet.h>

#include "gauss/draw.h"

#include <memory>
#include <utility>

namespace ruzoduvuz {

unsigned GaussNet::CyclePeriod = 1000;

namespace {

// Makes room for one more entry, growing geometrically as push_back does.
template <class V>
void make_room(V& v)
{
    if (v.size() == v.capacity())
        v.reserve(2 * v.size() + 1);
}

// Appends a kernel and its weight. Room is made first, so that the record
// owns the kernel once this returns and the lists stay of equal length if an
// allocation fails.
Gaussian* append(GaussNet::Private& p, std::unique_ptr<Gaussian> kernel, double w)
{
    make_room(p.gaussians);
    make_room(p.weights);
    p.gaussians.push_back(kernel.release());
    p.weights.push_back(w);
    return p.gaussians.back();
}

}  // namespace

GaussNet::Private::Private(const Private& other) : Private()
{
    const std::size_t n = other.gaussians.size();
    for (std::size_t i = 0; i < n; ++i)
        append(*this, std::make_unique<Gaussian>(*other.gaussians[i]), other.weights[i]);
    cycle = other.cycle;
    sigmaFloors = other.sigmaFloors;
}

GaussNet::Private& GaussNet::Private::operator=(const Private& other)
{
    if (this == &other)
        return *this;
    // Made aside: should an allocation fail, this record is left as it was.
    Private copy(other);
    swap(copy);
    return *this;
}

void GaussNet::Private::swap(Private& other) noexcept
{
    gaussians.swap(other.gaussians);
    weights.swap(other.weights);
    std::swap(cycle, other.cycle);
    std::swap(sigmaFloors, other.sigmaFloors);
}

GaussNet::Private::~Private()
{
    clear();
}

void GaussNet::Private::clear()
{
    for (Gaussian* g : gaussians)
        delete g;
    gaussians.clear();
    weights.clear();
}

GaussNet::GaussNet()
    : initMethod(&GaussNet::randInitAll),
      learnMethod(&GaussNet::learnMulSig),
      priv(new Private),
      dim(0)
{
}

GaussNet::GaussNet(const GaussNet& other) : GaussNet()
{
    *this = other;
}

GaussNet& GaussNet::operator=(const GaussNet& other)
{
    if (this == &other)
        return *this;
    // The kernels are copied before clear(): should an allocation fail, this
    // network is left as it was.
    Private copy(*other.priv);
    clear();
    initMethod = other.initMethod;
    learnMethod = other.learnMethod;
    dim = other.dim;
    priv->swap(copy);
    return *this;
}

GaussNet::~GaussNet()
{
    clear();
    delete priv;
}

void GaussNet::clear()
{
    priv->clear();
    dim = 0;
}

void GaussNet::init(unsigned dimension, unsigned count, bool single)
{
    // The kernels are made before clear(): should an allocation fail, the
    // network is left as it was.
    Private made;
    for (unsigned i = 0; i < count; ++i)
        append(made, std::make_unique<Gaussian>(dimension, single), 1.0);
    clear();
    dim = dimension;
    made.cycle = priv->cycle;
    made.sigmaFloors = priv->sigmaFloors;
    priv->swap(made);
}

Gaussian* GaussNet::addGaussian()
{
    const bool single = priv->gaussians.empty() || priv->gaussians[0]->singleSigma;
    return append(*priv, std::make_unique<Gaussian>(dim, single), 1.0);
}

void GaussNet::removeGaussian(unsigned i)
{
    auto& kernels = priv->gaussians;
    if (i < kernels.size()) {
        delete kernels[i];
        kernels.erase(kernels.begin() + i);
    }
    auto& weights = priv->weights;
    if (i < weights.size())
        weights.erase(weights.begin() + i);
}

void GaussNet::randInitAll(double a, double s0, double s1, double h)
{
    const unsigned n = nGauss();
    for (unsigned i = 0; i < n; ++i) {
        gauss(i).randInit(-a, a, s0, s1);
        setWeight(i, draw_weight(h));
    }
    priv->cycle = 0;
}

void GaussNet::randInitWeights(double, double, double, double h)
{
    const unsigned n = nGauss();
    for (unsigned i = 0; i < n; ++i)
        setWeight(i, draw_weight(h));
    priv->cycle = 0;
}

void GaussNet::randInitCenters(double, double c0, double c1, double)
{
    const unsigned n = nGauss();
    for (unsigned i = 0; i < n; ++i)
        gauss(i).randInitCenter(c0, c1);
    priv->cycle = 0;
}

void GaussNet::randInitSigma(double, double s0, double s1, double)
{
    const unsigned n = nGauss();
    for (unsigned i = 0; i < n; ++i)
        gauss(i).randInitSigma(s0, s1);
    priv->cycle = 0;
}

void GaussNet::randInitWtSig(double, double s0, double s1, double h)
{
    const unsigned n = nGauss();
    for (unsigned i = 0; i < n; ++i) {
        gauss(i).randInitSigma(s0, s1);
        setWeight(i, draw_weight(h));
    }
    priv->cycle = 0;
}

}  // namespace ruzoduvuz
