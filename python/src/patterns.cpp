// PatternBase: a base of (input, target) pairs, to and from NumPy arrays and
// SNNS pattern files.
#include "bindings.h"
#include "common.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ruzoduvuz::python {

namespace {

// A copy of the vectors of table, one of p's, p.np() rows of width values.
array rows_copy(const patterns& p, double* const* table, int width)
{
    const in_use hold(p);
    array a = new_array(p.np(), width);
    double* out = a.mutable_data();
    for (int i = 0; i < p.np(); ++i)
        std::copy(table[i], table[i] + width, out + static_cast<std::ptrdiff_t>(i) * width);
    return a;
}

// A writable view of row i of table, which lives as long as owner.
array row_view(double* const* table, int np, int width, int i, py::handle owner)
{
    // Negative numbers count from the end, as in Python: with 5 patterns, -1 becomes 4, while -6
    // becomes -1 and is refused below. An empty base refuses every index.
    if (i < 0)
        i += np;
    if (i < 0 || i >= np)
        throw py::index_error("pattern " + std::to_string(i) + " out of range 0.." +
                              std::to_string(np - 1));
    // Passing owner as the base object makes pybind11 wrap the memory instead of copying it, and
    // hold a reference to owner for as long as the array lives. Without it the array would be a
    // copy, and writes would not reach the base.
    return array(width, table[i], owner);
}

// A name given from Python as the library's ISO-8859-1 bytes.
std::string latin1_arg(const std::string& name)
{
    // The text arrives from Python as UTF-8. Encoding it again gives one byte per character, so an
    // é takes one byte instead of two; a character outside Latin-1 raises UnicodeEncodeError.
    return py::str(name).attr("encode")("latin-1").cast<std::string>();
}

// Names the class of pattern i; refusals raise ValueError with the library's
// message.
void set_class_name(patterns& p, int i, const std::string& name)
{
    const in_use hold(p);
    if (i < 0 || i >= p.np())
        throw py::index_error("pattern " + std::to_string(i) + " out of range 0.." +
                              std::to_string(p.np() - 1));
    const std::string bytes = latin1_arg(name);
    call([&] { p.set_class_name(i, bytes.c_str()); });
    const char* stored = p.class_name(i);  // null while the base has no names
    if (!stored || bytes != stored)
        refuse(refusal::argument, "class name refused");
}

py::object class_names(const patterns& p)
{
    const in_use hold(p);
    if (!p.has_classes())
        return py::none();
    py::list names;
    for (int i = 0; i < p.np(); ++i)
        names.append(py::bytes(p.class_name(i)).attr("decode")("latin-1"));
    return std::move(names);
}

}  // namespace

patterns make_patterns(py::handle inputs, py::handle targets, const char* name)
{
    array in = as_array(inputs, "inputs", 2);
    array out = as_array(targets, "targets", 2);
    require_rows(out, in.shape(0), "targets");
    const auto fits = [](py::ssize_t count, const char* what) {
        if (count > std::numeric_limits<int>::max())
            throw py::value_error(std::string(what) + " than a pattern base holds");
    };
    fits(in.shape(0), "inputs have more rows");
    fits(in.shape(1), "inputs have more columns");
    fits(out.shape(1), "targets have more columns");
    const int np = static_cast<int>(in.shape(0));
    const int ni = static_cast<int>(in.shape(1));
    const int no = static_cast<int>(out.shape(1));
    patterns p(name, np, ni, no);
    for (int i = 0; i < np; ++i) {
        std::copy_n(row(in, i), ni, p.vi()[i]);
        std::copy_n(row(out, i), no, p.vo()[i]);
    }
    return p;
}

void bind_patterns(py::module_& m)
{
    py::class_<patterns>(m, "PatternBase",
                         "A named base of patterns, each an input vector and a target vector.")
        .def(py::init([](py::handle inputs, py::handle targets, const std::string& name,
                         std::optional<std::vector<std::string>> classes) {
                 auto p = std::make_unique<patterns>(
                     make_patterns(inputs, targets, latin1_arg(name).c_str()));
                 if (classes) {
                     if (static_cast<int>(classes->size()) != p->np())
                         throw py::value_error("class_names must have one name per pattern");
                     for (int i = 0; i < p->np(); ++i)
                         set_class_name(*p, i, (*classes)[i]);
                 }
                 return p;
             }),
             py::arg("inputs"), py::arg("targets"), py::arg("name") = "",
             py::arg("class_names") = py::none(),
             "A base holding copies of the rows of inputs, shape (n, ni), and targets, "
             "shape (n, no), with one class name per pattern when class_names is given. "
             "Names are cut to 19 characters.")
        .def_property_readonly("class_names", &class_names,
                               "The class name of each pattern (\"\" for one not named), or "
                               "None when the base has no class names.")
        .def("set_class_name", &set_class_name, py::arg("i"), py::arg("name"),
             "Names the class of pattern i (the others get \"\" on a base without names). "
             "ValueError for a name a file could not hold (empty, beginning or ending "
             "with a blank, holding a line end, the placeholder \"<sans classe>\"), "
             "IndexError for i out of range.")
        .def_static(
            "load",
            [](py::handle path) {
                return load_file(path, "pattern file", std::make_unique<patterns>("", 0, 0, 0),
                                 [](patterns& p, const char* file) { return p.load(file) == 0; });
            },
            py::arg("path"),
            "Reads an SNNS pattern file; its name becomes the base's name. OSError when the "
            "file cannot be read, FormatError when it is not a pattern file.")
        .def(
            "save",
            [](const patterns& p, py::handle path, bool exact) {
                const in_use hold(p);
                save_file(path, "pattern file",
                          [&](const char* file) { return p.save(file, exact) == 0; });
            },
            py::arg("path"), py::arg("exact") = true,
            "Writes the base as an SNNS pattern file, values in the shortest text that reads "
            "back to the same value, or with 6 significant digits when exact is False. "
            "OSError when the file cannot be written.")
        .def_property_readonly(
            "name", [](const patterns& p) { return py::bytes(p.nm()).attr("decode")("latin-1"); },
            "The base's name.")
        .def_property_readonly("n_patterns", &patterns::np, "Number of patterns.")
        .def_property_readonly("n_inputs", &patterns::ni, "Width of the input vectors.")
        .def_property_readonly("n_outputs", &patterns::no, "Width of the target vectors.")
        .def("__len__", &patterns::np, "Number of patterns.")
        .def_property_readonly(
            "inputs", [](const patterns& p) { return rows_copy(p, p.vi(), p.ni()); },
            "A copy of the input vectors, shape (n_patterns, n_inputs).")
        .def_property_readonly(
            "targets", [](const patterns& p) { return rows_copy(p, p.vo(), p.no()); },
            "A copy of the target vectors, shape (n_patterns, n_outputs).")
        .def(
            "input_view",
            [](py::object self, int i) {
                const patterns& p = self.cast<const patterns&>();
                return row_view(p.vi(), p.np(), p.ni(), i, self);
            },
            py::arg("i"),
            "A writable view of input vector i, shape (n_inputs,): writing to it changes "
            "the base. The view keeps the base alive. IndexError when i is out of range.")
        .def(
            "target_view",
            [](py::object self, int i) {
                const patterns& p = self.cast<const patterns&>();
                return row_view(p.vo(), p.np(), p.no(), i, self);
            },
            py::arg("i"),
            "A writable view of target vector i, shape (n_outputs,), as input_view.")
        .def("__repr__", [](const patterns& p) {
            return "PatternBase(" + std::to_string(p.np()) + " patterns, " +
                   std::to_string(p.ni()) + " inputs, " + std::to_string(p.no()) + " outputs)";
        });
}

}  // namespace ruzoduvuz::python
