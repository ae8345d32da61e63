// What a value's stream insertion writes, on a fresh stream with the
// default format.
#ifndef RUZODUVUZ_TESTS_WRITTEN_H
#define RUZODUVUZ_TESTS_WRITTEN_H

#include <sstream>
#include <string>

template <class T>
std::string written(const T& value)
{
    std::ostringstream os;
    os << value;
    return os.str();
}

#endif
