// unit<T>: one unit of a network (name, role, bias, output, grid position).
#ifndef RUZODUVUZ_UNIT_H
#define RUZODUVUZ_UNIT_H

#include <ruzoduvuz/functions.h>

namespace ruzoduvuz {

/// A unit's hold on one function name of the process's table, by number (0
/// for none). Copies hold the name too; the table gives a name up with its
/// last holder, so that names no unit carries any more take no room.
class function_name_ref {
public:
    function_name_ref() = default;
    function_name_ref(const function_name_ref& other) noexcept;
    function_name_ref& operator=(const function_name_ref& other) noexcept;
    ~function_name_ref();

    unsigned short id() const { return id_; }
    /// Holds id, a hold the caller has taken already, instead of the held one.
    void replace(unsigned short id) noexcept;

private:
    unsigned short id_ = 0;
};

/// A copyable value. Types: 0 input, 1 hidden, 2 output; any other type
/// given to the constructor, set() or set_t() is fatal (errtyp()) and leaves
/// the unit as it was when set_fatal_action chose to throw.
template <class T>
class unit {
public:
    /// Requires: 0 <= t <= 2. Names longer than 11 characters are cut to 11.
    unit(const char* name = "", int t = 0, int x = 0, int y = 0, int z = 0,
         T bi = 0, T o = 0);

    /// Checks the type first (fatal when outside 0..2), then stores every field.
    void set(const char* name, int t, int x, int y, int z, T bi, T o);
    void set_nm(const char* name);  ///< cut to 11 characters
    // Defined here so that propagation and training write them without a call.
    void set_bi(T bi) { bi_ = bi; }
    void set_o(T o) { o_ = o; }
    void set_coord(int x, int y, int z);
    void set_t(int t);               ///< fatal when outside 0..2

    const char* nm() const { return name_; }
    T bi() const { return bi_; }
    int t() const { return t_; }
    T o() const { return o_; }
    int x() const { return x_; }
    int y() const { return y_; }
    int z() const { return z_; }

    /// The names of the unit's activation and output functions, as network
    /// files write them; null for the defaults (Act_Logistic, Out_Identity).
    const char* act_func() const;
    const char* out_func() const;
    /// Sets the names; null, "" or the default's name clears one. Any name
    /// is kept, computed or not (see functions.h). 0, or 1 (nothing changed)
    /// when the name holds a bar or a line end, begins or ends with a blank
    /// (it could not be read back from a file), is longer than 255
    /// characters, or the units of the process already carry 65535 distinct
    /// names (a name is given up when no unit carries it any more).
    int set_act_func(const char* name);
    int set_out_func(const char* name);
    /// Sets a computed function; 1 (nothing changed) for kept.
    int set_act_func(act_function f);
    int set_out_func(out_function f);
    /// The functions the unit computes; kept for a name the library keeps
    /// and writes back but does not compute.
    act_function act() const { return detail::act_of_number(act_.id()); }
    out_function out() const { return detail::out_of_number(out_.id()); }
    /// True when the unit has both defaults (Act_Logistic, Out_Identity).
    bool default_functions() const { return act_.id() == 0 && out_.id() == 0; }

    /// Writes "Type de neurone inconnu.\n" to standard output and ends the
    /// process with exit status -1; under fatal_action::throw_error, throws
    /// fatal_error("Type de neurone inconnu.") instead and writes nothing.
    [[noreturn]] void errtyp() const;

    /// Equal when type, bias, position and name are equal; the output and
    /// the function names are not compared. The orderings compare the types alone.
    bool operator==(const unit& v) const;
    bool operator!=(const unit& v) const;
    bool operator<(const unit& v) const;
    bool operator>(const unit& v) const;
    bool operator<=(const unit& v) const;
    bool operator>=(const unit& v) const;

    /// Dumps the unit to standard output: name, type word, bias, output,
    /// position, then a blank line.
    void aff() const;

private:
    char name_[12];
    function_name_ref act_;  ///< function names, numbered for the process
    function_name_ref out_;
    T bi_;
    int t_;
    T o_;
    int x_, y_, z_;
};

extern template class unit<double>;

}  // namespace ruzoduvuz

#ifndef RUZODUVUZ_NO_GLOBAL_NAMES
using ruzoduvuz::unit;
#endif

#endif
