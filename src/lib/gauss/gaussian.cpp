// Gaussian kernels: their arrays, copies and random initialisers.
#include <ruzoduvuz/gaussian.h>

#include "gauss/draw.h"
#include "util/aligned_array.h"

#include <algorithm>

namespace ruzoduvuz {

Gaussian::Gaussian() : dim(0), center(nullptr), sigma(nullptr), singleSigma(true) {}

Gaussian::Gaussian(unsigned n, bool single) : Gaussian()
{
    init(n, single);
}

Gaussian::Gaussian(const Gaussian& other) : Gaussian()
{
    *this = other;
}

Gaussian& Gaussian::operator=(const Gaussian& other)
{
    if (this == &other)
        return *this;
    if (!other.center) {
        // Nothing to copy: the source has no widths to read either.
        clear();
        singleSigma = other.singleSigma;
        return *this;
    }
    init(other.dim, other.singleSigma);
    std::copy(other.center, other.center + dim, center);
    std::copy(other.sigma, other.sigma + width_count(), sigma);
    return *this;
}

Gaussian::~Gaussian()
{
    clear();
}

void Gaussian::init(unsigned n, bool single)
{
    // Both new arrays are made before the old ones go: should an allocation
    // fail, the kernel is left as it was. They start on a 64-byte boundary,
    // as every array the inner loops read (even empty, they are arrays).
    auto unfilled = [](std::size_t count) {
        return aligned_array<double>(static_cast<double*>(allocate_aligned(count * sizeof(double))));
    };
    aligned_array<double> c = unfilled(n);
    aligned_array<double> s = unfilled(single ? 1 : n);
    clear();
    center = c.release();
    sigma = s.release();
    singleSigma = single;
    dim = n;
}

void Gaussian::clear()
{
    const detail::aligned_release release;
    release(center);
    release(sigma);
    center = nullptr;
    sigma = nullptr;
    dim = 0;
}

void Gaussian::randInit(double c0, double c1, double s0, double s1)
{
    if (!center)
        return;
    randInitCenter(c0, c1);
    randInitSigma(s0, s1);
}

void Gaussian::randInitSigma(double s0, double s1)
{
    if (!sigma)
        return;
    const unsigned n = width_count();
    for (unsigned k = 0; k < n; ++k)
        sigma[k] = draw_between(s0, s1);
}

void Gaussian::randInitCenter(double c0, double c1)
{
    if (!center)
        return;
    for (unsigned k = 0; k < dim; ++k)
        center[k] = draw_between(c0, c1);
}

}  // namespace ruzoduvuz
