// pat<T>: SNNS pattern definition files, read in their V1.4, V3.2 and V4.2
// layouts and written as V3.2 (V4.2 when the base holds class names).
#include "ruzoduvuz/pat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <istream>
#include <locale>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ruzoduvuz/text_input.h"
#include "catalogue/catalogue.h"
#include "util/atomic_file.h"
#include "util/forward_window.h"
#include "util/input_file.h"
#include "util/line_report.h"
#include "util/messages.h"
#include "util/read_number.h"
#include "util/stream_size.h"
#include "util/write_real.h"

namespace ruzoduvuz {

namespace {

// Values separated by blanks on one line, with 6 significant digits or
// exact (the shortest text that reads back to the same value); a vector of
// width 0 gives an empty line, which the reader passes over.
template <class T>
void write_vector(std::ostream& out, const T* values, int width, bool exact)
{
    for (int j = 0; j < width; ++j) {
        if (j)
            out << ' ';
        if (exact)
            write_shortest_real(out, values[j], 0);
        else
            write_real(out, values[j], 0);
    }
    out << '\n';
}

template <class T>
bool all_finite(const T* values, int width)
{
    return std::all_of(values, values + width, [](T v) { return std::isfinite(v); });
}

// The line that holds a class name in a file: the name itself; behind a
// blank when it begins with "#", so that it is not taken for a comment (the
// reader trims the blank); the placeholder for a pattern without a class.
std::string class_line(const std::string& name)
{
    if (name.empty())
        return unnamed_class;
    return name[0] == '#' ? " " + name : name;
}

// True when the next line is empty: a line end, or a CR and a line end.
bool empty_line_follows(std::istream& in)
{
    const int next = in.peek();
    if (next != '\r')
        return next == '\n';
    in.get();
    const bool crlf = in.peek() == '\n';
    in.unget();
    return crlf;
}

// Discards the rest of the current line and the comment and empty lines
// after it. 1 when the file ends first, also right after a line end: a
// vector that should still come is missing.
int skip_to_values(std::istream& in)
{
    do {
        if (cherche(&in, "\n"))
            return 1;
    } while (in.peek() == '#' || empty_line_follows(in));
    return in.peek() == std::istream::traits_type::eof();
}

// Reads width values, white space skipped, handing each to put as it is
// read. 1 when a value is not a number; running out of file is left for the
// caller to notice.
template <class T, class Put>
int read_vector(std::istream& in, number_reader& read, int width, Put put)
{
    in.setf(std::ios_base::skipws);
    for (int j = 0; j < width; ++j) {
        T value = 0;
        if (!read(value))
            break;
        put(value);
    }
    in.unsetf(std::ios_base::skipws);
    return in.fail() && !in.eof();
}

// Skips to the vector's first value and reads it; a vector of width 0 has
// no line to read. part names the vector of pattern p in the messages
// (pat_input_of_pattern, pat_output_of_pattern). 1, after the message, when the file ends first or a value
// is not a number. At the end of the file, refused() may give a refusal of
// its own instead (true after its message).
template <class T, class Put, class Refused>
int read_pattern_vector(std::istream& in, number_reader& read, int width, Put put,
                        msg part, int p, Refused refused)
{
    if (width == 0)
        return 0;
    if (skip_to_values(in)) {
        if (!refused())
            report_here(in, 0, phrase(msg::pat_end_before, phrase(part, p + 1)));
        return 1;
    }
    if (read_vector<T>(in, read, width, put)) {
        report_here(in, 0, phrase(msg::pat_number_expected_in, phrase(part, p + 1)));
        return 1;
    }
    return 0;
}

// Skips to the line after pattern p's vectors and takes it, blanks trimmed,
// as the pattern's class name; the line end is left for the next skip. 1,
// after the message, when the file ends first.
int read_class_name(std::istream& in, int p, std::string& name)
{
    if (skip_to_values(in)) {
        report_here(in, 0,
                    phrase(msg::pat_end_before, phrase(msg::pat_class_of_pattern, p + 1)));
        return 1;
    }
    name.clear();
    for (int c = in.peek(); c != std::istream::traits_type::eof() && c != '\n'; c = in.peek())
        name += static_cast<char>(in.get());
    const std::size_t first = name.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        report_here(in, 0, phrase(msg::pat_class_name_expected, p + 1));
        return 1;
    }
    name = name.substr(first, name.find_last_not_of(" \t\r") + 1 - first);
    if (name == unnamed_class)
        name.clear();
    return 0;
}

// A header a file could really hold: no negative count, and no more
// patterns or values than the bytes that follow.
bool counts_fit(int np, int ni, int no, std::int64_t left)
{
    if (left < 0)
        return true;
    const std::int64_t values = std::int64_t(np) * (std::int64_t(ni) + no);
    return np <= left && values <= left;
}

// The headings of a pattern file that the reader knows. Each is a keyword,
// maybe blanks, then a colon and its value.
enum heading {
    pattern_count,
    input_count,
    output_count,
    class_count,
    variable_input_count,
    variable_output_count,
    ignored
};

struct heading_word {
    const char* keyword;
    heading kind;
};

const heading_word heading_words[] = {
    {"No. of patterns", pattern_count},
    {"No. of input units", input_count},
    {"No. of output units", output_count},
    {"No. of classes", class_count},
    {"No. of variable input dimensions", variable_input_count},
    {"No. of variable output dimensions", variable_output_count},
    {"Maximum input dimensions", ignored},
    {"Maximum output dimensions", ignored},
    {"Class redistribution", ignored},
};

// What the header declares: the counts (-1 when absent, 0 for the optional
// ones), the offsets of their lines (-1 when absent), and the offset of the
// line end of the last line that holds a heading.
struct pattern_header {
    int count[ignored] = {-1, -1, -1, 0, 0, 0};
    std::streamoff count_at[ignored] = {-1, -1, -1, -1, -1, -1};
    std::streamoff end = 0;
    const heading_word* pending = nullptr;  ///< a heading whose count is on a later line
};

// Where keyword stands in line as a heading: the offset just past its colon,
// or npos.
std::size_t find_heading(const std::string& line, const char* keyword)
{
    const std::size_t at = line.find(keyword);
    if (at == std::string::npos)
        return at;
    const std::size_t colon = line.find_first_not_of(" \t", at + std::strlen(keyword));
    return colon != std::string::npos && line[colon] == ':' ? colon + 1 : std::string::npos;
}

// Reads the count after a heading's colon as `in >> n` would. 1, after the
// message, when it is not a number or is negative.
int read_count(std::istream& file, std::streamoff line_at, const std::string& text,
               const char* keyword, int& count)
{
    std::istringstream value(text);
    number_reader read(value);
    if (!read(count)) {
        report_line(file, 0, line_at, phrase(msg::pat_number_expected_after, keyword));
        return 1;
    }
    if (count < 0) {
        report_line(file, 0, line_at, phrase(msg::pat_count_expected_after, keyword));
        return 1;
    }
    return 0;
}

bool blank(const std::string& text)
{
    return text.find_first_not_of(" \t") == std::string::npos;
}

// Takes the count of heading word from the start of text, on the line at
// offset line_at. 1 after a refusal's message.
int take_count(std::istream& file, std::streamoff line_at, const std::string& text,
               const heading_word& word, pattern_header& header)
{
    int& count = header.count[word.kind];
    if (read_count(file, line_at, text, word.keyword, count))
        return 1;
    header.count_at[word.kind] = line_at;
    const bool variable =
        word.kind == variable_input_count || word.kind == variable_output_count;
    if (variable && count > 0) {
        report_line(file, 0, line_at, phrase(msg::pat_variable_vectors));
        return 1;
    }
    return 0;
}

// Takes the headings of one header line; a heading with nothing after its
// colon waits for its count on a later line, as numbers are read across
// line ends. 1 after a refusal's message.
int read_headings(std::istream& file, std::streamoff line_at, const std::string& line,
                  pattern_header& header, bool& found)
{
    found = false;
    for (const heading_word& word : heading_words) {
        const std::size_t value = find_heading(line, word.keyword);
        if (value == std::string::npos)
            continue;
        found = true;
        if (word.kind == ignored || header.count_at[word.kind] >= 0)
            continue;  // a repeated heading: the first one holds
        if (blank(line.substr(value))) {
            header.count_at[word.kind] = line_at;
            header.pending = &word;
        } else if (take_count(file, line_at, line.substr(value), word, header)) {
            return 1;
        }
    }
    return 0;
}

// A line whose first character that is not a blank could begin a number.
bool starts_like_values(const std::string& line)
{
    const std::size_t first = line.find_first_not_of(" \t");
    return first != std::string::npos && std::strchr("+-.0123456789", line[first]);
}

// Reads the header line by line. Lines that hold no heading are passed over
// until the pattern and input counts are known; then the first line that
// could begin a number, or once the output count is known too the first
// line that is neither a heading, a comment nor empty, starts the vectors.
// 1 after a refusal's message.
int read_header(std::istream& file, pattern_header& header)
{
    std::string line;
    for (;;) {
        const std::streamoff line_at = read_offset(file);
        if (!std::getline(file, line))
            break;
        const std::streamoff line_end = line_at + std::streamoff(line.size());
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        bool count_line = false;
        if (header.pending) {
            if (blank(line))
                continue;
            const heading_word& word = *std::exchange(header.pending, nullptr);
            if (take_count(file, line_at, line, word, header))
                return 1;
            count_line = true;
        } else if (line.empty() || line[0] == '#') {
            continue;
        }
        bool found = false;
        if (read_headings(file, line_at, line, header, found))
            return 1;
        if (found || count_line)
            header.end = line_end;
        else if (header.count[pattern_count] >= 0 && header.count[input_count] >= 0 &&
                 (header.count[output_count] >= 0 || starts_like_values(line)))
            break;
    }
    file.clear();
    if (header.pending) {
        file.seekg(0, std::ios_base::end);
        report_here(file, 0, phrase(msg::pat_number_expected_after, header.pending->keyword));
        return 1;
    }
    for (heading kind : {pattern_count, input_count}) {
        if (header.count[kind] < 0) {
            file.seekg(0, std::ios_base::end);
            report_here(file, 0, phrase(msg::pat_end_without, heading_words[kind].keyword));
            return 1;
        }
    }
    if (header.count[output_count] < 0)
        header.count[output_count] = 0;
    return 0;
}

}  // namespace

template <class T>
int pat<T>::load(const char* file)
{
    vi_ = rows();
    vo_ = rows();
    np_ = 0;
    classes_.clear();
    say(message_out(), msg::pat_loading, file) << std::flush;
    input_file opened(file);
    std::istream& file_in = opened.stream();
    if (!opened.is_open()) {
        say(message_out(), msg::file_not_found, file);
        return 1;
    }

    // A file that cannot seek (a named pipe, /dev/stdin) is read through a
    // window that steps back over what was just read and counts its lines.
    std::unique_ptr<forward_window> window;
    std::unique_ptr<std::istream> forward;
    const bool sized = bytes_left(file_in) >= 0;
    if (!sized) {
        window = std::make_unique<forward_window>(file_in.rdbuf());
        forward = std::make_unique<std::istream>(window.get());
        forward->imbue(std::locale::classic());
    }
    std::istream& in = sized ? file_in : *forward;

    pattern_header header;
    if (read_header(in, header))
        return 1;
    // Each vector skips the rest of a line first: the vectors are read from
    // the end of the last heading line on.
    if (!in.seekg(header.end)) {
        report_line(in, 0, header.end,
                    phrase(msg::pat_values_too_far, forward_window::look_back));
        return 1;
    }
    in.unsetf(std::ios_base::skipws);
    const int np = header.count[pattern_count];
    const int ni = header.count[input_count];
    const int no = header.count[output_count];
    const auto counts_refused = [&] {
        report_line(in, 0, header.count_at[pattern_count],
                    phrase(msg::pat_more_patterns_than_file, np, ni, no));
        return 1;
    };
    const bool named = header.count[class_count] > 0;
    number_reader read(in);
    if (!sized) {
        // Without a size to check the counts against, the values are kept as
        // they are read, and the base made once all are there.
        std::vector<T> inputs, outputs;
        std::vector<std::string> names;
        const std::streamoff values_from = read_offset(in);
        const auto to = [](std::vector<T>& values) {
            return [&values](T v) { values.push_back(v); };
        };
        // Patterns without values or names take nothing from the text.
        // At the end of the text its size is known, and refuses what the
        // file's size refuses.
        const auto beyond_the_text = [&] {
            return !counts_fit(np, ni, no, read_offset(in) - values_from) && counts_refused();
        };
        for (int p = 0; p < np && (ni > 0 || no > 0 || named); ++p) {
            if (read_pattern_vector<T>(in, read, ni, to(inputs), msg::pat_input_of_pattern, p, beyond_the_text) ||
                read_pattern_vector<T>(in, read, no, to(outputs), msg::pat_output_of_pattern, p,
                                     beyond_the_text))
                return 1;
            if (named && read_class_name(in, p, names.emplace_back()))
                return 1;
        }
        // As a file's size would: a last vector cut short holds zeros, no
        // more of them than the text read could have held.
        if (!counts_fit(np, ni, no, read_offset(in) - values_from))
            return counts_refused();
        inputs.resize(std::size_t(np) * ni);
        outputs.resize(std::size_t(np) * no);
        init(file, np, ni, no);
        for (int p = 0; p < np; ++p) {
            std::copy_n(inputs.data() + std::size_t(p) * ni, ni, vi_.table()[p]);
            std::copy_n(outputs.data() + std::size_t(p) * no, no, vo_.table()[p]);
        }
        classes_ = std::move(names);
        return 0;
    }
    if (!counts_fit(np, ni, no, bytes_left(in)))
        return counts_refused();

    init(file, np, ni, no);
    T** inputs = vi_.table();
    T** outputs = vo_.table();
    std::vector<std::string> names(named ? np : 0);
    const auto into = [](T* values) { return [values](T v) mutable { *values++ = v; }; };
    const auto no_refusal = [] { return false; };
    for (int p = 0; p < np_; ++p) {
        if (read_pattern_vector<T>(in, read, ni_, into(inputs[p]), msg::pat_input_of_pattern, p,
                                    no_refusal) ||
            read_pattern_vector<T>(in, read, no_, into(outputs[p]), msg::pat_output_of_pattern, p,
                                    no_refusal))
            return 1;
        if (!names.empty() && read_class_name(in, p, names[p]))
            return 1;
    }
    classes_ = std::move(names);
    return 0;
}

template <class T>
int pat<T>::save(const char* file) const
{
    return save(file, false);
}

template <class T>
int pat<T>::save(const char* file, bool exact) const
{
    // The reader takes numbers only.
    for (int p = 0; p < np_; ++p)
        if (!all_finite(vi_.table()[p], ni_) || !all_finite(vo_.table()[p], no_)) {
            say(message_out(), msg::pat_not_finite, p, file);
            return 1;
        }
    atomic_file writer(file);
    if (!writer.is_open()) {
        say(message_out(), msg::pat_cannot_write, file);
        return 1;
    }
    say(message_out(), msg::pat_writing, file);
    std::ostream& out = writer.stream();
    const bool with_classes = !classes_.empty();
    out << "SNNS pattern definition file " << (with_classes ? "V4.2" : "V3.2")
        << "\ngenerated at fev 1997\n\n"
        << "No. of patterns : " << np_ << "\nNo. of input units : " << ni_
        << "\nNo. of output units : " << no_ << "\n";
    if (with_classes) {
        std::vector<std::string> distinct(classes_.size());
        std::transform(classes_.begin(), classes_.end(), distinct.begin(), class_line);
        std::sort(distinct.begin(), distinct.end());
        const auto count = std::unique(distinct.begin(), distinct.end()) - distinct.begin();
        out << "No. of classes : " << count << "\n";
    }
    out << "\n";
    for (int k = 0; k < np_; ++k) {
        out << "# Input pattern no. " << k + 1 << " :\n";
        write_vector(out, vi_.table()[k], ni_, exact);
        out << "# Output pattern no. " << k + 1 << " :\n";
        write_vector(out, vo_.table()[k], no_, exact);
        if (with_classes)
            out << "# Class:\n" << class_line(classes_[k]) << "\n";
    }
    if (!writer.commit()) {
        say(message_out(), msg::pat_cannot_write_because, file, writer.reason());
        return 1;
    }
    return 0;
}

}  // namespace ruzoduvuz
