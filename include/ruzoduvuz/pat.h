// pat<T>: a named base of examples, each an input and an output vector and
// optionally a class name, read from and written to SNNS pattern definition
// files (V3.2, and the V1.4 and V4.2 layouts of the simulator).
#ifndef RUZODUVUZ_PAT_H
#define RUZODUVUZ_PAT_H

#include <string>
#include <vector>

namespace ruzoduvuz {

/// Pattern i is (vi()[i], vo()[i]); every vector is its own allocation, owned
/// by the base. Names longer than 19 characters are cut to 19. Messages go to
/// standard output, in the language set_message_language chose (the texts
/// quoted here are the French ones); status results are 0 for success and 1
/// for failure.
template <class T>
class pat {
public:
    /// init(nm, np, ni, no): np patterns whose values are 0.
    pat(const char* nm, int np, int ni, int no);
    /// load(file). A file that fails before its header leaves name "",
    /// no patterns and widths 0.
    explicit pat(const char* file);
    /// Deep copies: same name and counts, own copies of every value.
    pat(const pat& other);
    pat& operator=(const pat& other);
    ~pat();

    /// Releases what the base held, then makes np patterns of ni inputs and
    /// no outputs, every value 0.
    void init(const char* nm, int np, int ni, int no);
    /// Keeps the first min(n, np()) patterns; new ones hold zeros.
    void set_np(int n);
    /// Appends a pattern, copying ni() values from in and no() from out.
    void add(const T* in, const T* out);
    /// Appends copies of other's patterns; ignored when the widths differ.
    pat& operator+=(const pat& other);
    /// A copy of this base with other appended as by +=; this base is unchanged.
    pat operator+(const pat& other) const;
    /// Replaces the name (cut to 19 characters).
    void set_nm(const char* nm);

    const char* nm() const;
    int np() const;
    int ni() const;
    int no() const;
    /// The vector tables themselves; values may be changed in place. They are
    /// replaced by any operation that changes np().
    T** vi() const;
    T** vo() const;

    /// True when the base holds a class name for each pattern (read from a
    /// file with classes, or given by set_class_name).
    bool has_classes() const;
    /// The class name of pattern i; null when the base has no class names or
    /// i is outside 0..np()-1. A pattern not named yet has "".
    const char* class_name(int i) const;
    /// Names the class of pattern i; on a base without class names every
    /// other pattern gets "". Refused with a message, nothing changed, when i
    /// is outside 0..np()-1 or the name is null, empty, begins or ends with a
    /// blank, holds a line end or is "<sans classe>": it could not be read
    /// back from a file. Every other name is one load() may give.
    void set_class_name(int i, const char* name);

    /// Replaces the base by the content of an SNNS pattern file and takes the
    /// file name as its name: 0, or 1 when the file is missing, lacks the
    /// pattern or input count, declares a negative count or more patterns or
    /// values than it has bytes, declares vectors of variable size, holds a
    /// value that is not a number, or ends before a vector (or class name)
    /// that should still come (a last output vector cut short is accepted).
    /// Every refusal but the missing file writes "Ligne <n> : <reason>.".
    /// On a refusal before the patterns are made the base keeps its name and
    /// widths and holds no patterns. Headings may pad their keywords with
    /// blanks before the colon; without an output count the base has no() 0;
    /// a file that declares classes gives each pattern the name on the line
    /// after its vectors (the placeholder "<sans classe>" gives ""). Comment ("#") and empty lines are skipped; a vector
    /// may run over several lines, the rest of the line of its last value is
    /// ignored; a vector of width 0 is read from no line. A file that cannot
    /// seek (a named pipe) reads the same, its values kept as they are read
    /// and the base made once all are there (a refusal among them then leaves
    /// no patterns).
    int load(const char* file);
    /// Writes the base as an SNNS pattern file (values with 6 significant
    /// digits, an empty line for a vector of width 0), V3.2, or V4.2 with the
    /// class names when the base has them: a name that begins with "#" behind
    /// a blank, so that it is not read as a comment, and a pattern without a
    /// class as the class "<sans classe>", which load() reads back as "".
    /// 0, or 1 when the file cannot be opened or a value is not finite
    /// ("Valeur non finie dans l'exemple <i> : ecriture de <file>
    /// impossible.", nothing written).
    int save(const char* file) const;
    /// save(file) when exact is false; when true, every value is written as
    /// the shortest text that reads back to the same value, the lines
    /// otherwise the same.
    int save(const char* file, bool exact) const;
    /// Dumps the base to standard output.
    void aff() const;
    /// Writes an SNNS result file (V1.4-3D, as the simulator writes one) of a
    /// network's outputs on this base: outputs holds np() rows of no values,
    /// row by row as prop_all fills them. After the header ("generated at"
    /// the current time; startpattern 1, endpattern np()), pattern k gets the
    /// line "#k.1", then its inputs when inputs is true, its targets when
    /// targets is true, and its outputs, each vector ten values a line
    /// separated by blanks, with five decimals or, when exact, as the
    /// shortest text that reads back to the same value. 0; 1 with a message,
    /// the file untouched, when no is negative, targets are asked and no
    /// differs from no(), outputs is null while values are due, or the file
    /// cannot be written (it is replaced whole or not at all).
    int save_results(const char* file, const T* outputs, int no, bool inputs, bool targets,
                     bool exact = false) const;
    /// Replaces the base by the patterns of an SNNS result file (startpattern
    /// to endpattern) and takes the file name as its name: the inputs when
    /// the file includes them (otherwise ni() is 0) and, as outputs, the
    /// network's outputs, or the teaching outputs when teaching is true. 0;
    /// 1, the base unchanged, when the file is missing ("Fichier <file>
    /// introuvable.") or, with "Ligne <n> : <reason>.", lacks a count, declares more values than it holds, lacks the
    /// teaching outputs asked for, or a pattern holds a word that is not a
    /// number or another number of values than the header implies.
    int load_results(const char* file, bool teaching = false);

private:
    /// A table of row pointers that owns itself and every row, each row its
    /// own array.
    class rows {
    public:
        rows() = default;
        /// count rows of width values each (zero), except rows 0..first-1,
        /// left null for take_first to fill.
        rows(int count, int width, int first = 0);
        rows(rows&& other) noexcept;
        rows& operator=(rows&& other) noexcept;
        ~rows();

        T** table() const;
        /// Moves rows 0..count-1 of other into this table (other keeps null
        /// entries there).
        void take_first(rows& other, int count) noexcept;

    private:
        T** table_ = nullptr;
        int count_ = 0;
    };

    void swap(pat& other) noexcept;
    /// Copies patterns 0..count-1 of from (same widths) into patterns at,
    /// at + 1, ... of this base.
    void copy_patterns(const pat& from, int count, int at);

    char name_[20];
    int np_;
    int ni_;
    int no_;
    rows vi_;
    rows vo_;
    std::vector<std::string> classes_;  ///< empty, or one name per pattern
};

extern template class pat<double>;

}  // namespace ruzoduvuz

#ifndef RUZODUVUZ_NO_GLOBAL_NAMES
using ruzoduvuz::pat;
#endif

#endif
