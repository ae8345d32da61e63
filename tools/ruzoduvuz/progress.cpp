#include "progress.h"

#include <cstdio>
#include <unistd.h>

namespace tool {

progress::progress(int cycles)
    : cycles_(cycles),
      terminal_(isatty(STDERR_FILENO) == 1),
      start_(std::chrono::steady_clock::now()),
      last_(start_)
{
}

void progress::update(int done, double error, double held_out, bool last)
{
    const auto now = std::chrono::steady_clock::now();
    last = last || done >= cycles_;
    // A terminal is redrawn ten times a second; a file gets ten lines a run.
    const int every = cycles_ >= 10 ? cycles_ / 10 : 1;
    if (terminal_ ? !last && now - last_ < std::chrono::milliseconds(100)
                  : !last && done % every != 0)
        return;
    last_ = now;
    const double elapsed = std::chrono::duration<double>(now - start_).count();
    const double left = done > 0 ? elapsed / done * (cycles_ - done) : 0;
    char line[160];
    int length = std::snprintf(line, sizeof line, "cycle %d/%d  error %.6g", done, cycles_, error);
    if (held_out >= 0)
        length += std::snprintf(line + length, sizeof line - length, "  held-out %.6g", held_out);
    std::snprintf(line + length, sizeof line - length, "  %.0f s left", left);
    std::fprintf(stderr, terminal_ ? "\r%-78s" : "%s\n", line);
    shown_ = true;
}

void progress::finish()
{
    if (terminal_ && shown_)
        std::fputc('\n', stderr);
}

}  // namespace tool
