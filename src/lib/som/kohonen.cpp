// Kohonen maps: the list of code vectors, their initialisation, the winner
// search and the learning step.
#include <ruzoduvuz/kohonen.h>
#include <ruzoduvuz/messages.h>
#include <ruzoduvuz/random.h>

#include "catalogue/catalogue.h"
#include "som/distances.h"
#include "som/fatal.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iostream>
#include <memory>
#include <new>
#include <utility>

#include <unistd.h>
#include "util/messages.h"
#include "util/simd_dispatch.h"

namespace ruzoduvuz {

namespace {

std::uint32_t checked_dimension(int value, msg message)
{
    if (value <= 0)
        map_fatal(message);
    return static_cast<std::uint32_t>(value);
}

}  // namespace

Kohonen::Kohonen(int ndim, int ncdim)
    : NDim(checked_dimension(ndim, msg::map_bad_ndim)),
      NCDim(checked_dimension(ncdim, msg::map_bad_ncdim))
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
    say(message_err(), msg::map_dimensions_differ);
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
        say(message_err(), msg::map_vector_not_found);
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
        say(message_err(), msg::map_bad_new_dimensions);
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

namespace {

// The memory of the machine in bytes; the most a grid may ask for.
double physical_memory()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long page = sysconf(_SC_PAGESIZE);
    return pages > 0 && page > 0 ? double(pages) * double(page) : 0x1p48;
}

// The n^steps points of a grid whose code vectors hold values doubles each.
// Throws std::bad_alloc, before anything is made, when they would need more
// memory than the machine has (or more than a size counts).
std::size_t grid_points(unsigned n, std::size_t steps, std::size_t values)
{
    if (n == 0)
        return 0;
    const double each =
        double(sizeof(VectCode) + sizeof(VectCode*)) + double(values) * sizeof(double);
    const double most = physical_memory() / each;
    double count = 1;
    for (std::size_t k = 0; k < steps && count <= most; ++k)
        count *= n;
    if (count > most)
        throw std::bad_alloc();
    return static_cast<std::size_t>(count);
}

// The grid points whose first k coordinates are comp[0..k-1] and whose
// coordinates k.. count on from their values in comp, last fastest, made
// aside: comp walks the points like an odometer and ends as it began.
std::vector<std::unique_ptr<VectCode>> make_grid(std::size_t k, double* comp, std::size_t ndim,
                                                 std::size_t ncdim, unsigned n, double a,
                                                 double b)
{
    std::vector<std::unique_ptr<VectCode>> made;
    made.reserve(grid_points(n, ndim - k, ndim + ncdim));
    if (n == 0)
        return made;
    const std::vector<double> start(comp + k, comp + ndim);
    std::vector<unsigned> step(ndim - k, 0);
    for (;;) {
        auto v = std::make_unique<VectCode>();
        v->Coord.assign(comp, comp + ndim);
        v->Vect.resize(ncdim);
        for (double& component : v->Vect)
            component = a + ran1() * (b - a);
        made.push_back(std::move(v));
        // The next point: the last coordinate that has not reached n - 1
        // counts on, every one after it starts again.
        std::size_t j = ndim;
        for (;;) {
            if (j == k)
                return made;
            --j;
            if (++step[j - k] < n) {
                comp[j] = start[j - k] + step[j - k];
                break;
            }
            step[j - k] = 0;
            comp[j] = start[j - k];
        }
    }
}

// The code vectors of made, released to a list of raw pointers appended to
// list; room is made first, so nothing changes should an allocation fail.
void append_all(std::vector<VectCode*>& list, std::vector<std::unique_ptr<VectCode>>& made)
{
    list.reserve(list.size() + made.size());
    for (auto& v : made)
        list.push_back(v.release());
}

}  // namespace

void Kohonen::CreateUniformVC(unsigned n, double a, double b)
{
    // Made aside, then put in place of the map's content: should an
    // allocation fail, the map is left as it was.
    std::vector<double> comp(NDim, 0.0);
    auto made = make_grid(0, comp.data(), NDim, NCDim, n, a, b);
    std::vector<VectCode*> grid;
    append_all(grid, made);
    Empty();
    VectCodes.swap(grid);
}

void Kohonen::CreateUniformVCFromComp(unsigned k, double* comp, unsigned n, double a, double b)
{
    auto made = make_grid(k, comp, NDim, NCDim, n, a, b);
    append_all(VectCodes, made);
}

namespace {

// SqVectDist and MapDist themselves, which the searches and the learning
// step call here rather than through the library's exported symbols.
void check_sizes(const std::vector<double>& p, const std::vector<double>& q)
{
    if (p.size() != q.size())
        map_fatal(msg::map_vector_sizes_differ);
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
        map_fatal(msg::map_wrong_coordinate_count);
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
        say(message_err(), msg::map_no_winner);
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
