// The four text helpers on a string stream. The first byte picks the helper
// (bits 0-1). For cherche, bit 2 says whether the stream skips white space and
// bits 3-7 give the keyword's length less one: the keyword is that many bytes
// of the text, the stream the rest. ReadLabel takes its expected label from
// the text up to the first line end, the stream being what follows. Each
// helper is called again and again, as the readers do, until the stream is
// used up.
#include <ruzoduvuz/text_input.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

namespace {

constexpr std::size_t label_size = 256;  // what ReadLabel's callers provide

void search(std::istringstream& is, const std::string& keyword, bool skip_blanks) {
    if (keyword.find('\0') != std::string::npos) return;  // keywords are C strings
    if (!skip_blanks) is.unsetf(std::ios_base::skipws);
    while (cherche(&is, keyword.c_str()) == 0) {
    }
}

void read_labels(std::istringstream& is, const std::string& expected) {
    const std::unique_ptr<char[]> label(new char[label_size]);
    const std::string wanted = expected.substr(0, label_size - 1);
    while (is) {
        std::memcpy(label.get(), wanted.c_str(), wanted.size() + 1);
        ReadLabel(is, label.get());
        if (std::strlen(label.get()) >= label_size) std::abort();
    }
}

void read_ints(std::istringstream& is) {
    while (is) {
        if (ReadInt(is) < 0) {
            std::fputs("ReadInt gave a negative number\n", stderr);
            std::abort();
        }
    }
}

void read_lines(std::istringstream& is) {
    while (char* line = ReadLine(is)) {
        if (line[0] == ' ' || line[0] == '\t' || line[0] == '#' ||
            std::strchr(line, '\n') != nullptr) {
            std::fputs("ReadLine gave a blank-led, comment or unended line\n", stderr);
            std::abort();
        }
        delete[] line;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int choice = data[0];
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (choice & 3) {
    case 0: {
        const std::size_t length = static_cast<std::size_t>(choice >> 3) + 1;
        if (text.size() < length) return 0;
        std::istringstream is(text.substr(length));
        search(is, text.substr(0, length), (choice & 4) != 0);
        break;
    }
    case 1: {
        const std::size_t line_end = text.find('\n');
        if (line_end == std::string::npos) return 0;
        std::istringstream is(text.substr(line_end + 1));
        read_labels(is, text.substr(0, line_end));
        break;
    }
    case 2: {
        std::istringstream is(text);
        read_ints(is);
        break;
    }
    default: {
        std::istringstream is(text);
        read_lines(is);
        break;
    }
    }
    return 0;
}
