// The progress of a training run on standard error: one line that rewrites
// itself on a terminal, plain lines now and then otherwise.
#ifndef RUZODUVUZ_TOOL_PROGRESS_H
#define RUZODUVUZ_TOOL_PROGRESS_H

#include <chrono>

namespace tool {

class progress {
public:
    explicit progress(int cycles);
    /// After cycle `done` (counted from 1): its error, and the held-out
    /// error when there is one (negative: none); shown at once when last.
    void update(int done, double error, double held_out = -1, bool last = false);
    /// Ends the line on a terminal.
    void finish();

private:
    int cycles_;
    bool terminal_;
    bool shown_ = false;
    std::chrono::steady_clock::time_point start_, last_;
};

}  // namespace tool

#endif
