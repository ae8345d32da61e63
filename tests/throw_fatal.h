// Fatal conditions reported by a throw while the guard lives.
#ifndef RUZODUVUZ_TESTS_THROW_FATAL_H
#define RUZODUVUZ_TESTS_THROW_FATAL_H

#include <ruzoduvuz/messages.h>

#include <string>

struct throw_fatal_errors {
    throw_fatal_errors() { set_fatal_action(fatal_action::throw_error); }
    ~throw_fatal_errors() { set_fatal_action(fatal_action::exit_process); }
    throw_fatal_errors(const throw_fatal_errors&) = delete;
    throw_fatal_errors& operator=(const throw_fatal_errors&) = delete;
};

// What f threw as fatal_error::what(), or "(nothing thrown)".
template <class F>
std::string fatal_message(F f)
{
    try {
        f();
    } catch (const fatal_error& e) {
        return e.what();
    }
    return "(nothing thrown)";
}

#endif
