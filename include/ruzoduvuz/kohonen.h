// Kohonen self-organising maps: code vectors placed on a map space, the
// winner search and the learning step, and the map's own text file format.
#ifndef RUZODUVUZ_KOHONEN_H
#define RUZODUVUZ_KOHONEN_H

#include <cstdint>
#include <iosfwd>
#include <vector>

namespace ruzoduvuz {

/// One code vector: a position in the map space and components in the input
/// space, with a class label carried through copies and files.
struct VectCode {
    std::vector<double> Coord;  ///< NDim map coordinates
    std::vector<double> Vect;   ///< NCDim components
    std::int32_t Class = 0;
};

/// A self-organising map that owns its code vectors. Its fields are public
/// data. Status results: 1 success, 0 refusal; messages go to standard error,
/// in the language set_message_language chose (quoted here in French).
/// The fatal conditions write their message and end the process with exit(1);
/// under fatal_action::throw_error they throw fatal_error, write nothing and
/// leave the map as it was (see messages.h).
class Kohonen {
public:
    std::vector<double> UserData;      ///< free values saved with the map
    std::uint32_t NDim;                ///< coordinates of every code vector
    std::uint32_t NCDim;               ///< components of every code vector
    std::vector<VectCode*> VectCodes;  ///< in insertion order, owned
    VectCode* Winner = nullptr;        ///< winner of the last search, or null
    std::int32_t WinnerIndex = 0;      ///< its position in VectCodes
    double WinnerDist = 0.0;           ///< its squared distance to that input
    double LearnRay = 5.0;     ///< bound on the squared map distance, decay length
    double LearnFactor = 1.0;  ///< learning rate at the winner
    double DensityRay = 5.0;   ///< bound on the squared distance counted by Density

    /// An empty map. Fatal when ndim <= 0 ("mauvais ndim", checked first) or
    /// ncdim <= 0 ("mauvais ncdim").
    Kohonen(int ndim, int ncdim);
    /// Deep copies: every code vector is copied, Winner names the copy's code
    /// vector at WinnerIndex (null when there is none). Assignment empties the
    /// target first; assigning a map to itself changes nothing.
    Kohonen(const Kohonen& other);
    Kohonen& operator=(const Kohonen& other);
    /// Deletes every code vector.
    virtual ~Kohonen();

    /// Appends v and takes ownership: 1. A code vector without exactly NDim
    /// coordinates and NCDim components is refused: message, 0, v stays the
    /// caller's.
    int AddVectCode(VectCode* v);
    /// Takes the first entry equal to v out of the list without deleting it
    /// (it is the caller's again) and clears Winner if it was v: 1. 0 with a
    /// message when v is not in the list.
    int RemoveVectCode(const VectCode* v);
    /// RemoveVectCode(v), then deletes v: 1; 0 when v is not in the list.
    int DelVectCode(VectCode* v);
    /// Deletes every code vector and the user values; Winner null,
    /// WinnerIndex 0. Dimensions and learning parameters stay.
    void Empty();
    /// New dimensions empty the map; the same ones change nothing. A 0 is
    /// refused with a message (not fatal).
    void ChangeDims(unsigned ndim, unsigned ncdim);
    /// Replaces the code vectors held (deleted; Winner becomes null) by a copy
    /// of each code vector of src, refusing those of other sizes with
    /// AddVectCode's message. src may be VectCodes itself or list code
    /// vectors of this map. Should an allocation fail, the map is unchanged.
    void CopyVC(const std::vector<VectCode*>& src);

    /// Every component of every code vector becomes a + ran1() * (b - a).
    void RandVC(double a, double b);
    /// Empties the map and fills it with the grid of n^NDim code vectors of
    /// whole coordinates 0..n-1, in lexicographic order (last coordinate
    /// fastest), components a + ran1() * (b - a), class 0. A grid that would
    /// need more memory than the machine has throws std::bad_alloc before
    /// anything is made; on any allocation failure the map is left as it was
    /// (ran1 may have moved on).
    void CreateUniformVC(unsigned n, double a, double b);
    /// The step of CreateUniformVC: adds the grid points whose first k
    /// coordinates are comp[0..k-1], counting coordinates k.. on from their
    /// values in comp, and restores comp. Requires: comp holds NDim values and
    /// k < NDim. Refuses too large a grid and fails as CreateUniformVC does,
    /// adding nothing then.
    void CreateUniformVCFromComp(unsigned k, double* comp, unsigned n, double a, double b);

    /// Sum of (p[i] - q[i])^2; 0 for two empty vectors. Fatal when the sizes
    /// differ ("tailles de vecteurs incompatibles").
    static double SqVectDist(const std::vector<double>* p, const std::vector<double>* q);
    /// Squared distance between the coordinates of v and w. Fatal when their
    /// counts differ or are 0 ("pas le bon nb de coordonnees").
    double MapDist(const VectCode* v, const VectCode* w) const;
    /// |i - j|.
    double MapDist(int i, int j) const;
    /// LearnFactor * exp(-d / LearnRay).
    double DistFact(double d) const;

    /// The code vector whose components are nearest to x (the first of equals),
    /// recorded in Winner, WinnerIndex and WinnerDist (squared); null for an
    /// empty map. Fatal when x has not NCDim values.
    VectCode* FindWinner(const std::vector<double>* x);
    /// Number of code vectors at a squared distance of at most DensityRay
    /// from x. Fatal when x has not NCDim values.
    int Density(const std::vector<double>* x) const;
    /// One learning step: finds the winner, then moves every code vector at a
    /// squared map distance d < LearnRay from it towards x by the fraction
    /// DistFact(d). Returns WinnerIndex; 0 with a message for an empty map.
    int Learn(const std::vector<double>* x);
    /// Size estimate in bytes: N * (12 * (NDim + NCDim) + 27) + 12 * U + 55,
    /// or INT_MAX when that does not fit an int.
    int ByteSize() const;

    /// The map file: the name gets ".koh" unless it already ends with its
    /// first ".koh". Save: 1, or 0 with a message when the file cannot be
    /// created or Load could not read it back ("Kohonen::Save : <reason>,
    /// ecriture de <file> impossible.", nothing written): a map without code
    /// vectors, a learning parameter that is not a positive number, a code
    /// vector of other sizes than NDim and NCDim, a value that is not finite.
    /// Load: replaces the content with operator>>, 1; 0 with a message and
    /// the map unchanged when the file cannot be opened, or when values at
    /// its end cannot be read (a file cut in its last code vector).
    /// Format errors before that are fatal.
    int Save(const char* name) const;
    /// Save(name) when exact is false; when true, every real is written in the
    /// shortest text that reads back to the same value, so that the map
    /// loaded back holds the same bits.
    int Save(const char* name, bool exact) const;
    int Load(const char* name);

    /// Dumps on standard output: "Coord:", the coordinates, "\tVect:" and the
    /// components, each value after a tab; every code vector; the values of x
    /// after tabs. Each ends with a line end.
    static void PrintVC(const VectCode* v);
    void PrintMap() const;
    static void PrintVect(const std::vector<double>* x);

private:
    /// Exchanges every field with other's.
    void swap_content(Kohonen& other) noexcept;
    /// Whether v has NDim coordinates and NCDim components; false with
    /// AddVectCode's message otherwise.
    bool fits(const VectCode& v) const;
};

/// Writes map in the text format of map files, whatever it holds (Save
/// refuses what the reader would not take); returns os. Both operators
/// write and read numbers in the classic "C" locale whatever the stream's own,
/// which the stream gets back afterwards.
std::ostream& operator<<(std::ostream& os, const Kohonen& map);
/// Replaces map's content with the map read from is (headings found with
/// ReadLabel); returns is. When values at the end cannot be read (the
/// stream fails in the last code vector or the user values), is is left
/// failed and map as it was. A missing heading or a refused header value is fatal. The file is read
/// into a fresh map first, so that a thrown fatal_error, or an exception
/// thrown while reading (std::bad_alloc, which reaches the caller), leaves map
/// as it was.
std::istream& operator>>(std::istream& is, Kohonen& map);

}  // namespace ruzoduvuz

#ifndef RUZODUVUZ_NO_GLOBAL_NAMES
using ruzoduvuz::Kohonen;
using ruzoduvuz::VectCode;
#endif

#endif
