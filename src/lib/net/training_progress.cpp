// The training runs' cycle counter on standard output.
#include "net/training_progress.h"

#include <iomanip>
#include <iostream>
#include "util/messages.h"

namespace ruzoduvuz {

namespace {

int decimal_digits(unsigned value)
{
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

}  // namespace

training_progress::training_progress(int ncyc, int verbose)
    : ncyc_(ncyc), width_(decimal_digits(static_cast<unsigned>(ncyc))), verbose_(verbose != 0)
{
    if (verbose_)
        message_out() << "Apprentissage cycle ";
}

void training_progress::show(int c) const
{
    if (!verbose_)
        return;
    // Wide arithmetic: 10 * c must not overflow for long runs.
    const long long tenth_before = (10LL * c - 10) / ncyc_;
    const long long tenth_now = 10LL * c / ncyc_;
    if (c != 0 && tenth_before == tenth_now)
        return;
    message_out() << std::setw(width_) << c << "...\b\b\b" << std::flush;
    for (int i = 0; i < width_; ++i)
        message_out() << '\b';
}

void training_progress::finish() const
{
    if (verbose_)
        message_out() << "\n";
}

}  // namespace ruzoduvuz
