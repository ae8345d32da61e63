// A stream buffer over a text that can be read but not repositioned, as a
// pipe or a socket is.
#ifndef RUZODUVUZ_TESTS_FORWARD_ONLY_H
#define RUZODUVUZ_TESTS_FORWARD_ONLY_H

#include <streambuf>
#include <string>
#include <utility>

class forward_only : public std::streambuf {
public:
    explicit forward_only(std::string text) : text_(std::move(text))
    {
        setg(&text_[0], &text_[0], &text_[0] + text_.size());
    }

private:
    std::string text_;
};

#endif
