// Pattern bases: their vector tables, copies and appends, the dump and the
// SNNS pattern file (V3.2) reader and writer.
#include "ruzoduvuz/pat.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <utility>

#include "ruzoduvuz/text_input.h"
#include "util/atomic_file.h"
#include "util/fixed_name.h"
#include "util/read_number.h"
#include "util/stream_size.h"
#include "util/write_real.h"
#include "util/messages.h"

namespace ruzoduvuz {

// ---- rows: the owning table of vectors ----

template <class T>
pat<T>::rows::rows(int count, int width, int first)
    : rows()
{
    // Delegating first makes the destructor release whatever was allocated
    // should a later allocation fail.
    table_ = new T*[count]();
    count_ = count;
    for (int i = first; i < count; ++i)
        table_[i] = new T[width]();
}

template <class T>
pat<T>::rows::rows(rows&& other) noexcept
    : table_(std::exchange(other.table_, nullptr)), count_(std::exchange(other.count_, 0))
{
}

template <class T>
typename pat<T>::rows& pat<T>::rows::operator=(rows&& other) noexcept
{
    rows old(std::move(*this));
    table_ = std::exchange(other.table_, nullptr);
    count_ = std::exchange(other.count_, 0);
    return *this;
}

template <class T>
pat<T>::rows::~rows()
{
    for (int i = 0; i < count_; ++i)
        delete[] table_[i];
    delete[] table_;
}

template <class T>
T** pat<T>::rows::table() const
{
    return table_;
}

template <class T>
void pat<T>::rows::take_first(rows& other, int count) noexcept
{
    for (int i = 0; i < count; ++i)
        table_[i] = std::exchange(other.table_[i], nullptr);
}

// ---- construction and copies ----

template <class T>
pat<T>::pat(const char* nm, int np, int ni, int no)
    : name_(), np_(0), ni_(0), no_(0)
{
    init(nm, np, ni, no);
}

template <class T>
pat<T>::pat(const char* file)
    : name_(), np_(0), ni_(0), no_(0)
{
    load(file);
}

template <class T>
pat<T>::pat(const pat& other)
    : pat(other.name_, other.np_, other.ni_, other.no_)
{
    copy_patterns(other, other.np_, 0);
}

template <class T>
pat<T>& pat<T>::operator=(const pat& other)
{
    if (this != &other) {
        pat copy(other);
        swap(copy);
    }
    return *this;
}

template <class T>
pat<T>::~pat() = default;

template <class T>
void pat<T>::swap(pat& other) noexcept
{
    std::swap(name_, other.name_);
    std::swap(np_, other.np_);
    std::swap(ni_, other.ni_);
    std::swap(no_, other.no_);
    std::swap(vi_, other.vi_);
    std::swap(vo_, other.vo_);
}

template <class T>
void pat<T>::copy_patterns(const pat& from, int count, int at)
{
    T* const* in = from.vi_.table();
    T* const* out = from.vo_.table();
    for (int k = 0; k < count; ++k) {
        std::copy_n(in[k], ni_, vi_.table()[at + k]);
        std::copy_n(out[k], no_, vo_.table()[at + k]);
    }
}

// ---- editing ----

template <class T>
void pat<T>::init(const char* nm, int np, int ni, int no)
{
    rows in(np, ni);
    rows out(np, no);
    copy_name(name_, nm);
    np_ = np;
    ni_ = ni;
    no_ = no;
    vi_ = std::move(in);
    vo_ = std::move(out);
}

template <class T>
void pat<T>::set_np(int n)
{
    if (n == np_)
        return;
    // Both new tables are made before anything changes, so a failed
    // allocation leaves the base as it was.
    const int kept = std::min(n, np_);
    rows in(n, ni_, kept);
    rows out(n, no_, kept);
    in.take_first(vi_, kept);
    out.take_first(vo_, kept);
    vi_ = std::move(in);
    vo_ = std::move(out);
    np_ = n;
}

template <class T>
void pat<T>::add(const T* in, const T* out)
{
    set_np(np_ + 1);
    std::copy_n(in, ni_, vi_.table()[np_ - 1]);
    std::copy_n(out, no_, vo_.table()[np_ - 1]);
}

template <class T>
pat<T>& pat<T>::operator+=(const pat& other)
{
    if (other.ni_ != ni_ || other.no_ != no_)
        return *this;
    const int at = np_;
    const int count = other.np_;  // read first: other may be this base
    set_np(at + count);
    copy_patterns(other, count, at);
    return *this;
}

template <class T>
pat<T> pat<T>::operator+(const pat& other) const
{
    pat sum(*this);
    sum += other;
    return sum;
}

template <class T>
void pat<T>::set_nm(const char* nm)
{
    copy_name(name_, nm);
}

// ---- accessors ----

template <class T>
const char* pat<T>::nm() const
{
    return name_;
}

template <class T>
int pat<T>::np() const
{
    return np_;
}

template <class T>
int pat<T>::ni() const
{
    return ni_;
}

template <class T>
int pat<T>::no() const
{
    return no_;
}

template <class T>
T** pat<T>::vi() const
{
    return vi_.table();
}

template <class T>
T** pat<T>::vo() const
{
    return vo_.table();
}

// ---- dump ----

template <class T>
void pat<T>::aff() const
{
    message_out() << "BASE D'EXEMPLES : " << name_ << "\n\n"
              << "Nb d'exemples : " << np_ << "\n"
              << "Nb d'entrees  : " << ni_ << "\n"
              << "Nb de sorties : " << no_ << "\n";
    for (int i = 0; i < np_; ++i) {
        message_out() << "Exemple " << i << " :\nEntrees : ";
        for (int j = 0; j < ni_; ++j)
            message_out() << vi_.table()[i][j] << " , ";
        message_out() << "\nSorties : ";
        for (int j = 0; j < no_; ++j)
            message_out() << vo_.table()[i][j] << " , ";
        message_out() << "\n";
    }
    message_out() << "\n\n";
}

// ---- SNNS pattern files ----

namespace {

// Values separated by blanks on one line; a vector of width 0 gives an empty
// line, which the reader passes over.
template <class T>
void write_vector(std::ostream& out, const T* values, int width)
{
    for (int j = 0; j < width; ++j) {
        if (j)
            out << ' ';
        write_real(out, values[j], 0);
    }
    out << '\n';
}

// Discards the rest of the current line and the comment and empty lines
// after it. 1 when the file ends first, also right after a line end: a
// vector that should still come is missing.
int skip_to_values(std::istream& in)
{
    int next;
    do {
        if (cherche(&in, "\n"))
            return 1;
        next = in.peek();
    } while (next == '#' || next == '\n');
    return next == std::istream::traits_type::eof();
}

// Reads width values, white space skipped. 1 when a value is not a number;
// running out of file is left for the caller to notice.
template <class T>
int read_vector(std::istream& in, number_reader& read, T* values, int width)
{
    in.setf(std::ios_base::skipws);
    for (int j = 0; j < width; ++j)
        if (!read(values[j]))
            break;
    in.unsetf(std::ios_base::skipws);
    return in.fail() && !in.eof();
}

// Skips to the vector's first value and reads it; a vector of width 0 has
// no line to read. 1 when the file ends first or a value is not a number.
template <class T>
int read_pattern_vector(std::istream& in, number_reader& read, T* values, int width)
{
    if (width == 0)
        return 0;
    return skip_to_values(in) || read_vector(in, read, values, width);
}

// A header a file could really hold: no negative count, and no more
// patterns or values than the bytes that follow.
bool counts_fit(int np, int ni, int no, std::int64_t left)
{
    if (np < 0 || ni < 0 || no < 0)
        return false;
    if (left < 0)
        return true;
    const std::int64_t values = std::int64_t(np) * (std::int64_t(ni) + no);
    return np <= left && values <= left;
}

}  // namespace

template <class T>
int pat<T>::load(const char* file)
{
    vi_ = rows();
    vo_ = rows();
    np_ = 0;
    message_out() << "Chargement de la base " << file << " :" << std::endl;
    std::ifstream in(file);
    if (!in) {
        message_out() << "Fichier " << file << " introuvable.\n";
        return 1;
    }

    static const char* const headings[3] = {
        "No. of patterns :", "No. of input units :", "No. of output units :"};
    int counts[3];
    in.unsetf(std::ios_base::skipws);
    for (int k = 0; k < 3; ++k) {
        if (cherche(&in, headings[k]))
            return 1;
        in.setf(std::ios_base::skipws);
        in >> counts[k];
        in.unsetf(std::ios_base::skipws);
        if (in.fail())
            return 1;
    }
    if (!counts_fit(counts[0], counts[1], counts[2], bytes_left(in)))
        return 1;

    init(file, counts[0], counts[1], counts[2]);
    T** inputs = vi_.table();
    T** outputs = vo_.table();
    number_reader read(in);
    for (int p = 0; p < np_; ++p)
        if (read_pattern_vector(in, read, inputs[p], ni_) ||
            read_pattern_vector(in, read, outputs[p], no_))
            return 1;
    return 0;
}

template <class T>
int pat<T>::save(const char* file) const
{
    atomic_file writer(file);
    if (!writer.is_open()) {
        message_out() << "Impossible d'ecrire " << file << ".\n";
        return 1;
    }
    message_out() << "Ecriture de la base " << file << "...\n";
    std::ostream& out = writer.stream();
    out << "SNNS pattern definition file V3.2\ngenerated at fev 1997\n\n"
        << "No. of patterns : " << np_ << "\nNo. of input units : " << ni_
        << "\nNo. of output units : " << no_ << "\n\n";
    for (int k = 0; k < np_; ++k) {
        out << "# Input pattern no. " << k + 1 << " :\n";
        write_vector(out, vi_.table()[k], ni_);
        out << "# Output pattern no. " << k + 1 << " :\n";
        write_vector(out, vo_.table()[k], no_);
    }
    if (!writer.commit()) {
        message_out() << "Impossible d'ecrire " << file << " : " << writer.reason() << ".\n";
        return 1;
    }
    return 0;
}

template class pat<double>;

}  // namespace ruzoduvuz
