// What every binding shares: the module's exception types, calls into the
// library with its messages captured and the GIL released, and the checks
// that turn Python arguments into arrays and paths.
#ifndef RUZODUVUZ_PYTHON_COMMON_H
#define RUZODUVUZ_PYTHON_COMMON_H

#include <ruzoduvuz/messages.h>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace ruzoduvuz::python {

namespace py = pybind11;

/// A C-contiguous float64 array.
using array = py::array_t<double, py::array::c_style>;

/// What a refusal is about, and so which exception it raises.
enum class refusal {
    argument,  ///< ValueError
    file,      ///< OSError
    format,    ///< ruzoduvuz.FormatError (an Error and a ValueError)
    state,     ///< ruzoduvuz.RefusedError (an Error)
};

/// Raises the exception of kind with text, or with fallback when text is
/// empty. The text is decoded from ISO-8859-1 and stripped of its line ends.
[[noreturn]] void raise(refusal kind, const std::string& text, const std::string& fallback = "");

/// Raises kind with the messages of the last library call in this thread as
/// its text (fallback when it wrote none).
[[noreturn]] void refuse(refusal kind, const std::string& fallback);

/// Raises ruzoduvuz.FatalError with the library's text.
[[noreturn]] void raise_fatal(const std::string& text);

/// Creates the exception types and the message switch of the module.
void bind_common(py::module_& m);

/// Empties this thread's captured messages.
void begin_capture();
/// Writes what this thread captured since the last forward on sys.stdout and
/// sys.stderr when the module shows messages, as part of the running call's
/// messages. Needs the GIL; long calls use it to show progress as it comes.
void forward_capture();
/// forward_capture(), then keeps the call's messages as the last call's, and
/// gives the library's warnings ("Attention ..." lines) among them as one
/// ruzoduvuz.LibraryWarning (the warning raised when warnings are errors).
void end_capture();
/// ruzoduvuz.LibraryWarning, the category of the library's warnings.
PyObject* library_warning();
/// What the last library call in this thread wrote on both streams.
const std::string& last_messages();

/// What a call does with the object it holds.
enum class access { read, write };

/// Holds a wrapped object for the calling thread while it lives: every method
/// that reads or changes the object's data holds it (a call that releases the
/// GIL, throughout). A hold through a const reference reads: the library's
/// const operations change nothing, so readers of several threads share the
/// object. Any other hold writes and excludes every other thread. A hold that
/// another thread's holds refuse raises RuntimeError("<Class> is in use by
/// another thread") at once rather than wait. The holding thread may hold the
/// object again (a training callback that evaluates its network).
class in_use {
public:
    template <class T>
    explicit in_use(T& object)
        : in_use(&object, typeid(object), std::is_const_v<T> ? access::read : access::write)
    {
    }
    ~in_use();
    in_use(const in_use&) = delete;
    in_use& operator=(const in_use&) = delete;

private:
    in_use(const void* object, const std::type_info& type, access mode);
    const void* object_;
    access mode_;
};

/// Ctrl-C between the steps of a long call that runs with the GIL released:
/// every 50 ms or so, requested() takes the GIL and runs Python's signal
/// handlers. Once one has raised (KeyboardInterrupt), requested() stays true
/// and the call stops, leaving its model as the last whole step left it;
/// raise_if_requested() raises the handler's exception once the call is back.
class interruption {
public:
    /// Reads the clock every steps_per_look steps (a step may take
    /// nanoseconds).
    explicit interruption(int steps_per_look = 16) : steps_per_look_(steps_per_look) {}
    /// To be called between two steps, the GIL released.
    bool requested();
    /// The GIL held: raises what a signal handler raised, if one did.
    void raise_if_requested();

private:
    int steps_per_look_;
    int steps_ = 0;
    std::chrono::steady_clock::time_point next_ = std::chrono::steady_clock::now();
    std::optional<py::error_already_set> raised_;
};

/// Runs f with the GIL released and the library's messages captured; a fatal
/// condition raises ruzoduvuz.FatalError. Returns what f returns.
template <class F>
auto call(F&& f) -> decltype(f())
{
    using result = decltype(f());
    begin_capture();
    try {
        if constexpr (std::is_void_v<result>) {
            {
                py::gil_scoped_release unlocked;
                f();
            }
            end_capture();
        } else {
            result r = [&] {
                py::gil_scoped_release unlocked;
                return f();
            }();
            end_capture();
            return r;
        }
    } catch (const fatal_error& e) {
        end_capture();
        raise_fatal(e.what());
    }
}

/// For the duration of a call that draws, takes the library's seeds from a
/// stream begun by random_state, as ruzoduvuz.seed(random_state) would begin
/// one, without touching the thread's own stream: None leaves the draws as
/// they are, an int begins the stream, a numpy.random.Generator gives the int
/// (one draw of it). TypeError for anything else. Needs the GIL to start.
class random_state_scope {
public:
    explicit random_state_scope(const py::object& random_state);
    ~random_state_scope();
    random_state_scope(const random_state_scope&) = delete;
    random_state_scope& operator=(const random_state_scope&) = delete;

private:
    std::optional<std::uint64_t> state_;
    std::uint64_t* previous_ = nullptr;
};

/// Which values an array argument may hold: finite ones, or NaN too where
/// NaN means something (a missing link).
enum class allowed { finite, finite_or_nan };

/// obj as an aligned C-contiguous float64 array of ndim dimensions, read
/// where it lies when it is one, else converted once as NumPy converts
/// numbers (long double included). TypeError when it does not hold numbers,
/// ValueError for another number of dimensions or for a value that values
/// does not allow (one pass over the data); what names the argument in the
/// message.
array as_array(py::handle obj, const char* what, int ndim, allowed values = allowed::finite);
/// ValueError naming what unless value is finite; value otherwise.
double finite_arg(double value, const char* what);
/// ValueError naming what unless the n values from first are finite.
void require_finite(const double* first, py::ssize_t n, const char* what);
/// ValueError unless a has n columns (the length of a 1-D array).
void require_columns(const array& a, py::ssize_t n, const char* what);
/// ValueError unless a has n rows.
void require_rows(const array& a, py::ssize_t n, const char* what);

/// Row i of a 2-D array (valid also when it has no columns).
inline const double* row(const array& a, py::ssize_t i)
{
    return a.data() + i * a.shape(1);
}
inline double* mutable_row(array& a, py::ssize_t i)
{
    return a.mutable_data() + i * a.shape(1);
}

/// A work vector for one row of width values: empty when no row is
/// evaluated, so that zero rows of a huge width take no memory.
inline std::vector<double> row_buffer(std::size_t width, py::ssize_t rows)
{
    return std::vector<double>(rows > 0 ? width : 0);
}

/// A fresh float64 array of shape (rows, cols), or (rows,) when cols < 0.
array new_array(py::ssize_t rows, py::ssize_t cols = -1);

/// A path-like object (str, bytes, os.PathLike) as the bytes the system takes.
std::string path_arg(py::handle path);

/// For a load from path that the library refused: OSError (the subclass of
/// the system's reason, such as IsADirectoryError) with the library's
/// messages as text (fallback when none) when it could not open or read the
/// file, ruzoduvuz.FormatError when it refused what it read. Decided from what
/// the load itself reported: the path is not opened again (a pipe could not
/// be read twice).
[[noreturn]] void refuse_load(const std::string& path, const std::string& fallback);

/// Calls save(file) for the path-like path; OSError with the library's
/// messages unless it returns true. what names the kind of file.
template <class F>
void save_file(py::handle path, const char* what, F&& save)
{
    const std::string file = path_arg(path);
    if (!call([&] { return save(file.c_str()); }))
        refuse(refusal::file, std::string("cannot write the ") + what + " " + file);
}

/// Calls load(*model, file) for the path-like path and returns model; raises
/// as refuse_load unless it returns true.
template <class T, class F>
std::unique_ptr<T> load_file(py::handle path, const char* what, std::unique_ptr<T> model,
                             F&& load)
{
    const std::string file = path_arg(path);
    if (!call([&] { return load(*model, file.c_str()); }))
        refuse_load(file, std::string("cannot load the ") + what + " " + file);
    return model;
}

}  // namespace ruzoduvuz::python

#endif
