// Gaussian: one kernel of a Gaussian network, a centre point and either one
// width shared by every coordinate or one width per coordinate.
#ifndef RUZODUVUZ_GAUSSIAN_H
#define RUZODUVUZ_GAUSSIAN_H

namespace ruzoduvuz {

/// The fields are public so that callers read and write centres and widths
/// directly. center and sigma are both present (allocated by init on a 64-byte
/// boundary, owned and released by the kernel: never replace them with arrays
/// of another origin) or both null; a kernel without arrays has dim 0. When present,
/// center holds dim values and sigma 1 (singleSigma) or dim values. Freshly
/// allocated arrays are not filled: the caller or a random initialiser does it.
class Gaussian {
public:
    unsigned dim;
    double* center;
    double* sigma;
    bool singleSigma;

    /// dim 0, no arrays, singleSigma true.
    Gaussian();
    /// A kernel with arrays for n coordinates, as init(n, single).
    Gaussian(unsigned n, bool single);
    /// Deep copies: own arrays of the source's sizes holding its values. A
    /// source without arrays gives a kernel without arrays and the source's
    /// singleSigma. Assigning a kernel to itself changes nothing.
    Gaussian(const Gaussian& other);
    Gaussian& operator=(const Gaussian& other);
    ~Gaussian();

    /// Releases the arrays, then allocates center (n values) and sigma (1 value
    /// when single, else n), unfilled; dim becomes n. With n 0 the kernel still
    /// has (empty) arrays.
    void init(unsigned n, bool single);
    /// Releases both arrays and sets dim to 0; singleSigma keeps its value.
    void clear();

    /// Draws with rand() (never seeded here), r = rand() & 0x7FFF for each
    /// value, value = lo + (hi - lo) * r / 32767: both bounds are reachable and
    /// reversed bounds are accepted.
    ///
    /// Every centre coordinate from [c0, c1], then every width from [s0, s1].
    /// Nothing (and no draw) when the kernel has no center array.
    void randInit(double c0, double c1, double s0, double s1);
    /// Every width from [s0, s1]; nothing when the kernel has no sigma array.
    void randInitSigma(double s0, double s1);
    /// Every centre coordinate from [c0, c1]; nothing when the kernel has no
    /// center array or dim is 0.
    void randInitCenter(double c0, double c1);

private:
    unsigned width_count() const { return singleSigma ? 1u : dim; }
};

}  // namespace ruzoduvuz

#ifndef RUZODUVUZ_NO_GLOBAL_NAMES
using ruzoduvuz::Gaussian;
#endif

#endif
