/*
 * Reads and writes the numbers of a text file with from_chars and to_chars, as a measure for the
 * library's own loads and saves. The constructor splits a file into numbers and the text between
 * them, and write() joins them again with freshly formatted numbers. parse() uses none of that: it
 * reads its file anew on each call.
 */
#include "text_baseline.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <system_error>

namespace bench {

namespace {

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    in.seekg(0, std::ios::end);
    std::string text(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    return text;
}

bool may_start_number(char c)
{
    // from_chars also accepts words such as inf and nan; this test keeps words that begin with
    // those letters from being tried.
    return (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Calls found(begin, end, value) for every number of the text, in order.
template <class Found>
void scan(const std::string& text, Found found)
{
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        if (may_start_number(*p)) {
            double value;
            const auto [next, ec] = std::from_chars(p, end, value);
            if (ec == std::errc()) {
                found(p, next, value);
                p = next;
                continue;
            }
        }
        // Also reached when a candidate such as a lone minus sign does not parse.
        ++p;
    }
}

}  // namespace

text_baseline::text_baseline(const std::string& path) : text_(read_file(path))
{
    const char* const base = text_.data();
    scan(text_, [&](const char* begin, const char* end, double value) {
        const std::size_t start = static_cast<std::size_t>(begin - base);
        // From a tail_ of 0, "a 1.5 b 2" gives the pieces {0, 2, 1.5} and {5, 3, 2} and leaves
        // tail_ at 9.
        pieces_.push_back({tail_, start - tail_, value});
        tail_ = static_cast<std::size_t>(end - base);
    });
}

double text_baseline::parse(const std::string& path)
{
    double sum = 0;
    scan(read_file(path), [&](const char*, const char*, double value) { sum += value; });
    return sum;
}

void text_baseline::write(const std::string& path, int precision) const
{
    std::string out;
    out.reserve(text_.size() + text_.size() / 8);
    char number[64];
    for (const piece& p : pieces_) {
        out.append(text_, p.text_begin, p.text_size);
        const auto result = std::to_chars(number, number + sizeof number, p.number,
                                          std::chars_format::general, precision);
        // to_chars writes no terminating null, so the end comes from its result.
        out.append(number, result.ptr);
    }
    out.append(text_, tail_, std::string::npos);
    std::ofstream(path, std::ios::binary).write(out.data(), static_cast<std::streamsize>(out.size()));
}

}  // namespace bench
