#include "util/forward_window.h"

#include <algorithm>

namespace ruzoduvuz {

forward_window::forward_window(std::streambuf* source) : source_(source)
{
    kept_.reserve(static_cast<std::size_t>(2 * look_back));
    setg(kept_.data(), kept_.data(), kept_.data());
}

forward_window::~forward_window()
{
    while (egptr() > gptr() && source_->sputbackc(egptr()[-1]) != traits_type::eof())
        setg(eback(), gptr(), egptr() - 1);
}

std::streamoff forward_window::here() const
{
    return kept_from_ + (gptr() - eback());
}

forward_window::int_type forward_window::underflow()
{
    // At the end of the window: the next character is the source's, which
    // stays there until it is taken.
    return source_->sgetc();
}

forward_window::int_type forward_window::uflow()
{
    const int_type c = source_->sbumpc();
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return c;
    if (kept_.size() == kept_.capacity()) {
        // Full: the older half goes, counted in the lines before the window.
        const auto half = kept_.begin() + look_back;
        lines_before_ += std::count(kept_.begin(), half, '\n');
        kept_.erase(kept_.begin(), half);
        kept_from_ += look_back;
    }
    kept_.push_back(traits_type::to_char_type(c));
    char* const end = kept_.data() + kept_.size();
    setg(kept_.data(), end, end);
    return c;
}

forward_window::pos_type forward_window::seekoff(off_type off, std::ios_base::seekdir dir,
                                                 std::ios_base::openmode which)
{
    if (dir == std::ios_base::cur)
        return seekpos(pos_type(here() + off), which);
    if (dir == std::ios_base::beg)
        return seekpos(pos_type(off), which);
    return pos_type(off_type(-1));  // where the end is, nobody knows
}

forward_window::pos_type forward_window::seekpos(pos_type pos, std::ios_base::openmode which)
{
    const std::streamoff at = pos;
    if (!(which & std::ios_base::in) || at < kept_from_ || at > kept_from_ + egptr() - eback())
        return pos_type(off_type(-1));
    setg(eback(), eback() + (at - kept_from_), egptr());
    return pos;
}

long long forward_window::line_at(std::streamoff at) const
{
    const std::streamoff kept = egptr() - eback();
    if (at < kept_from_ || at > kept_from_ + kept)
        return 0;
    return lines_before_ + std::count(eback(), eback() + (at - kept_from_), '\n');
}

}  // namespace ruzoduvuz
