// Reads a text file of number pairs, one "x y" pair per line, for the
// examples that take their data from a file. Empty lines and lines starting
// with '#' are skipped.
#ifndef RUZODUVUZ_EXAMPLES_POINTS_H
#define RUZODUVUZ_EXAMPLES_POINTS_H

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

// Appends the pairs of file to xs and ys. False, with a message on std::cerr,
// when the file cannot be read, a line is not two numbers, or it holds none.
inline bool read_points(const char* file, std::vector<double>& xs, std::vector<double>& ys)
{
    std::ifstream in(file);
    if (!in) {
        std::cerr << file << ": cannot be read\n";
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        double x, y;
        if (!(fields >> x >> y)) {
            std::cerr << file << ':' << number << ": expected two numbers\n";
            return false;
        }
        xs.push_back(x);
        ys.push_back(y);
    }
    if (xs.empty())
        std::cerr << file << ": no points\n";
    return !xs.empty();
}

#endif
