// Chooses English for the library's messages while alive, French again
// (the default) afterwards.
#ifndef RUZODUVUZ_TESTS_IN_ENGLISH_H
#define RUZODUVUZ_TESTS_IN_ENGLISH_H

#include <ruzoduvuz/messages.h>

class in_english {
public:
    in_english() { ruzoduvuz::set_message_language(ruzoduvuz::message_language::english); }
    ~in_english() { ruzoduvuz::set_message_language(ruzoduvuz::message_language::french); }
    in_english(const in_english&) = delete;
    in_english& operator=(const in_english&) = delete;
};

#endif
