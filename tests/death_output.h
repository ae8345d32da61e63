// What death tests read: the exact text of a fatal message, and a way to let
// them see a message the library writes to std::cout.
#ifndef RUZODUVUZ_TESTS_DEATH_OUTPUT_H
#define RUZODUVUZ_TESTS_DEATH_OUTPUT_H

#include <iostream>
#include <string>

// A death-test pattern that matches exactly the given text on standard error.
inline std::string exactly(const std::string& text)
{
    std::string pattern = "^";
    for (char c : text) {
        if (std::string(".[]{}()*+?^$|\\").find(c) != std::string::npos)
            pattern += '\\';
        pattern += c;
    }
    return pattern + "$";
}

// Runs a fatal statement whose message goes to standard output: std::cout is
// sent to standard error, where the death test reads it, and std::cerr is
// silenced, so that a message written there would be missed.
inline void on_stderr(void (*fatal)())
{
    std::cout.rdbuf(std::cerr.rdbuf());
    std::cerr.rdbuf(nullptr);
    fatal();
}

#endif
