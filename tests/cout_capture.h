// Collects what the code under test writes to std::cout while it is alive.
#ifndef RUZODUVUZ_TESTS_COUT_CAPTURE_H
#define RUZODUVUZ_TESTS_COUT_CAPTURE_H

#include <iostream>
#include <sstream>
#include <string>

class cout_capture {
public:
    cout_capture() : saved_(std::cout.rdbuf(text_.rdbuf())) {}
    ~cout_capture() { std::cout.rdbuf(saved_); }
    cout_capture(const cout_capture&) = delete;
    cout_capture& operator=(const cout_capture&) = delete;

    std::string str() const { return text_.str(); }

private:
    std::ostringstream text_;
    std::streambuf* saved_;
};

#endif
