// Kohonen maps: the list of code vectors, their initialisation, the winner
// search and the learning step.
#include <ruzoduvuz/kohonen.h>
#include <ruzoduvuz/messages.h>
#include <ruzoduvuz/random.h>

#include "som/distances.h"
#include "som/fatal.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iostream>
#include <memory>
#include <utility>
#include "util/messages.h"
#include "util/simd_dispatch.h"

namespace ruzoduvuz {

namespace {

std::uint32_t checked_dimension(int value, const char* message)
{
    if (value <= 0)
        map_fatal(message);
    return static_cast<std::uint32_t>(value);
}

}  // namespace

Kohonen::Kohonen(int ndim, int ncdim)
    : NDim(checked_dimension(ndim, "Kohonen::Kohonen : mauvais ndim\n")),
      NCDim(checked_dimension(ncdim, "Kohonen::Kohonen : mauvais ncdim\n"))
{
}

Kohonen::Kohonen(const Kohonen& other)
    : UserData(other.UserData),
      NDim(other.NDim),
      NCDim(other.NCDim),
      WinnerIndex(other.WinnerIndex),
      WinnerDist(other.WinnerDist),
      LearnRay(other.LearnRay),
      LearnFactor(other.LearnFactor),
      DensityRay(other.DensityRay)
{
    // CopyVC adds nothing when it fails, so nothing is left to leak here.
    CopyVC(other.VectCodes);
    Winner = WinnerIndex >= 0 && static_cast<std::size_t>(WinnerIndex) < VectCodes.size()
                 ? VectCodes[static_cast<std::size_t>(WinnerIndex)]
                 : nullptr;
}

Kohonen& Kohonen::operator=(const Kohonen& other)
{
    if (this != &other) {
        // Made aside: should an allocation fail, this map is left as it was.
        Kohonen copy(other);
        swap_content(copy);
    }
    return *this;
}

void Kohonen::swap_content(Kohonen& other) noexcept
{
    std::swap(UserData, other.UserData);
    std::swap(NDim, other.NDim);
    std::swap(NCDim, other.NCDim);
    std::swap(VectCodes, other.VectCodes);
    std::swap(Winner, other.Winner);
    std::swap(WinnerIndex, other.WinnerIndex);
    std::swap(WinnerDist, other.WinnerDist);
    std::swap(LearnRay, other.LearnRay);
    std::swap(LearnFactor, other.LearnFactor);
    std::swap(DensityRay, other.DensityRay);
}

bool Kohonen::fits(const VectCode& v) const
{
    if (v.Coord.size() == NDim && v.Vect.size() == NCDim)
        return true;
    message_err() << "Kohonen::AddvectCode : les dimensions ne collent pas\n";
    return false;
}

Kohonen::~Kohonen()
{
    for (VectCode* v : VectCodes)
        delete v;
}

int Kohonen::AddVectCode(VectCode* v)
{
    if (!fits(*v))
        return 0;
    VectCodes.push_back(v);
    return 1;
}

int Kohonen::RemoveVectCode(const VectCode* v)
{
    const auto found = std::find(VectCodes.begin(), VectCodes.end(), v);
    if (found == VectCodes.end()) {
        message_err() << "Kohonen::DelVectCode : vecteur non trouv\351\n";
        return 0;
    }
    VectCodes.erase(found);
    if (Winner == v)
        Winner = nullptr;
    return 1;
}

int Kohonen::DelVectCode(VectCode* v)
{
    if (!RemoveVectCode(v))
        return 0;
    delete v;
    return 1;
}

void Kohonen::Empty()
{
    for (VectCode* v : VectCodes)
        delete v;
    VectCodes.clear();
    UserData.clear();
    Winner = nullptr;
    WinnerIndex = 0;
}

void Kohonen::ChangeDims(unsigned ndim, unsigned ncdim)
{
    if (ndim == 0 || ncdim == 0) {
        message_err() << "Kohonen::ChangeDims : valeur(s) incorrectes.\n";
        return;
    }
    if (ndim == NDim && ncdim == NCDim)
        return;
    Empty();
    NDim = ndim;
    NCDim = ncdim;
}

void Kohonen::CopyVC(const std::vector<VectCode*>& src)
{
    // The copies are made aside, since src may be this map's own list or
    // list some of its code vectors; should an allocation fail, the map is
    // left as it was. The code vectors held go once the copies are made.
    std::vector<std::unique_ptr<VectCode>> copies;
    copies.reserve(src.size());
    for (const VectCode* v : src)
        if (fits(*v))
            copies.push_back(std::make_unique<VectCode>(*v));
    std::vector<VectCode*> made;
    made.reserve(copies.size());
    for (auto& copy : copies)
        made.push_back(copy.release());
    for (VectCode* v : VectCodes)
        delete v;
    VectCodes.swap(made);
    Winner = nullptr;
}

void Kohonen::RandVC(double a, double b)
{
    for (VectCode* v : VectCodes)
        for (double& component : v->Vect)
            component = a + ran1() * (b - a);
}

void Kohonen::CreateUniformVC(unsigned n, double a, double b)
{
    Empty();
    std::vector<double> comp(NDim, 0.0);
    CreateUniformVCFromComp(0, comp.data(), n, a, b);
}

void Kohonen::CreateUniformVCFromComp(unsigned k, double* comp, unsigned n, double a, double b)
{
    const double start = comp[k];
    for (unsigned t = 0; t < n; ++t) {
        comp[k] = start + t;
        if (k + 1 < NDim) {
            CreateUniformVCFromComp(k + 1, comp, n, a, b);
            continue;
        }
        auto v = std::make_unique<VectCode>();
        v->Coord.assign(comp, comp + NDim);
        v->Vect.resize(NCDim);
        for (double& component : v->Vect)
            component = a + ran1() * (b - a);
        VectCodes.push_back(v.get());
        v.release();
    }
    comp[k] = start;
}

namespace {

// SqVectDist and MapDist themselves, which the searches and the learning
// step call here rather than through the library's exported symbols.
void check_sizes(const std::vector<double>& p, const std::vector<double>& q)
{
    if (p.size() != q.size())
        map_fatal("Kohonen::VectDist : tailles de vecteurs incompatibles\n");
}

double vector_distance(const std::vector<double>& p, const std::vector<double>& q)
{
    check_sizes(p, q);
    return squared_distance(p.data(), q.data(), p.size());
}

void check_coordinates(const VectCode& v, const VectCode& w)
{
    const std::size_t n = v.Coord.size();
    if (n == 0 || n != w.Coord.size())
        map_fatal("Kohonen::MapDist : pas le bon nb de coordonnees.\n");
}

double map_distance(const VectCode& v, const VectCode& w)
{
    check_coordinates(v, w);
    return squared_distance(v.Coord.data(), w.Coord.data(), v.Coord.size());
}

// Calls seen(i, d) with the squared distance d between `from` and the
// values `field` (components or coordinates) of every code vector i, in
// order, measured side by side a chunk at a time; values of another size
// than from are fatal when their turn comes, as vector_distance makes them.
template <class Seen>
void each_distance(const std::vector<VectCode*>& codes, std::vector<double> VectCode::*field,
                   const std::vector<double>& from, Seen seen)
{
    constexpr std::size_t chunk = 16 * side_by_side;
    const std::size_t count = codes.size();
    std::size_t i = 0;
    while (count - i >= side_by_side) {
        const std::size_t measured = std::min(chunk, (count - i) / side_by_side * side_by_side);
        const double* v[chunk];
        for (std::size_t k = 0; k < measured; ++k) {
            const std::vector<double>& values = codes[i + k]->*field;
            check_sizes(from, values);
            v[k] = values.data();
        }
        double d[chunk];
        squared_distances(from.data(), v, measured, from.size(), d);
        for (std::size_t k = 0; k < measured; ++k)
            seen(i + k, d[k]);
        i += measured;
    }
    for (; i < count; ++i)
        seen(i, vector_distance(from, codes[i]->*field));
}

}  // namespace

double Kohonen::SqVectDist(const std::vector<double>* p, const std::vector<double>* q)
{
    return vector_distance(*p, *q);
}

double Kohonen::MapDist(const VectCode* v, const VectCode* w) const
{
    return map_distance(*v, *w);
}

double Kohonen::MapDist(int i, int j) const
{
    return std::fabs(static_cast<double>(i) - static_cast<double>(j));
}

double Kohonen::DistFact(double d) const
{
    return LearnFactor * std::exp(-d / LearnRay);
}

VectCode* Kohonen::FindWinner(const std::vector<double>* x)
{
    if (VectCodes.empty()) {
        Winner = nullptr;
        WinnerIndex = 0;
        WinnerDist = 0.0;
        return nullptr;
    }
    double best = 0.0;
    std::size_t best_index = 0;
    with_simd([&] {
        // The first code vector's distance is the first best, whatever it is.
        each_distance(VectCodes, &VectCode::Vect, *x, [&](std::size_t i, double d) {
            if (i == 0 || d < best) {
                best = d;
                best_index = i;
            }
        });
    });
    Winner = VectCodes[best_index];
    WinnerIndex = static_cast<std::int32_t>(best_index);
    WinnerDist = best;
    return Winner;
}

int Kohonen::Density(const std::vector<double>* x) const
{
    return with_simd([&] {
        int count = 0;
        each_distance(VectCodes, &VectCode::Vect, *x, [&](std::size_t, double d) { count += d <= DensityRay; });
        return count;
    });
}

int Kohonen::Learn(const std::vector<double>* x)
{
    VectCode* const previous_winner = Winner;
    const std::int32_t previous_index = WinnerIndex;
    const double previous_dist = WinnerDist;
    const VectCode* winner = FindWinner(x);
    if (!winner) {
        message_err() << "Probleme: vecteur-code non trouve\n";
        return 0;
    }
    // The winner search has checked that every code vector has as many
    // components as x. Every map distance's sizes are checked before any
    // code vector moves, and the search undone when one is refused, so that
    // a fatal condition reported by a throw leaves the map as it was.
    try {
        for (const VectCode* v : VectCodes)
            check_coordinates(*v, *winner);
    } catch (const fatal_error&) {
        Winner = previous_winner;
        WinnerIndex = previous_index;
        WinnerDist = previous_dist;
        throw;
    }
    const double* input = x->data();
    const std::size_t n = x->size();
    with_simd([&] {
        // Only components move, so the map distances measured side by side
        // are those each code vector has when its turn comes.
        each_distance(VectCodes, &VectCode::Coord, winner->Coord, [&](std::size_t i, double d) {
            if (d < LearnRay) {
                const double factor = DistFact(d);
                double* component = VectCodes[i]->Vect.data();
                for (std::size_t j = 0; j < n; ++j)
                    component[j] += factor * (input[j] - component[j]);
            }
        });
    });
    return WinnerIndex;
}

int Kohonen::ByteSize() const
{
    // Counted in 64 bits; a size beyond the int result gives INT_MAX.
    const auto n = static_cast<long long>(VectCodes.size());
    const auto u = static_cast<long long>(UserData.size());
    const long long bytes = n * (12 * (static_cast<long long>(NDim) + NCDim) + 27) + 12 * u + 55;
    return bytes > INT_MAX ? INT_MAX : static_cast<int>(bytes);
}

}  // namespace ruzoduvuz
