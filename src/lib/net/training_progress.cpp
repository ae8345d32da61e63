// The training runs' cycle counter on standard output.
#include "net/training_progress.h"

#include "catalogue/catalogue.h"
#include "util/messages.h"
#include "util/stream_format.h"

#include <iomanip>
#include <ostream>
#include <string>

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
        say(message_out(), msg::net_training_cycle);
}

void training_progress::show(int c) const
{
    if (!verbose_)
        return;
    // Wide arithmetic: 10 * c must not overflow for long runs.
    const long long tenth_before = (10LL * c - 10) / ncyc_;
    // With 25 cycles, cycle 3 gives 20 / 25 = 0 before and 30 / 25 = 1 now, so it is shown; cycle
    // 2 gives 0 twice and is skipped.
    const long long tenth_now = 10LL * c / ncyc_;
    // Cycle 0 needs its own test: -10 / 25 also truncates to 0, so its two tenths are equal.
    if (c != 0 && tenth_before == tenth_now)
        return;
    std::ostream& os = message_out();
    formatted_text text(os);
    // c is below ncyc, so it fits in width_ and the backspaces written last return exactly to the
    // counter's start.
    text << std::setw(width_) << c << "...\b\b\b";
    text.write_to(os);
    os.flush();
    text << std::string(static_cast<std::size_t>(width_), '\b');
    text.write_to(os);
}

void training_progress::finish() const
{
    if (verbose_)
        message_out() << "\n";
}

}  // namespace ruzoduvuz
