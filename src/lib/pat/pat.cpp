// Pattern bases: their vector tables and class names, copies and appends,
// the dump, and the readers and writers of SNNS pattern files (pat_file.tpp)
// and result files (result_file.tpp); instantiated for double.
#include "ruzoduvuz/pat.h"

#include <algorithm>
#include <cstring>
#include <ostream>
#include <utility>

#include "catalogue/catalogue.h"
#include "util/fixed_name.h"
#include "util/messages.h"

namespace ruzoduvuz {

namespace {

// The class a file gives a pattern without a class name in a base whose
// other patterns have one; never a class name of its own.
const char unnamed_class[] = "<sans classe>";

}  // namespace

// ---- rows: the owning table of vectors ----

template <class T>
pat<T>::rows::rows(int count, int width, int first)
    : rows()
{
    // Delegating first makes the destructor release whatever was allocated
    // should a later allocation fail.
    table_ = new T*[count]();
    // Set only once the table exists, as the destructor walks count_ entries; those not yet
    // allocated are null, which delete[] accepts.
    count_ = count;
    // Entries below first stay null, to be filled by take_first.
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
    // Takes the present vectors and frees them on return, once the new table is in place.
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

// The first count entries here must be null, as they are overwritten without being freed. The
// entries taken become null in other, so each vector keeps a single owner.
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

// Once the delegated constructor has returned, the destructor runs even if a copy below throws, so
// the tables are not leaked.
template <class T>
pat<T>::pat(const pat& other)
    : pat(other.name_, other.np_, other.ni_, other.no_)
{
    copy_patterns(other, other.np_, 0);
    classes_ = other.classes_;
}

template <class T>
pat<T>& pat<T>::operator=(const pat& other)
{
    if (this != &other) {
        // The copy is complete before the swap, so a failed allocation leaves this base as it was;
        // the old contents go with copy.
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
    std::swap(classes_, other.classes_);
}

// Overwrites patterns at .. at + count - 1, which must already exist here; from needs the same ni_
// and no_. The tables are read at the call, so from may be this base just after set_np replaced
// them.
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
    // Both tables are allocated before any member changes, so a failure here keeps the old base.
    rows in(np, ni);
    rows out(np, no);
    copy_name(name_, nm);
    np_ = np;
    ni_ = ni;
    no_ = no;
    vi_ = std::move(in);
    vo_ = std::move(out);
    classes_.clear();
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
    // Done before any vector moves, because this can throw as well; new patterns get the name "".
    if (!classes_.empty())
        classes_.resize(n);
    // Vectors change owner without being copied. Going from 5 patterns to 8 allocates only vectors
    // 5 to 7 and takes 0 to 4; going from 5 to 3 leaves vectors 3 and 4 in the old table, freed by
    // the assignment below.
    in.take_first(vi_, kept);
    out.take_first(vo_, kept);
    vi_ = std::move(in);
    vo_ = std::move(out);
    np_ = n;
}

// in and out may be vectors of this base, since set_np keeps the existing vectors at their
// addresses.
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
    // Bases of other dimensions are ignored without a message.
    if (other.ni_ != ni_ || other.no_ != no_)
        return *this;
    const int at = np_;
    const int count = other.np_;  // read first: other may be this base
    // Class names are kept when either base has them, "" for the patterns
    // of the other.
    std::vector<std::string> names;
    if (!classes_.empty() || !other.classes_.empty()) {
        names = classes_;
        // Two unnamed patterns followed by three named a, b, c give "", "", a, b, c; the second
        // resize pads likewise when only this base has names.
        names.resize(at);
        names.insert(names.end(), other.classes_.begin(), other.classes_.end());
        names.resize(at + count);
    }
    // Comes after the names are built: when other is this base, set_np also lengthens
    // other.classes_.
    set_np(at + count);
    copy_patterns(other, count, at);
    classes_ = std::move(names);
    return *this;
}

template <class T>
pat<T> pat<T>::operator+(const pat& other) const
{
    // When the dimensions differ, the result is a plain copy of this base.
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

// The base keeps ownership of the table and its vectors; a change of the pattern count replaces
// the table, so a pointer kept from before is dangling.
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

// ---- class names ----

namespace {

bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

// A name the reader gives back as it was, and so one it may give: one
// line, no blanks that the reader would trim, not the placeholder of a
// pattern without a class. (A name that begins with "#" is written behind
// a blank, so that it is not taken for a comment.)
bool readable_class_name(const char* name)
{
    if (!name || !*name || is_blank(*name) || name == std::string(unnamed_class))
        return false;
    const std::size_t length = std::strlen(name);
    return !is_blank(name[length - 1]) && !std::strchr(name, '\n');
}

}  // namespace

template <class T>
bool pat<T>::has_classes() const
{
    return !classes_.empty();
}

// Null when the base has no names or i is out of range, "" for an unnamed pattern in a base that
// has some. The text belongs to the base.
template <class T>
const char* pat<T>::class_name(int i) const
{
    if (classes_.empty() || i < 0 || i >= np_)
        return nullptr;
    return classes_[i].c_str();
}

template <class T>
void pat<T>::set_class_name(int i, const char* name)
{
    if (i < 0 || i >= np_) {
        say(message_out(), msg::pat_no_pattern, i);
        return;
    }
    if (!readable_class_name(name)) {
        say(message_out(), msg::pat_invalid_class_name, i);
        return;
    }
    classes_.resize(np_);
    classes_[i] = name;
}

// ---- dump ----

template <class T>
void pat<T>::aff() const
{
    say(message_out(), msg::pat_dump_heading, name_, np_, ni_, no_);
    for (int i = 0; i < np_; ++i) {
        say(message_out(), msg::pat_dump_inputs, i);
        for (int j = 0; j < ni_; ++j)
            message_out() << vi_.table()[i][j] << " , ";
        say(message_out(), msg::pat_dump_outputs);
        for (int j = 0; j < no_; ++j)
            message_out() << vo_.table()[i][j] << " , ";
        message_out() << "\n";
    }
    message_out() << "\n\n";
}

}  // namespace ruzoduvuz

#include "pat/pat_file.tpp"
#include "pat/result_file.tpp"

namespace ruzoduvuz {

// Placed after the include of pat_file.tpp, since an explicit instantiation covers only the
// members defined before it.
template class pat<double>;

}  // namespace ruzoduvuz
