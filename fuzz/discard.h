// A stream buffer that swallows everything written to it. The fuzz targets run
// the readers on millions of inputs: the library's messages would only slow
// them down and bury the sanitizer reports among them.
#ifndef RUZODUVUZ_FUZZ_DISCARD_H
#define RUZODUVUZ_FUZZ_DISCARD_H

#include <streambuf>

class discard_buffer : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// The one buffer every target points its silenced streams at.
inline discard_buffer* discard() {
    static discard_buffer sink;
    return &sink;
}

#endif
