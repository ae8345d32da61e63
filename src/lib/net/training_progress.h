// The cycle counter that the training runs over a pattern base write on
// standard output when they are verbose.
#ifndef RUZODUVUZ_MLP_TRAINING_PROGRESS_H
#define RUZODUVUZ_MLP_TRAINING_PROGRESS_H

namespace ruzoduvuz {

// "Apprentissage cycle " followed by a counter that each shown cycle number
// overwrites: the number right-aligned in the counter's width, "...\b\b\b",
// a flush, then as many backspaces as the width, so the cursor goes back to
// the start of the counter. A run of ncyc cycles shows cycle 0 and every
// cycle that starts a new tenth of the run (every cycle when ncyc < 10).
// A quiet counter (verbose 0) writes nothing at all.
class training_progress {
public:
    // The counter is as wide as ncyc has decimal digits, ncyc being read as
    // an unsigned number (1 for 0). When verbose, writes "Apprentissage cycle ".
    training_progress(int ncyc, int verbose);

    // Shows cycle c (0 <= c < ncyc) when c is 0 or starts a new tenth.
    void show(int c) const;
    // Ends the line: "\n".
    void finish() const;

private:
    int ncyc_;
    int width_;
    bool verbose_;
};

}  // namespace ruzoduvuz

#endif
