// A plain pass over a file's text with the standard conversions: the
// yardstick for the library's file readers and writers.
#ifndef BENCH_TEXT_BASELINE_H
#define BENCH_TEXT_BASELINE_H

#include <cstddef>
#include <string>
#include <vector>

namespace bench {

class text_baseline {
public:
    // Reads the file once and splits it into runs of text and numbers.
    explicit text_baseline(const std::string& path);

    std::size_t size() const { return text_.size(); }
    // Reads the file whole and converts every number in it with
    // std::from_chars; returns their sum.
    static double parse(const std::string& path);
    // Writes the same text to path, every number converted back with
    // std::to_chars in the general format at `precision` digits.
    void write(const std::string& path, int precision) const;

private:
    struct piece {
        std::size_t text_begin, text_size;  // the text before the number
        double number;
    };
    std::string text_;
    std::vector<piece> pieces_;
    std::size_t tail_ = 0;  // where the text after the last number begins
};

}  // namespace bench

#endif
