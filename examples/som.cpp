// A Kohonen map spreading over a shape.
//
//   som [points.txt]
//
// Without an argument the program draws 2000 points evenly over a ring (radii
// 0.5 and 1); with one it reads "x y" pairs, one per line. A 10 x 10 map,
// started as a small random tangle in the middle of the data, learns from
// randomly chosen points while its neighbourhood (LearnRay) and its rate
// (LearnFactor) shrink step by step. The map is saved to som.koh, and som.svg
// shows the code vectors joined to their grid neighbours over the data.
//
// Exit status 0 when the map has spread over the data: the mean distance from
// a point to its nearest code vector is below a tenth of the data's spread
// (root mean square distance to their mean), and the code vectors' spread is
// at least half the data's, so the grid has not collapsed.
#include <ruzoduvuz/kohonen.h>
#include <ruzoduvuz/random.h>

#include "points.h"
#include "svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

const unsigned side = 10;  // the map is a side x side grid
const int steps = 20000;   // learning steps, one point each

using Points = std::vector<std::vector<double>>;  // 2-dimensional points

// Fixed seed for every reseeding in the library (ran1 takes its seed from it).
unsigned fixed_seed() { return 7; }

// n points spread evenly over the ring between radii 0.5 and 1.
Points ring(int n)
{
    const double pi = std::acos(-1.0);
    Points points;
    for (int i = 0; i < n; ++i) {
        double a = 2 * pi * ran1();
        double r = std::sqrt(0.25 + 0.75 * ran1());  // uniform over the area
        points.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return points;
}

// Mean of the vectors.
std::vector<double> mean(const Points& vs)
{
    std::vector<double> m{0, 0};
    for (const auto& v : vs)
        for (int k = 0; k < 2; ++k)
            m[k] += v[k] / vs.size();
    return m;
}

// Root mean square distance of the vectors to their mean.
double spread(const Points& vs)
{
    const std::vector<double> m = mean(vs);
    double sum = 0;
    for (const auto& v : vs)
        sum += Kohonen::SqVectDist(&v, &m);
    return std::sqrt(sum / vs.size());
}

// Mean distance from each point to its nearest code vector.
double mean_distance(Kohonen& map, const Points& points)
{
    double sum = 0;
    for (const auto& p : points) {
        map.FindWinner(&p);
        sum += std::sqrt(map.WinnerDist);
    }
    return sum / points.size();
}

void write_picture(const Kohonen& map, const Points& points)
{
    double xlo = points[0][0], xhi = xlo, ylo = points[0][1], yhi = ylo;
    for (const auto& p : points) {
        xlo = std::min(xlo, p[0]);
        xhi = std::max(xhi, p[0]);
        ylo = std::min(ylo, p[1]);
        yhi = std::max(yhi, p[1]);
    }
    // Equal scales on both axes (the plot area is square), a margin around
    // the data and room above it for the legend.
    const double extent = std::max(xhi - xlo, yhi - ylo);
    const double xmid = (xlo + xhi) / 2, ymid = (ylo + yhi) / 2;
    svg::Plot plot("Kohonen map, 10 x 10 grid, after learning", "x", "y",
                   {xmid - 0.7 * extent, xmid + 0.7 * extent},
                   {ymid - 0.6 * extent, ymid + 0.8 * extent}, 600, 620);
    for (const auto& p : points)
        plot.dot(p[0], p[1], 1.5, "#bbb");
    plot.legend("data points", "#bbb");

    // Grid neighbours are the code vectors at map distance 1.
    const auto& vc = map.VectCodes;
    for (std::size_t i = 0; i < vc.size(); ++i)
        for (std::size_t j = i + 1; j < vc.size(); ++j)
            if (map.MapDist(vc[i], vc[j]) == 1.0)
                plot.line(vc[i]->Vect[0], vc[i]->Vect[1], vc[j]->Vect[0], vc[j]->Vect[1],
                          "#26b", 1.5);
    plot.legend("grid neighbours", "#26b");
    for (const VectCode* v : vc)
        plot.dot(v->Vect[0], v->Vect[1], 3.5, "#c33");
    plot.legend("code vectors", "#c33");
    if (plot.save("som.svg"))
        std::printf("picture written to som.svg\n");
}

}  // namespace

int main(int argc, char** argv)
{
    set_seed_source(fixed_seed);

    Points points;
    if (argc < 2) {
        points = ring(2000);
    } else {
        std::vector<double> xs, ys;
        if (!read_points(argv[1], xs, ys))
            return 1;
        for (std::size_t i = 0; i < xs.size(); ++i)
            points.push_back({xs[i], ys[i]});
    }
    const double data_spread = spread(points);
    if (!(data_spread > 0)) {
        std::fprintf(stderr, "the points need to differ\n");
        return 1;
    }
    std::printf("%zu points, spread %.3f\n", points.size(), data_spread);

    // A 2-dimensional grid of code vectors with 2 components each, drawn
    // within a tenth of the spread around the centre of the data.
    Kohonen map(2, 2);
    map.CreateUniformVC(side, -0.1 * data_spread, 0.1 * data_spread);
    const std::vector<double> centre = mean(points);
    for (VectCode* v : map.VectCodes)
        for (int k = 0; k < 2; ++k)
            v->Vect[k] += centre[k];

    // The map keeps no schedule of its own: between steps the neighbourhood
    // LearnRay (a bound on the squared grid distance) shrinks from 25, a
    // radius of half the grid, to 0.5, the winner alone, and the rate from 0.5
    // to 0.01, both geometrically.
    const double ray0 = side * side / 4.0, ray1 = 0.5;
    const double rate0 = 0.5, rate1 = 0.01;
    for (int s = 0; s < steps; ++s) {
        const double t = double(s) / steps;
        map.LearnRay = ray0 * std::pow(ray1 / ray0, t);
        map.LearnFactor = rate0 * std::pow(rate1 / rate0, t);
        const auto& p = points[static_cast<std::size_t>(ran1() * points.size())];
        map.Learn(&p);
        if (s % (steps / 5) == 0)
            std::printf("step %5d: LearnRay %6.2f  LearnFactor %.3f  mean distance %.4f\n", s,
                        map.LearnRay, map.LearnFactor, mean_distance(map, points));
    }

    if (map.Save("som"))
        std::printf("map written to som.koh\n");
    write_picture(map, points);

    Points codes;
    for (const VectCode* v : map.VectCodes)
        codes.push_back(v->Vect);
    const double distance = mean_distance(map, points);
    const double code_spread = spread(codes);
    std::printf("mean distance to the nearest code vector %.4f (bound %.4f)\n", distance,
                0.1 * data_spread);
    std::printf("spread of the code vectors %.3f (at least %.3f)\n", code_spread,
                0.5 * data_spread);
    return distance < 0.1 * data_spread && code_spread >= 0.5 * data_spread ? 0 : 1;
}
