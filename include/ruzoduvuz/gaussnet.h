// GaussNet: a Gaussian (radial-basis) network, whose output is the weighted
// sum of its kernels' responses, with its random initialisers and its
// gradient learning rules.
#ifndef RUZODUVUZ_GAUSSNET_H
#define RUZODUVUZ_GAUSSNET_H

#include <ruzoduvuz/gaussian.h>

#include <iosfwd>
#include <vector>

namespace ruzoduvuz {

/// A network owns its Private record, which owns the kernels. Kernel i and
/// weight i belong together; every operation keeps the two lists of equal
/// length. Indices given to gauss, weight and setWeight are not checked.
///
/// The learning rules share one signature: x is the input (at least dim values
/// and at least as many as every kernel's dim, not checked), t the desired
/// output, eta the weight rate, etaC the centre rate and etaS the width rate,
/// where a rate of exactly 0 in etaC or etaS stands for eta. Each rule computes
/// the output for x, moves its parameters by one gradient step of the squared
/// error and returns the output computed before the step; a network without
/// kernels gives 0 and changes nothing. Every kernel must have arrays for the
/// network's dim coordinates and its widths set. A single-width kernel whose
/// width is exactly 0 makes every rule write "Gaussian : Pas d'\351cart-type\n"
/// (\351 being the ISO-8859-1 byte 0xE9) to std::cerr and use its undivided
/// squared distance. Each call allocates one
/// scratch array and nothing else.
class GaussNet {
public:
    /// The kernels, their weights and the countdown of learnCycle.
    struct Private {
        std::vector<Gaussian*> gaussians;  ///< owned, in order
        std::vector<double> weights;       ///< weights[i] belongs to gaussians[i]
        unsigned cycle = 0;
        unsigned long sigmaFloors = 0;  ///< see GaussNet::sigmaFloorCount

        Private() = default;
        /// Deep copies: a new copy of every kernel, the weights, cycle and
        /// sigmaFloors.
        /// Assignment to itself changes nothing.
        Private(const Private& other);
        Private& operator=(const Private& other);
        ~Private();

        /// Destroys every kernel and empties both lists; cycle keeps its value.
        void clear();
        /// Exchanges kernels, weights, cycle and sigmaFloors with other's.
        void swap(Private& other) noexcept;
    };

    using InitMethod = void (GaussNet::*)(double, double, double, double);
    using LearnMethod = double (GaussNet::*)(const std::vector<double>&, double, double,
                                             double, double);

    /// Slots for the caller's chosen initialiser and learning rule; the library
    /// only sets and copies them. They start as randInitAll and learnMulSig.
    InitMethod initMethod;
    LearnMethod learnMethod;
    Private* priv;  ///< owned by this network, never null
    unsigned dim;   ///< dimension of the inputs and of every kernel made here

    /// Length of the blocks of learnCycle's schedule, shared by the whole
    /// process and read at every call; 1000 at start.
    static unsigned CyclePeriod;

    /// An empty network: dim 0, no kernel, cycle 0.
    GaussNet();
    /// Deep copies: method slots, dim, kernels, weights and cycle. Assignment
    /// calls the target's clear() first; assigning to itself changes nothing.
    GaussNet(const GaussNet& other);
    GaussNet& operator=(const GaussNet& other);
    virtual ~GaussNet();

    /// Destroys every kernel and sets dim to 0; cycle and the method slots
    /// keep their values.
    virtual void clear();
    /// clear(), then dim = dimension and count kernels Gaussian(dimension,
    /// single) of weight 1.0, centres and widths unset. cycle is kept.
    virtual void init(unsigned dimension, unsigned count, bool single);

    unsigned nGauss() const { return static_cast<unsigned>(priv->gaussians.size()); }
    /// Kernel i; requires i < nGauss().
    Gaussian& gauss(unsigned i) { return *priv->gaussians[i]; }
    const Gaussian& gauss(unsigned i) const { return *priv->gaussians[i]; }
    /// Weight of kernel i; requires i < nGauss().
    double weight(unsigned i) const { return priv->weights[i]; }
    void setWeight(unsigned i, double w) { priv->weights[i] = w; }

    /// Appends a kernel of dimension dim with weight 1.0 and returns it (the
    /// network owns it). It has one width when the network had no kernel, and
    /// otherwise kernel 0's kind of width. Centre and widths are unset.
    Gaussian* addGaussian();
    /// Destroys kernel i and its weight, later ones moving down one place; an
    /// index out of range changes nothing.
    void removeGaussian(unsigned i);

    /// Random initialisers, kernel by kernel in list order (centre
    /// coordinates, then widths, then weight), drawing with rand() as
    /// Gaussian's initialisers do; a weight of half-range h is
    /// h * r * 2 / 32767 - h, in [-h, h]. Each sets cycle to 0, also on an
    /// empty network. Arguments not named are not read.
    ///
    /// Centres in [-a, a], widths in [s0, s1], weights in [-h, h].
    void randInitAll(double a, double s0, double s1, double h);
    /// Weights in [-h, h].
    void randInitWeights(double, double, double, double h);
    /// Centres in [c0, c1].
    void randInitCenters(double, double c0, double c1, double);
    /// Widths in [s0, s1].
    void randInitSigma(double, double s0, double s1, double);
    /// Widths in [s0, s1], then weights in [-h, h].
    void randInitWtSig(double, double s0, double s1, double h);

    /// The network's output for x, as the learning rules compute it (the same
    /// bits), changing nothing: sum of w_i * exp(-D_i), 0 without kernels.
    /// Requires x as the learning rules do; a single-width kernel of width
    /// exactly 0 gives the same message as there.
    double eval(const std::vector<double>& x) const;

    /// How many times the learning rules' additive width step left a width at
    /// 0 or below and set it to 1e-30 instead, counted per width value since
    /// the network was made (a copy carries the count; load and operator>>
    /// start it again at 0).
    unsigned long sigmaFloorCount() const { return priv->sigmaFloors; }

    /// Writes the whole network (dim, kernels with their centres and widths,
    /// weights, the two method slots by name, cycle) in the library's Gaussian
    /// network file format, every real in the shortest text that reads back
    /// to the same double. The file is replaced whole or not at all. Returns
    /// false, with a message on standard error naming the file and the
    /// system's reason, when it cannot be written, and without writing
    /// anything when a kernel has not arrays for dim coordinates (its file
    /// could not be read back).
    bool save(const char* file) const;
    /// Replaces the network with the one in file. Returns false, with a
    /// message on standard error, when the file cannot be read or is not a
    /// well-formed Gaussian network file; the network is then unchanged.
    bool load(const char* file);

    /// The learning rules (see above). The output is
    /// out = sum of w_i * exp(-D_i), D_i the squared distance of x to the
    /// centre divided by twice the squared width (per coordinate when the
    /// kernel has one width per coordinate), and err = t - out.
    ///
    /// Weights only; with eta 0 it is the network's evaluation.
    double learnWeights(const std::vector<double>& x, double t, double eta, double etaC,
                        double etaS);
    /// Centres only, at rate etaC.
    double learnCenters(const std::vector<double>& x, double t, double eta, double etaC,
                        double etaS);
    /// Widths only, at rate etaS; a width the step leaves at 0 or below
    /// becomes 1e-30.
    double learnSigma(const std::vector<double>& x, double t, double eta, double etaC,
                      double etaS);
    /// Weights, then widths (as learnSigma).
    double learnWtSig(const std::vector<double>& x, double t, double eta, double etaC,
                      double etaS);
    /// Weights, widths (as learnSigma) and centres.
    double learnAll(const std::vector<double>& x, double t, double eta, double etaC,
                    double etaS);
    /// Weights, centres and widths, the widths scaled by exp of their step
    /// (no floor); when err is exactly 0 nothing at all is written.
    double learnMulSig(const std::vector<double>& x, double t, double eta, double etaC,
                       double etaS);
    /// Alternates learnWeights, learnSigma and learnCenters by a countdown in
    /// cycle: from cycle 0, one weight step, then blocks of CyclePeriod width,
    /// centre and weight steps. Returns the result of the rule it performed.
    double learnCycle(const std::vector<double>& x, double t, double eta, double etaC,
                      double etaS);
};

/// Writes net in the Gaussian network file format (see GaussNet::save); the
/// stream's own format flags and locale do not matter (numbers as in the
/// classic "C" locale), for reading too. A network with a kernel that has
/// not arrays for dim coordinates is not written: failbit is set instead.
std::ostream& operator<<(std::ostream& os, const GaussNet& net);
/// Reads one network in that format into net. A malformed or cut text, or a
/// kernel whose dimension is not the network's dim, sets failbit and leaves
/// net unchanged; it never allocates more than the text holds. A method
/// slot that the text calls "other" keeps net's own.
std::istream& operator>>(std::istream& is, GaussNet& net);

}  // namespace ruzoduvuz

#ifndef RUZODUVUZ_NO_GLOBAL_NAMES
using ruzoduvuz::GaussNet;
#endif

#endif
