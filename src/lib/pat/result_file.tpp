// pat<T>: SNNS result files (V1.4-3D), the simulator's record of a
// network's outputs on a pattern base, written from a base and a table of
// outputs and read back as a base. Included by pat.cpp after pat_file.tpp.
#include "ruzoduvuz/pat.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "util/atomic_file.h"
#include "util/messages.h"
#include "util/read_number.h"
#include "util/stream_size.h"
#include "util/write_real.h"

namespace ruzoduvuz {

namespace {

// A vector of a result file: ten values a line, separated by blanks, with
// five decimals as the simulator writes them, or exact.
template <class T>
void write_result_vector(std::ostream& out, const T* values, int width, bool exact)
{
    for (int j = 0; j < width; ++j) {
        if (j % 10)
            out << ' ';
        if (exact) {
            write_shortest_real(out, values[j], 0);
        } else {
            char text[400];
            const auto written =
                std::to_chars(text, text + sizeof text, double(values[j]),
                              std::chars_format::fixed, 5);
            if (written.ec == std::errc())
                out.write(text, written.ptr - text);
            else
                out << values[j];  // not finite
        }
        if (j % 10 == 9 || j + 1 == width)
            out << '\n';
    }
}

// "Mon Apr 25 16:56:03 1994", the time the file is written, in the
// simulator's form whatever the locale.
std::string generation_time()
{
    static const char days[][4] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char months[][4] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    char text[64];
    std::snprintf(text, sizeof text, "%s %s %2d %02d:%02d:%02d %d", days[t.tm_wday % 7],
                  months[t.tm_mon % 12], t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec,
                  t.tm_year + 1900);
    return text;
}

// What the header of a result file declares; -1 for a count not found.
struct result_header {
    long long patterns = -1, inputs = -1, outputs = -1, start = -1, end = -1;
    bool with_inputs = false, with_targets = false;
};

// The count after "keyword", blanks and a colon in line, into count unless
// it has one already (the first heading holds). False when the heading is
// there but its count is not a number that is not negative.
bool take_result_count(const std::string& line, const char* keyword, long long& count)
{
    const std::size_t at = line.find(keyword);
    if (at == std::string::npos)
        return true;
    const std::size_t colon = line.find_first_not_of(" \t", at + std::strlen(keyword));
    if (colon == std::string::npos || line[colon] != ':')
        return true;
    std::istringstream text(line.substr(colon + 1));
    number_reader read(text);
    int value = 0;
    if (!read(value) || value < 0)
        return false;
    if (count < 0)
        count = value;
    return true;
}

// The numbers of one line (CR and comments already gone); false when a
// word is not a number.
template <class T>
bool read_line_values(const std::string& line, std::vector<T>& values)
{
    std::istringstream text(line);
    number_reader read(text);
    double value = 0;
    while (read(value))
        values.push_back(T(value));
    return text.eof();
}

}  // namespace

template <class T>
int pat<T>::save_results(const char* file, const T* outputs, int no, bool inputs,
                         bool targets, bool exact) const
{
    if (no < 0 || (targets && no != no_) || (np_ > 0 && no > 0 && outputs == nullptr)) {
        say(message_out(), msg::pat_outputs_not_matching, file);
        return 1;
    }
    atomic_file writer(file);
    if (!writer.is_open()) {
        say(message_out(), msg::pat_cannot_write_because, file, writer.reason());
        return 1;
    }
    std::ostream& out = writer.stream();
    out << "SNNS result file V1.4-3D\ngenerated at " << generation_time() << "\n\n"
        << "No. of patterns     : " << np_ << "\nNo. of input units  : " << ni_
        << "\nNo. of output units : " << no << "\nstartpattern        : 1"
        << "\nendpattern          : " << np_ << "\n";
    if (inputs)
        out << "input patterns included\n";
    if (targets)
        out << "teaching output included\n";
    out << "\n";
    for (int k = 0; k < np_; ++k) {
        out << '#' << k + 1 << ".1\n";
        if (inputs)
            write_result_vector(out, vi_.table()[k], ni_, exact);
        if (targets)
            write_result_vector(out, vo_.table()[k], no_, exact);
        write_result_vector(out, outputs + std::size_t(k) * std::size_t(no), no, exact);
    }
    if (!writer.commit()) {
        say(message_out(), msg::pat_cannot_write_because, file, writer.reason());
        return 1;
    }
    return 0;
}

template <class T>
int pat<T>::load_results(const char* file, bool teaching)
{
    say(message_out(), msg::pat_loading_results, file) << std::flush;
    std::ifstream in(file);
    if (!in) {
        say(message_out(), msg::file_not_found, file);
        return 1;
    }
    long long line_number = 0;
    auto refuse = [&](const std::string& reason) {
        say(message_out(), msg::line_reason, line_number, reason);
        return 1;
    };

    // The header: every line up to the first pattern's "#".
    result_header header;
    std::string line;
    bool more = false;
    while ((more = bool(std::getline(in, line)))) {
        ++line_number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] == '#')
            break;
        const std::pair<const char*, long long*> counts[] = {
            {"No. of patterns", &header.patterns}, {"No. of input units", &header.inputs},
            {"No. of output units", &header.outputs}, {"startpattern", &header.start},
            {"endpattern", &header.end}};
        for (const auto& [keyword, count] : counts)
            if (!take_result_count(line, keyword, *count))
                return refuse(phrase(msg::pat_count_expected_after, keyword));
        header.with_inputs |= line.find("input patterns included") != std::string::npos;
        header.with_targets |= line.find("teaching output included") != std::string::npos;
    }
    for (const auto& [keyword, count] :
         {std::pair<const char*, long long>{"No. of input units", header.inputs},
          {"No. of output units", header.outputs},
          {"startpattern", header.start},
          {"endpattern", header.end}})
        if (count < 0)
            return refuse(phrase(msg::pat_missing_before_results, keyword));
    if (teaching && !header.with_targets)
        return refuse(phrase(msg::pat_no_targets));
    const long long np = header.start > 0 && header.end >= header.start
                             ? header.end - header.start + 1
                             : 0;
    const int ni = header.with_inputs ? int(header.inputs) : 0;
    const int no = int(header.outputs);
    // Each pattern holds its inputs, its targets, its outputs, in that order.
    const long long width = ni + (header.with_targets ? no : 0) + no;
    const long long left = bytes_left(in);
    if (left >= 0 && (np > left || (width > 0 && np > left / width)))
        return refuse(phrase(msg::pat_more_results_than_file, np));

    pat fresh(file, int(np), ni, no);
    std::vector<T> values;
    for (long long p = 0; p < np; ++p) {
        if (!more)
            return refuse(phrase(msg::pat_end_before,
                                 phrase(msg::pat_result_of_pattern, header.start + p)));
        values.clear();
        while ((more = bool(std::getline(in, line)))) {
            ++line_number;
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (!line.empty() && line[0] == '#')
                break;
            if (!read_line_values(line, values))
                return refuse(phrase(msg::pat_number_expected_in,
                                     phrase(msg::pat_result_of_pattern, header.start + p)));
        }
        if ((long long)values.size() != width)
            return refuse(phrase(msg::pat_wrong_value_count, values.size(), width,
                                 phrase(msg::pat_result_of_pattern, header.start + p)));
        const T* const outputs = values.data() + ni + (teaching ? 0 : width - ni - no);
        std::copy(values.data(), values.data() + ni, fresh.vi()[p]);
        std::copy(outputs, outputs + no, fresh.vo()[p]);
    }
    swap(fresh);
    return 0;
}

}  // namespace ruzoduvuz
