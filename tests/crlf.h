// Text with every line end written as CR LF, as files made on other systems.
#ifndef RUZODUVUZ_TESTS_CRLF_H
#define RUZODUVUZ_TESTS_CRLF_H

#include <string>

inline std::string with_crlf(const std::string& text)
{
    std::string result;
    for (char c : text) {
        if (c == '\n')
            result += '\r';
        result += c;
    }
    return result;
}

#endif
