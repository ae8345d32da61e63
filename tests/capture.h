// Collects what the code under test writes to std::cout or std::cerr while
// the capture is alive, and gives the stream back its own buffer afterwards.
#ifndef RUZODUVUZ_TESTS_CAPTURE_H
#define RUZODUVUZ_TESTS_CAPTURE_H

#include <iostream>
#include <sstream>
#include <string>

class stream_capture {
public:
    explicit stream_capture(std::ostream& stream)
        : stream_(stream), saved_(stream.rdbuf(text_.rdbuf()))
    {
    }
    ~stream_capture() { stream_.rdbuf(saved_); }
    stream_capture(const stream_capture&) = delete;
    stream_capture& operator=(const stream_capture&) = delete;

    std::string str() const { return text_.str(); }

private:
    std::ostream& stream_;
    std::ostringstream text_;
    std::streambuf* saved_;
};

struct cout_capture : stream_capture {
    cout_capture() : stream_capture(std::cout) {}
};

struct cerr_capture : stream_capture {
    cerr_capture() : stream_capture(std::cerr) {}
};

#endif
