// pat<T>: a named base of examples, each an input and an output vector, read
// from and written to SNNS pattern definition files (V3.2).
#ifndef RUZODUVUZ_PAT_H
#define RUZODUVUZ_PAT_H

namespace ruzoduvuz {

// Pattern i is (vi()[i], vo()[i]); every vector is its own allocation, owned
// by the base. Names longer than 19 characters are cut to 19. Messages go to
// standard output; status results are 0 for success and 1 for failure.
template <class T>
class pat {
public:
    // init(nm, np, ni, no): np patterns whose values are unset.
    pat(const char* nm, int np, int ni, int no);
    // load(file). A file that fails before its header leaves name "",
    // no patterns and widths 0.
    explicit pat(const char* file);
    pat(const pat& other);
    pat& operator=(const pat& other);
    ~pat();

    // Releases what the base held, then makes np patterns of ni inputs and
    // no outputs, values unset.
    void init(const char* nm, int np, int ni, int no);
    // Keeps the first min(n, np()) patterns; new ones have unset values.
    void set_np(int n);
    // Appends a pattern, copying ni() values from in and no() from out.
    void add(T* in, T* out);
    // Appends copies of other's patterns; ignored when the widths differ.
    pat& operator+=(const pat& other);
    pat operator+(const pat& other) const;
    void set_nm(const char* nm);

    const char* nm() const;
    int np() const;
    int ni() const;
    int no() const;
    // The vector tables themselves; values may be changed in place. They are
    // replaced by any operation that changes np().
    T** vi() const;
    T** vo() const;

    // Replaces the base by the content of an SNNS pattern file: 0, or 1 when
    // the file is missing, malformed or ends early.
    int load(const char* file);
    // Writes the base as an SNNS pattern file: 0, or 1 when the file cannot
    // be opened.
    int save(const char* file) const;
    // Dumps the base to standard output.
    void aff() const;

private:
    char name_[20];
    int np_;
    int ni_;
    int no_;
    T** vi_;
    T** vo_;
};

extern template class pat<double>;

}  // namespace ruzoduvuz

#ifndef RUZODUVUZ_NO_GLOBAL_NAMES
using ruzoduvuz::pat;
#endif

#endif
