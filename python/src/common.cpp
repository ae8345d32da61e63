// Exception types, captured messages and argument checks of the bindings.
#include "common.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <ostream>
#include <mutex>
#include <streambuf>
#include <thread>
#include <unordered_map>
#include <vector>

namespace ruzoduvuz::python {

namespace {

// Owned by the module object, which keeps them alive; set once at import.
PyObject* error_type = nullptr;
PyObject* fatal_type = nullptr;
PyObject* format_type = nullptr;
PyObject* refused_type = nullptr;
PyObject* warning_type = nullptr;

// Atomic because one thread may switch it while another is forwarding its messages.
std::atomic<bool> shown{false};

// The library writes into one stream per kind for the whole process; the
// text lands in strings of the writing thread, so calls made at once from
// several threads keep their messages apart.
thread_local std::string captured[2];
thread_local std::string forwarded;  // of the running call, already passed on
thread_local std::string last;
thread_local std::string warned;     // the running call's warnings, not shown as messages

// Sets no put area, so no text waits in a buffer shared between threads: single characters reach
// overflow, runs of them xsputn, and both append to the calling thread's string.
class thread_text : public std::streambuf {
public:
    explicit thread_text(int which) : which_(which) {}

protected:
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            captured[which_].push_back(traits_type::to_char_type(c));
        // Must differ from eof even when c is eof, since returning eof would put the stream in a
        // failed state.
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        captured[which_].append(s, static_cast<std::size_t>(n));
        return n;
    }

private:
    int which_;
};

thread_text out_text(0);
thread_text err_text(1);
std::ostream out_stream(&out_text);
std::ostream err_stream(&err_text);

// Latin-1 maps every byte to one character, so message text with bytes in any encoding, such as a
// file name, never fails to decode.
py::str latin1(const std::string& text)
{
    PyObject* s = PyUnicode_DecodeLatin1(text.data(), static_cast<Py_ssize_t>(text.size()),
                                         nullptr);
    if (!s)
        throw py::error_already_set();
    return py::reinterpret_steal<py::str>(s);
}

PyObject* type_of(refusal kind)
{
    switch (kind) {
    case refusal::argument:
        return PyExc_ValueError;
    case refusal::file:
        return PyExc_OSError;
    case refusal::format:
        return format_type;
    case refusal::state:
        break;
    }
    return refused_type;
}

std::string stripped(const std::string& text)
{
    // Only the tail is trimmed: "a b.\r\n" gives "a b.", and text made of blanks and line ends
    // alone gives "", which makes raise() use its fallback.
    std::size_t end = text.find_last_not_of("\r\n ");
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

PyObject* new_type(py::module_& m, const char* name, PyObject* bases, const char* doc)
{
    const std::string qualified = std::string("ruzoduvuz.") + name;
    PyObject* type = PyErr_NewExceptionWithDoc(qualified.c_str(), doc, bases, nullptr);
    if (!type)
        throw py::error_already_set();
    m.add_object(name, py::handle(type));
    return type;
}

void write_to(const char* stream, const std::string& text)
{
    // Looks the stream up in sys at each write, so a sys.stdout replaced by the caller is
    // respected. Needs the interpreter lock.
    if (!text.empty())
        py::module_::import("sys").attr(stream).attr("write")(latin1(text));
}

// The holds on every wrapped object in use, by thread and access.
struct hold {
    std::thread::id thread;
    access mode;
};
std::mutex holds_mutex;
std::unordered_map<const void*, std::vector<hold>> holds;

[[noreturn]] void refuse_value(const char* what, double value)
{
    throw py::value_error(std::string(what) + " must be finite, not " +
                          py::repr(py::float_(value)).cast<std::string>());
}

}  // namespace

in_use::in_use(const void* object, const std::type_info& type, access mode)
    : object_(object), mode_(mode)
{
    const std::thread::id self = std::this_thread::get_id();
    {
        std::lock_guard<std::mutex> lock(holds_mutex);
        std::vector<hold>& held = holds[object];
        const bool refused = std::any_of(held.begin(), held.end(), [&](const hold& h) {
            return h.thread != self && (h.mode == access::write || mode == access::write);
        });
        if (!refused) {
            held.push_back({self, mode});
            return;
        }
    }
    // The Python name of the object's class, its most derived one.
    const py::detail::type_info* info = py::detail::get_type_info(type);
    const std::string name = info ? info->type->tp_name : "the object";
    throw std::runtime_error(name.substr(name.rfind('.') + 1) + " is in use by another thread");
}

in_use::~in_use()
{
    const std::thread::id self = std::this_thread::get_id();
    std::lock_guard<std::mutex> lock(holds_mutex);
    std::vector<hold>& held = holds[object_];
    const auto mine = std::find_if(held.begin(), held.end(), [&](const hold& h) {
        return h.thread == self && h.mode == mode_;
    });
    held.erase(mine);
    if (held.empty())
        holds.erase(object_);
}

bool interruption::requested()
{
    if (raised_ || ++steps_ % steps_per_look_ != 0)
        return raised_.has_value();
    const auto now = std::chrono::steady_clock::now();
    if (now < next_)
        return false;
    next_ = now + std::chrono::milliseconds(50);
    py::gil_scoped_acquire locked;
    if (PyErr_CheckSignals() != 0)
        raised_.emplace();
    return raised_.has_value();
}

void interruption::raise_if_requested()
{
    if (raised_)
        throw std::move(*raised_);
}

void raise(refusal kind, const std::string& text, const std::string& fallback)
{
    const std::string message = stripped(text);
    PyErr_SetObject(type_of(kind), latin1(message.empty() ? fallback : message).ptr());
    throw py::error_already_set();
}

void refuse(refusal kind, const std::string& fallback)
{
    // Reads the finished call's text, so end_capture() must have run in this thread first;
    // otherwise the message belongs to an earlier call.
    raise(kind, last, fallback);
}

void raise_fatal(const std::string& text)
{
    PyErr_SetObject(fatal_type, latin1(stripped(text)).ptr());
    throw py::error_already_set();
}

void begin_capture()
{
    captured[0].clear();
    captured[1].clear();
    forwarded.clear();
    warned.clear();
}

namespace {

// Whether the line at text[at] is one of the library's warnings: it begins
// "Attention" in French, "Warning" in English.
bool warning_at(const std::string& text, std::size_t at)
{
    return text.compare(at, 9, "Attention") == 0 || text.compare(at, 7, "Warning") == 0;
}

// Moves the library's warnings from text to warned.
std::string without_warnings(const std::string& text)
{
    std::string rest;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size() - 1) + 1;
        (warning_at(text, at) ? warned : rest).append(text, at, end - at);
        at = end;
    }
    return rest;
}

message_language language_named(const std::string& name)
{
    if (name == "en")
        return message_language::english;
    if (name == "fr")
        return message_language::french;
    throw py::value_error("language must be 'en' or 'fr', not '" + name + "'");
}

}  // namespace

void forward_capture()
{
    forwarded += captured[0] + captured[1];
    const std::string out = without_warnings(captured[0]);
    const std::string err = without_warnings(captured[1]);
    if (shown.load()) {
        write_to("stdout", out);
        write_to("stderr", err);
    }
    captured[0].clear();
    captured[1].clear();
}

void end_capture()
{
    forward_capture();
    last = forwarded;
    forwarded.clear();
    if (warned.empty())
        return;
    const py::str text = latin1(stripped(warned));
    warned.clear();
    if (PyErr_WarnEx(warning_type, text.cast<std::string>().c_str(), 1) != 0)
        throw py::error_already_set();
}

PyObject* library_warning()
{
    return warning_type;
}

const std::string& last_messages()
{
    return last;
}

array as_array(py::handle obj, const char* what, int ndim, allowed values)
{
    py::array any = py::array::ensure(obj);
    if (!any) {
        PyErr_Clear();
        throw py::type_error(std::string(what) + " must be an array of numbers");
    }
    const auto dtype = [&] { return std::string(py::str(any.dtype())); };
    const char kind = any.dtype().kind();
    if (kind != 'b' && kind != 'i' && kind != 'u' && kind != 'f')
        throw py::type_error(std::string(what) + " must hold numbers, not " + dtype());
    if (any.ndim() != ndim)
        throw py::value_error(std::string(what) + " must be a " + std::to_string(ndim) +
                              "-D array, not " + std::to_string(any.ndim()) + "-D");
    // Aligned too: the library reads the data as const double*. Forced casts
    // take the kinds NumPy does not call safe (long double).
    using converted = py::array_t<double, py::array::c_style | py::array::forcecast |
                                              py::detail::npy_api::NPY_ARRAY_ALIGNED_>;
    py::object a = converted::ensure(any);
    if (!a) {
        PyErr_Clear();
        throw py::type_error(std::string(what) + " of " + dtype() +
                             " cannot be converted to float64");
    }
    array result = py::reinterpret_borrow<array>(a);
    const double* first = result.data();
    for (py::ssize_t i = 0; i < result.size(); ++i)
        if (values == allowed::finite ? !std::isfinite(first[i]) : std::isinf(first[i]))
            refuse_value(what, first[i]);
    return result;
}

double finite_arg(double value, const char* what)
{
    require_finite(&value, 1, what);
    return value;
}

void require_finite(const double* first, py::ssize_t n, const char* what)
{
    for (py::ssize_t i = 0; i < n; ++i)
        if (!std::isfinite(first[i]))
            refuse_value(what, first[i]);
}

void require_columns(const array& a, py::ssize_t n, const char* what)
{
    // The last axis counts values in a 1-D array and columns in a 2-D one: shape (5, 3) passes for
    // n = 3.
    const py::ssize_t got = a.shape(a.ndim() - 1);
    if (got != n)
        throw py::value_error(std::string(what) + " must have " + std::to_string(n) +
                              (a.ndim() == 1 ? " values" : " columns") + ", not " +
                              std::to_string(got));
}

void require_rows(const array& a, py::ssize_t n, const char* what)
{
    if (a.shape(0) != n)
        throw py::value_error(std::string(what) + " must have " + std::to_string(n) +
                              " rows, not " + std::to_string(a.shape(0)));
}

array new_array(py::ssize_t rows, py::ssize_t cols)
{
    // A negative cols asks for a 1-D array; 0 still gives a 2-D one, of shape (rows, 0).
    if (cols < 0)
        return array(rows);
    return array({rows, cols});
}

std::string path_arg(py::handle path)
{
    // os.fsencode takes str, bytes and path objects, and raises TypeError for anything else.
    py::bytes encoded = py::module_::import("os").attr("fsencode")(path);
    std::string bytes = encoded;
    // A C string ends at its first null byte, so such a path would name another file.
    if (bytes.find('\0') != std::string::npos)
        throw py::value_error("a path must not hold a null byte");
    return bytes;
}

void refuse_load(const std::string& path, const std::string& fallback)
{
    const int number = last_load_error();
    if (number == 0)
        refuse(refusal::format, fallback);
    // OSError(errno, text, filename) is the subclass errno names.
    const std::string message = stripped(last);
    py::object error = py::handle(PyExc_OSError)(
        number, latin1(message.empty() ? fallback : message),
        py::module_::import("os").attr("fsdecode")(py::bytes(path)));
    PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(error.ptr())), error.ptr());
    throw py::error_already_set();
}

void bind_common(py::module_& m)
{
    error_type = new_type(m, "Error", PyExc_Exception,
                          "Base class of the exceptions this module defines.");
    fatal_type = new_type(m, "FatalError", error_type,
                          "A fatal condition of the library: the object involved keeps what "
                          "it held before the call.");
    py::tuple format_bases = py::make_tuple(py::handle(error_type), py::handle(PyExc_ValueError));
    format_type = new_type(m, "FormatError", format_bases.ptr(),
                           "A file that does not hold what its format requires.");
    refused_type = new_type(m, "RefusedError", error_type,
                            "An operation the model refuses in its present state.");
    warning_type = new_type(m, "LibraryWarning", PyExc_UserWarning,
                            "A warning the library wrote (\"Warning: ...\", in French "
                            "\"Attention : ...\"), given once per call with the library's text.");

    set_message_streams(&out_stream, &err_stream);
    set_fatal_action(fatal_action::throw_error);
    set_message_language(message_language::english);

    m.def(
        "set_language", [](const std::string& name) { set_message_language(language_named(name)); },
        py::arg("language"),
        "Chooses the language of the library's messages, warnings and exception texts, for "
        "the whole process: 'en' (English, the module's default) or 'fr' (French, the "
        "library's own texts, as its C++ callers get them by default). Files never change "
        "with it. Raises ValueError for another name.");
    m.def(
        "get_language",
        [] { return current_message_language() == message_language::english ? "en" : "fr"; },
        "The language of the library's messages: 'en' or 'fr'.");

    m.def(
        "show_messages", [](bool on) { shown.store(on); }, py::arg("on") = true,
        "Shows (on) or hides (off, the default) the library's messages: when shown, "
        "whatever a call writes appears on sys.stdout and sys.stderr when it returns "
        "(training: after each cycle). The library's warnings are not among them: each "
        "call gives them, shown or not, as one LibraryWarning.");
    m.def(
        "messages_shown", [] { return shown.load(); },
        "True when the library's messages are shown.");
    m.def(
        "last_messages", [] { return latin1(last); },
        "The messages the last call into the library made in this thread wrote.");
}

}  // namespace ruzoduvuz::python
