// ruzoduvuz som DATA -o MAP.koh: a Kohonen map spread over the data, with
// the examples' schedule of neighbourhood and rate, and a picture of its
// U-matrix.
#include "commands.h"
#include "common.h"

#include <ruzoduvuz/kohonen.h>
#include <ruzoduvuz/random.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <sstream>

namespace tool {

namespace {

unsigned chosen_seed = 0;
unsigned seed_source() { return chosen_seed; }

struct grid {
    int width = 10, height = 10;
};

// "10x10", or "12" for a line of units.
grid parse_grid(const std::string& text)
{
    grid g;
    char x = 0, rest = 0;
    const int read = std::sscanf(text.c_str(), "%d%c%d%c", &g.width, &x, &g.height, &rest);
    if (read == 1)
        g.height = 1;
    else if (read != 3 || x != 'x')
        throw CLI::ValidationError("--grid", "expected WIDTHxHEIGHT, such as 10x10");
    if (g.width < 1 || g.height < 1 || double(g.width) * g.height > 1e6)
        throw CLI::ValidationError("--grid", "each side from 1, at most a million units");
    return g;
}

// The mean of the data and their root mean square distance to it.
void centre_and_spread(const ruzoduvuz::pat<double>& data, std::vector<double>& centre,
                       double& spread)
{
    centre.assign(data.ni(), 0);
    for (int i = 0; i < data.np(); ++i)
        for (int j = 0; j < data.ni(); ++j)
            centre[j] += data.vi()[i][j] / data.np();
    double sum = 0;
    for (int i = 0; i < data.np(); ++i)
        for (int j = 0; j < data.ni(); ++j)
            sum += (data.vi()[i][j] - centre[j]) * (data.vi()[i][j] - centre[j]);
    spread = std::sqrt(sum / data.np());
}

// Code vector (x, y) of the grid, y fastest as the map lists them.
const ruzoduvuz::VectCode& at(const ruzoduvuz::Kohonen& map, const grid& g, int x, int y)
{
    return *map.VectCodes[std::size_t(x) * g.height + y];
}

// The U-matrix: each unit a square whose grey tells the mean distance of
// its code vector to its grid neighbours' (dark: far), under a title.
std::string u_matrix_svg(const ruzoduvuz::Kohonen& map, const grid& g, const std::string& title)
{
    std::vector<double> mean(std::size_t(g.width) * g.height);
    double hi = 0;
    for (int x = 0; x < g.width; ++x)
        for (int y = 0; y < g.height; ++y) {
            double sum = 0;
            int count = 0;
            for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                if (x + dx < 0 || x + dx >= g.width || y + dy < 0 || y + dy >= g.height)
                    continue;
                sum += std::sqrt(ruzoduvuz::Kohonen::SqVectDist(&at(map, g, x, y).Vect,
                                                                &at(map, g, x + dx, y + dy).Vect));
                ++count;
            }
            mean[std::size_t(x) * g.height + y] = count ? sum / count : 0;
            hi = std::max(hi, mean[std::size_t(x) * g.height + y]);
        }
    const double cell = std::max(4.0, std::min(40.0, 560.0 / std::max(g.width, g.height)));
    const double left = 20, top = 50;
    const double width = left * 2 + cell * g.width, height = top + 40 + cell * g.height;
    std::ostringstream svg;
    svg << "<svg xmlns='http://www.w3.org/2000/svg' width='" << width << "' height='" << height
        << "' font-family='sans-serif'>\n"
        << "<rect width='100%' height='100%' fill='white'/>\n"
        << "<text x='" << width / 2 << "' y='30' font-size='20' text-anchor='middle'>" << title
        << "</text>\n";
    for (int x = 0; x < g.width; ++x)
        for (int y = 0; y < g.height; ++y) {
            const double shade = hi > 0 ? mean[std::size_t(x) * g.height + y] / hi : 0;
            const int grey = int(std::lround(255 * (1 - shade)));
            svg << "<rect x='" << left + cell * x << "' y='" << top + cell * y << "' width='"
                << cell << "' height='" << cell << "' fill='rgb(" << grey << ',' << grey << ','
                << grey << ")' stroke='#ccc' stroke-width='0.5'/>\n";
        }
    svg << "<text x='" << width / 2 << "' y='" << height - 14
        << "' font-size='13' text-anchor='middle'>dark: code vectors far from their grid "
           "neighbours</text>\n</svg>\n";
    return svg.str();
}

}  // namespace

void add_som(CLI::App& app)
{
    struct options {
        std::string data, out, svg, grid = "10x10";
        columns choice;
        int steps = 20000;
        std::optional<unsigned> seed;
    };
    auto o = std::make_shared<options>();
    CLI::App* c = app.add_subcommand(
        "som", "A Kohonen map spread over the data (a table's columns, or a pattern file's "
               "inputs) while its neighbourhood and rate shrink, saved as a .koh map file.");
    c->add_option("DATA", o->data, "table or SNNS pattern file")->required();
    c->add_option("-o,--output", o->out, "the map file to write (.koh is added when missing)")
        ->required();
    c->add_option("--grid", o->grid, "the map's grid, WIDTHxHEIGHT (default 10x10)");
    c->add_option("--steps", o->steps, "learning steps, one data vector each (default 20000)")
        ->check(CLI::NonNegativeNumber);
    c->add_option("--svg", o->svg, "also draw the map's U-matrix in this SVG file");
    c->add_option("--seed", o->seed, "seed of every random draw, for repeatable runs");
    add_column_options(*c, o->choice);
    c->callback([o] {
        const grid g = parse_grid(o->grid);
        if (o->seed) {
            chosen_seed = *o->seed;
            ruzoduvuz::set_seed_source(seed_source);
        }
        const ruzoduvuz::pat<double> data = load_patterns(o->data, o->choice);
        pass_on_warnings();
        if (data.np() == 0 || data.ni() == 0)
            throw refusal(o->data + " holds no vectors to map");
        std::vector<double> centre;
        double spread = 0;
        centre_and_spread(data, centre, spread);

        // The grid starts as a small random tangle in the middle of the
        // data, as in the examples.
        ruzoduvuz::Kohonen map(2, data.ni());
        for (int x = 0; x < g.width; ++x)
            for (int y = 0; y < g.height; ++y) {
                auto v = std::make_unique<ruzoduvuz::VectCode>();
                v->Coord = {double(x), double(y)};
                for (int j = 0; j < data.ni(); ++j)
                    v->Vect.push_back(centre[j] + 0.1 * spread * (2 * ruzoduvuz::ran1() - 1));
                map.AddVectCode(v.release());
            }
        // Neighbourhood (a bound on the squared grid distance) from a
        // radius of half the grid down to the winner alone, rate from 0.5
        // to 0.01, both geometrically.
        const double side = std::max(g.width, g.height);
        const double ray0 = std::max(side * side / 4.0, 0.5), ray1 = 0.5;
        const double rate0 = 0.5, rate1 = 0.01;
        std::vector<double> x(data.ni());
        for (int s = 0; s < o->steps; ++s) {
            const double t = double(s) / o->steps;
            map.LearnRay = ray0 * std::pow(ray1 / ray0, t);
            map.LearnFactor = rate0 * std::pow(rate1 / rate0, t);
            const int i = std::min(data.np() - 1, int(ruzoduvuz::ran1() * data.np()));
            x.assign(data.vi()[i], data.vi()[i] + data.ni());
            map.Learn(&x);
        }
        std::string picture;
        if (!o->svg.empty())
            picture = u_matrix_svg(map, g,
                                   "Kohonen map, " + std::to_string(g.width) + " x " +
                                       std::to_string(g.height) + " grid: U-matrix");
        if (!map.Save(o->out.c_str()))
            throw refusal("cannot write " + o->out);
        if (!o->svg.empty())
            write_file(o->svg, picture);
        take_library_messages();
        double distance = 0;
        for (int i = 0; i < data.np(); ++i) {
            x.assign(data.vi()[i], data.vi()[i] + data.ni());
            map.FindWinner(&x);
            distance += std::sqrt(map.WinnerDist) / data.np();
        }
        std::printf("%d x %d map of %d vectors: mean distance to the nearest code vector %s "
                    "(data spread %s)\n",
                    g.width, g.height, data.np(), exact(distance).c_str(), exact(spread).c_str());
    });
}

}  // namespace tool
