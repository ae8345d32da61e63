// unit<T>: storage, type check, comparisons and dump of one unit.
#include <ruzoduvuz/unit.h>

#include "catalogue/catalogue.h"
#include "net/functions/function_table.h"
#include "net/snns/function_names.h"
#include "util/fixed_name.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include "util/messages.h"

namespace ruzoduvuz {

namespace {

const msg type_words[] = {msg::net_unit_type_input, msg::net_unit_type_hidden,
                          msg::net_unit_type_output};

}  // namespace

template <class T>
unit<T>::unit(const char* name, int t, int x, int y, int z, T bi, T o)
{
    set(name, t, x, y, z, bi, o);
}

template <class T>
void unit<T>::set(const char* name, int t, int x, int y, int z, T bi, T o)
{
    if (t < 0 || t > 2)
        errtyp();
    copy_name(name_, name);
    t_ = t;
    x_ = x;
    y_ = y;
    z_ = z;
    bi_ = bi;
    o_ = o;
}

template <class T>
void unit<T>::set_nm(const char* name)
{
    copy_name(name_, name);
}

template <class T>
void unit<T>::set_coord(int x, int y, int z)
{
    x_ = x;
    y_ = y;
    z_ = z;
}

template <class T>
void unit<T>::set_t(int t)
{
    if (t < 0 || t > 2)
        errtyp();
    t_ = t;
}

namespace {

// A name the network reader gives back as it is: no bar or line end, which
// would break the unit line, and no blank at either end, which it trims.
bool writable_function_name(const std::string& name)
{
    const char* const blanks = " \t\r";
    return name.find_first_of("|\n\r") == std::string::npos &&
           (name.empty() || (!std::strchr(blanks, name.front()) &&
                             !std::strchr(blanks, name.back())));
}

// Keeps name in held unless it is the library's own function; 1 when the
// name cannot be kept.
int set_function(function_name_ref& held, const char* name, const char* own)
{
    const std::string text = name && std::strcmp(name, own) != 0 ? name : "";
    unsigned short id = 0;
    if (!writable_function_name(text) || !hold_function_name(text, id))
        return 1;
    held.replace(id);
    return 0;
}

}  // namespace

template <class T>
const char* unit<T>::act_func() const
{
    return function_name(act_.id());
}

template <class T>
const char* unit<T>::out_func() const
{
    return function_name(out_.id());
}

template <class T>
int unit<T>::set_act_func(const char* name)
{
    return set_function(act_, name, "Act_Logistic");
}

template <class T>
int unit<T>::set_out_func(const char* name)
{
    return set_function(out_, name, "Out_Identity");
}

template <class T>
int unit<T>::set_act_func(act_function f)
{
    if (f == act_function::kept)
        return 1;
    hold_function_name(id_of(f));
    act_.replace(id_of(f));
    return 0;
}

template <class T>
int unit<T>::set_out_func(out_function f)
{
    if (f == out_function::kept)
        return 1;
    hold_function_name(id_of(f));
    out_.replace(id_of(f));
    return 0;
}

template <class T>
void unit<T>::errtyp() const
{
    fatal(message_stream::out, phrase(msg::net_unknown_unit_type), -1);
}

template <class T>
bool unit<T>::operator==(const unit& v) const
{
    return t_ == v.t_ && bi_ == v.bi_ && x_ == v.x_ && y_ == v.y_ && z_ == v.z_ &&
           std::strcmp(name_, v.name_) == 0;
}

template <class T>
bool unit<T>::operator!=(const unit& v) const
{
    return !(*this == v);
}

template <class T>
bool unit<T>::operator<(const unit& v) const
{
    return t_ < v.t_;
}

template <class T>
bool unit<T>::operator>(const unit& v) const
{
    return t_ > v.t_;
}

template <class T>
bool unit<T>::operator<=(const unit& v) const
{
    return t_ <= v.t_;
}

template <class T>
bool unit<T>::operator>=(const unit& v) const
{
    return t_ >= v.t_;
}

template <class T>
void unit<T>::aff() const
{
    say(message_out(), msg::net_unit_dump, name_, text_of(type_words[t_]), bi_, o_, x_, y_, z_);
}

template class unit<double>;

}  // namespace ruzoduvuz
