// Buffers that format as a shared stream would.
#include "util/stream_format.h"

#include <string>

namespace ruzoduvuz {

formatted_text::formatted_text(const std::ostream& os)
{
    imbue(os.getloc());
    flags(os.flags());
    fill(os.fill());
    precision(os.precision());
}

void formatted_text::write_to(std::ostream& os)
{
    const std::string text = str();
    os.write(text.data(), static_cast<std::streamsize>(text.size()));
    str(std::string());
}

}  // namespace ruzoduvuz
