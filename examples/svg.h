// A small SVG plot for the examples: a framed plot area with a labelled grid,
// a title, axis names, lines, polylines, dots and a legend. Coordinates are
// given in data units and mapped onto the plot area.
#ifndef RUZODUVUZ_EXAMPLES_SVG_H
#define RUZODUVUZ_EXAMPLES_SVG_H

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace svg {

// Builds an SVG picture as text in memory. The Plot constructor first puts the grid, title and
// axis names into body_, then each drawing call converts its data coordinates to pixels and
// appends one element, so later shapes cover earlier ones. Legend entries are collected apart and
// rendered by save, which wraps everything in the svg element. The two ranges are fixed at
// construction, and each needs hi above lo because the conversion divides by their difference.
struct Range {
    double lo;
    double hi;
};

class Plot {
public:
    // A plot of width x height pixels showing x in xr and y in yr.
    Plot(const std::string& title, const std::string& xname, const std::string& yname,
         Range xr, Range yr, int width = 640, int height = 480)
        : xr_(xr), yr_(yr), width_(width), height_(height)
    {
        grid();
        text(width_ / 2.0, 30, title, 20, "middle");
        text(left + area_width() / 2.0, height_ - 12.0, xname, 15, "middle");
        body_ << "<text x='18' y='" << top + area_height() / 2.0
              << "' font-size='15' text-anchor='middle' transform='rotate(-90 18 "
              << top + area_height() / 2.0 << ")'>" << yname << "</text>\n";
    }

    void line(double x0, double y0, double x1, double y1, const std::string& colour,
              double stroke = 1.0)
    {
        body_ << "<line x1='" << px(x0) << "' y1='" << py(y0) << "' x2='" << px(x1)
              << "' y2='" << py(y1) << "' stroke='" << colour << "' stroke-width='" << stroke
              << "'/>\n";
    }

    // Pairs xs and ys by index and stops at the shorter one, so surplus values are ignored. Points
    // outside the ranges are not clipped and land beyond the frame.
    void polyline(const std::vector<double>& xs, const std::vector<double>& ys,
                  const std::string& colour, double stroke = 2.0)
    {
        body_ << "<polyline fill='none' stroke='" << colour << "' stroke-width='" << stroke
              << "' points='";
        for (std::size_t i = 0; i < xs.size() && i < ys.size(); ++i)
            body_ << px(xs[i]) << ',' << py(ys[i]) << ' ';
        body_ << "'/>\n";
    }

    // The centre is in data units, but radius is in pixels and does not scale with the ranges.
    void dot(double x, double y, double radius, const std::string& colour)
    {
        body_ << "<circle cx='" << px(x) << "' cy='" << py(y) << "' r='" << radius
              << "' fill='" << colour << "'/>\n";
    }

    // Adds an entry to the legend box drawn in the plot's top-right corner.
    void legend(const std::string& label, const std::string& colour)
    {
        // Only stored here, so a legend call may come before or after the shapes it describes;
        // call order sets row order.
        legend_.push_back({label, colour});
    }

    // Writes the picture; false when the file cannot be written.
    bool save(const std::string& file) const
    {
        std::ofstream out(file);
        out << "<svg xmlns='http://www.w3.org/2000/svg' width='" << width_ << "' height='"
            << height_ << "' font-family='sans-serif'>\n"
            << "<rect width='100%' height='100%' fill='white'/>\n"
            << body_.str() << legend_box() << "</svg>\n";
        // A failed open leaves the stream in a failed state and the writes do nothing, so this one
        // test covers opening too.
        return static_cast<bool>(out);
    }

private:
    struct Entry {
        std::string label;
        std::string colour;
    };

    // Margins in pixels around the plot area; the default 640 x 480 picture leaves an area of 550
    // x 370.
    static constexpr double left = 70, right = 20, top = 50, bottom = 60;

    double area_width() const { return width_ - left - right; }
    double area_height() const { return height_ - top - bottom; }
    double px(double x) const { return left + (x - xr_.lo) / (xr_.hi - xr_.lo) * area_width(); }
    // SVG y grows downwards, so the distance is taken from hi: at height 480, yr_.hi maps to 50
    // and yr_.lo to 420.
    double py(double y) const { return top + (yr_.hi - y) / (yr_.hi - yr_.lo) * area_height(); }

    void text(double x, double y, const std::string& s, int size, const char* anchor)
    {
        body_ << "<text x='" << x << "' y='" << y << "' font-size='" << size
              << "' text-anchor='" << anchor << "'>" << s << "</text>\n";
    }

    // A round step (1, 2 or 5 times a power of ten) giving about six ticks.
    static double tick_step(Range r)
    {
        double raw = (r.hi - r.lo) / 6;
        double scale = std::pow(10.0, std::floor(std::log10(raw)));
        double m = raw / scale;
        // For 0 to 100, raw is 16.7, scale 10 and m 1.67, so the step is 20. An m of 7.5 or more
        // moves up to the next power of ten.
        return scale * (m < 1.5 ? 1 : m < 3.5 ? 2 : m < 7.5 ? 5 : 10);
    }

    static std::vector<double> ticks(Range r)
    {
        double step = tick_step(r);
        std::vector<double> out;
        // Each tick is a whole multiple of step, so rounding errors do not add up; the 1e-9 slack
        // keeps a tick that falls on either end of the range.
        for (long k = std::lround(std::ceil(r.lo / step - 1e-9)); k * step <= r.hi + 1e-9 * step;
             ++k)
            out.push_back(k * step);
        return out;
    }

    static std::string label(double v)
    {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", std::fabs(v) < 1e-12 ? 0.0 : v);
        return buf;
    }

    // Light grid lines at the ticks, their values along the axes, and a frame.
    void grid()
    {
        const double bottom_edge = top + area_height();
        for (double x : ticks(xr_)) {
            body_ << "<line x1='" << px(x) << "' y1='" << top << "' x2='" << px(x) << "' y2='"
                  << bottom_edge << "' stroke='#ddd'/>\n";
            text(px(x), bottom_edge + 20, label(x), 13, "middle");
        }
        for (double y : ticks(yr_)) {
            body_ << "<line x1='" << left << "' y1='" << py(y) << "' x2='" << left + area_width()
                  << "' y2='" << py(y) << "' stroke='#ddd'/>\n";
            text(left - 8, py(y) + 4, label(y), 13, "end");
        }
        // Drawn after the grid lines so that the frame covers their ends.
        body_ << "<rect x='" << left << "' y='" << top << "' width='" << area_width()
              << "' height='" << area_height() << "' fill='none' stroke='#333'/>\n";
    }

    std::string legend_box() const
    {
        if (legend_.empty())
            return "";
        std::ostringstream out;
        // The box is 190 wide and starts 200 left of the area's right edge, leaving a gap of 10.
        const double x = left + area_width() - 200, y = top + 10, row = 20;
        out << "<rect x='" << x << "' y='" << y << "' width='190' height='"
            << row * legend_.size() + 10 << "' fill='white' fill-opacity='0.85' stroke='#999'/>\n";
        for (std::size_t i = 0; i < legend_.size(); ++i) {
            double ry = y + 15 + row * i;
            out << "<rect x='" << x + 8 << "' y='" << ry - 5 << "' width='18' height='6' fill='"
                << legend_[i].colour << "'/>\n"
                << "<text x='" << x + 34 << "' y='" << ry + 3 << "' font-size='13'>"
                << legend_[i].label << "</text>\n";
        }
        return out.str();
    }

    Range xr_;
    Range yr_;
    int width_;
    int height_;
    // Reading it with str() leaves the text in place, so save can be called again after more
    // drawing.
    std::ostringstream body_;
    std::vector<Entry> legend_;
};

}  // namespace svg

#endif
