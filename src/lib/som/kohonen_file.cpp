// The text file format of Kohonen maps, and the dumps of code vectors.
#include <ruzoduvuz/kohonen.h>
#include <ruzoduvuz/text_input.h>

#include "catalogue/catalogue.h"
#include "som/fatal.h"
#include "util/atomic_file.h"
#include "util/buffer_failure.h"
#include "util/classic_locale.h"
#include "util/input_file.h"
#include "util/read_number.h"
#include "util/write_real.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include "util/messages.h"

namespace ruzoduvuz {

namespace {

constexpr int value_width = 10;

// name with ".koh" appended, unless its first ".koh" ends it already.
std::string map_file_name(const char* name)
{
    const std::string file(name);
    const std::string extension = ".koh";
    const std::size_t found = file.find(extension);
    if (found != std::string::npos && found + extension.size() == file.size())
        return file;
    return file + extension;
}

void write_values(std::ostream& os, const std::vector<double>& values, bool exact)
{
    for (const double value : values) {
        if (exact)
            write_shortest_real(os, value, value_width);
        else
            write_real(os, value, value_width);
        os << "\t";
    }
}

// A learning parameter: as operator<< writes it, or in the shortest text that
// reads back to the same value.
void write_parameter(std::ostream& os, double value, bool exact)
{
    if (exact)
        write_shortest_real(os, value, 0);
    else
        os << value;
}

// Reads the next heading; true when it is the expected one.
bool read_heading(std::istream& is, const char* expected)
{
    char label[256];  // room for any label ReadLabel hands back
    std::strcpy(label, expected);
    return ReadLabel(is, label) == 1;
}

// Reads a value after a heading, white space and line ends skipped.
template <class T>
T read_value(std::istream& is)
{
    T value{};
    is >> std::skipws >> value;
    return value;
}

// The heading and the number after it, which must not be 0 (a number that
// cannot be read counts as 0); fatal, naming the heading, otherwise.
unsigned read_count(std::istream& is, const char* heading)
{
    if (!read_heading(is, heading))
        map_fatal(msg::map_bad_heading, heading);
    const auto count = read_value<unsigned>(is);
    if (count == 0)
        map_fatal(msg::map_bad_heading, heading);
    return count;
}

// The heading and the real after it, which must be greater than 0; fatal,
// naming the heading, otherwise.
double read_parameter(std::istream& is, const char* heading)
{
    if (!read_heading(is, heading))
        map_fatal(msg::map_bad_heading, heading);
    const auto value = read_value<double>(is);
    if (!(value > 0))
        map_fatal(msg::map_bad_heading, heading);
    return value;
}

// Appends up to count reals to values, stopping as soon as the stream fails,
// so that a count taken from the file costs nothing beyond what it holds.
void read_values(std::istream& is, unsigned count, std::vector<double>& values)
{
    is >> std::skipws;
    number_reader read(is);
    // Room for the usual vector at once; a larger count grows as it is read.
    values.reserve(values.size() + std::min(count, 256u));
    double value;
    for (unsigned i = 0; i < count && read(value); ++i)
        values.push_back(value);
}

// While it lives, an exception thrown inside one of the stream's own
// extractions (a std::bad_alloc, say) goes on to the caller, instead of being
// caught by the stream and left as badbit, which would read as a value of 0.
class exceptions_pass_through {
public:
    explicit exceptions_pass_through(std::istream& is) : is_(is), mask_(is.exceptions())
    {
        if (!is.bad())
            is.exceptions(mask_ | std::ios_base::badbit);
    }
    ~exceptions_pass_through()
    {
        // The caller's mask comes back; a state it would throw on is left
        // for the caller's next operation to report.
        try {
            is_.exceptions(mask_);
        } catch (const std::ios_base::failure&) {
        }
    }
    exceptions_pass_through(const exceptions_pass_through&) = delete;
    exceptions_pass_through& operator=(const exceptions_pass_through&) = delete;

private:
    std::istream& is_;
    std::ios_base::iostate mask_;
};

bool all_finite(const std::vector<double>& values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// Why the file of map would not read back, or "": the reader refuses a map
// without code vectors, learning parameters that are not positive numbers,
// code vectors of other sizes than the map's, and values that are not
// numbers (the last ones of the file would leave it unread).
std::string unwritable(const Kohonen& map)
{
    if (map.VectCodes.empty())
        return phrase(msg::map_without_vectors);
    if (!(std::isfinite(map.LearnRay) && map.LearnRay > 0) ||
        !(std::isfinite(map.LearnFactor) && map.LearnFactor > 0) ||
        !(std::isfinite(map.DensityRay) && map.DensityRay > 0))
        return phrase(msg::map_parameter_not_positive);
    for (std::size_t k = 0; k < map.VectCodes.size(); ++k) {
        const VectCode& v = *map.VectCodes[k];
        if (v.Coord.size() != map.NDim || v.Vect.size() != map.NCDim)
            return phrase(msg::map_vector_of_other_dimensions, k);
        if (!all_finite(v.Coord) || !all_finite(v.Vect))
            return phrase(msg::map_vector_value_not_finite, k);
    }
    if (!all_finite(map.UserData))
        return phrase(msg::map_user_value_not_finite);
    return "";
}

}  // namespace

namespace {

// The map file's text; every real in the shortest text that reads back to the
// same value when exact.
void write_map(std::ostream& os, const Kohonen& map, bool exact)
{
    const classic_locale numbers(os);
    os << "Kohonen :" << std::endl;
    os << "NDim : " << map.NDim << "\tNCDim : " << map.NCDim
       << "\tNVCode : " << map.VectCodes.size() << "\tLearnRay : ";
    write_parameter(os, map.LearnRay, exact);
    os << "\tLearnFactor : ";
    write_parameter(os, map.LearnFactor, exact);
    os << "\tDensityRay : ";
    write_parameter(os, map.DensityRay, exact);
    os << "\tUserData : " << map.UserData.size() << std::endl;
    for (const VectCode* v : map.VectCodes) {
        os << "Class : " << v->Class << "\t" << "Coord : ";
        write_values(os, v->Coord, exact);
        os << "Vect : ";
        write_values(os, v->Vect, exact);
        os << std::endl;
    }
    write_values(os, map.UserData, exact);
    os << std::endl;
}

}  // namespace

std::ostream& operator<<(std::ostream& os, const Kohonen& map)
{
    write_map(os, map, false);
    return os;
}

namespace {

// Reads a map file into map, which holds no code vectors and no user values.
void read_map(std::istream& is, Kohonen& map)
{
    if (!read_heading(is, "Kohonen"))
        map_fatal(msg::map_bad_file);
    map.NDim = read_count(is, "NDim");
    map.NCDim = read_count(is, "NCDim");
    const unsigned count = read_count(is, "NVCode");
    map.LearnRay = read_parameter(is, "LearnRay");
    map.LearnFactor = read_parameter(is, "LearnFactor");
    map.DensityRay = read_parameter(is, "DensityRay");
    if (!read_heading(is, "UserData"))
        map_fatal(msg::map_bad_heading, "UserData");
    const unsigned user_count = read_value<unsigned>(is);

    for (unsigned k = 0; k < count; ++k) {
        auto v = std::make_unique<VectCode>();
        if (!read_heading(is, "Class"))
            map_fatal(msg::map_bad_vector_class, k);
        v->Class = read_value<std::int32_t>(is);
        if (!read_heading(is, "Coord"))
            map_fatal(msg::map_bad_vector_coordinates, k);
        read_values(is, map.NDim, v->Coord);
        if (!read_heading(is, "Vect"))
            map_fatal(msg::map_bad_vector_components, k);
        read_values(is, map.NCDim, v->Vect);
        if (is.fail())
            return;  // cut short: the caller takes nothing
        if (map.AddVectCode(v.get()))
            v.release();
    }
    read_values(is, user_count, map.UserData);
}

}  // namespace

std::istream& operator>>(std::istream& is, Kohonen& map)
try {
    // Read into a fresh map, so that a fatal condition reported by a throw
    // leaves map as it was; then take its content over.
    const classic_locale numbers(is);
    const exceptions_pass_through pass(is);
    Kohonen read(1, 1);
    read_map(is, read);
    // Values at the end that could not be read (a file cut in its last code
    // vector or its user values, or "nan" there): nothing is taken.
    if (is.fail())
        return is;
    map.Empty();
    map.NDim = read.NDim;
    map.NCDim = read.NCDim;
    map.LearnRay = read.LearnRay;
    map.LearnFactor = read.LearnFactor;
    map.DensityRay = read.DensityRay;
    map.VectCodes.swap(read.VectCodes);
    map.UserData.swap(read.UserData);
    return is;
} catch (const std::ios_base::failure&) {
    // The stream's buffer refused a read: the map stays as it was.
    buffer_failed(is);
    return is;
}

int Kohonen::Save(const char* name) const
{
    return Save(name, false);
}

int Kohonen::Save(const char* name, bool exact) const
{
    const std::string file = map_file_name(name);
    const std::string refusal = unwritable(*this);
    if (!refusal.empty()) {
        say(message_err(), msg::map_save_refused, refusal, file);
        return 0;
    }
    atomic_file out(file.c_str());
    if (!out.is_open()) {
        say(message_err(), msg::map_save_open_failed, file);
        return 0;
    }
    // Formatted in memory first, in the same fresh stream state: every line
    // end of operator<< flushes, which on the file is one write per line.
    std::ostringstream text;
    write_map(text, *this, exact);
    out.stream() << text.str();
    if (!out.commit()) {
        say(message_err(), msg::map_save_write_failed, file, out.reason());
        return 0;
    }
    return 1;
}

int Kohonen::Load(const char* name)
{
    const std::string file = map_file_name(name);
    input_file opened(file.c_str());
    std::istream& is = opened.stream();
    if (!opened.is_open()) {
        say(message_err(), msg::map_load_not_found, file);
        return 0;
    }
    if (!(is >> *this)) {
        say(message_err(), msg::map_load_unreadable_end, file);
        return 0;
    }
    return 1;
}

void Kohonen::PrintVC(const VectCode* v)
{
    message_out() << "Coord:";
    for (const double value : v->Coord)
        message_out() << "\t" << value;
    message_out() << "\tVect:";
    for (const double value : v->Vect)
        message_out() << "\t" << value;
    message_out() << "\n";
}

void Kohonen::PrintMap() const
{
    for (const VectCode* v : VectCodes)
        PrintVC(v);
}

void Kohonen::PrintVect(const std::vector<double>* x)
{
    for (const double value : *x)
        message_out() << "\t" << value;
    message_out() << "\n";
}

}  // namespace ruzoduvuz
