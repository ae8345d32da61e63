#include "common.h"

#include <ruzoduvuz/messages.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace tool {

namespace {

std::ostringstream& library_buffer()
{
    static std::ostringstream buffer;
    return buffer;
}

std::string system_reason(const std::string& path, const char* what)
{
    return "cannot " + std::string(what) + " " + path + ": " + std::strerror(errno);
}

// Writes all of content to fd; false on an error (errno tells).
bool write_all(int fd, const std::string& content)
{
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

}  // namespace

void capture_library_messages()
{
    ruzoduvuz::set_message_streams(&library_buffer(), &library_buffer());
    ruzoduvuz::set_fatal_action(ruzoduvuz::fatal_action::throw_error);
}

std::string take_library_messages()
{
    std::string text = library_buffer().str();
    library_buffer().str("");
    library_buffer().clear();
    return text;
}

std::string warnings_in(const std::string& text)
{
    std::istringstream lines(text);
    std::string line, found;
    while (std::getline(lines, line))
        if (line.rfind("Attention", 0) == 0 || line.rfind("Warning", 0) == 0)
            found += line + "\n";
    return found;
}

void pass_on_warnings()
{
    const std::string warnings = warnings_in(take_library_messages());
    std::fwrite(warnings.data(), 1, warnings.size(), stderr);
}

void write_file(const std::string& path, const std::string& content)
{
    struct stat target {};
    const bool exists = ::stat(path.c_str(), &target) == 0;
    if (exists && !S_ISREG(target.st_mode)) {
        // A device, a pipe or a terminal is written in place.
        const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
        if (fd < 0)
            throw refusal(system_reason(path, "open"));
        const bool written = write_all(fd, content);
        const int error = errno;
        ::close(fd);
        errno = error;
        if (!written)
            throw refusal(system_reason(path, "write"));
        return;
    }
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string temporary = folder + "." + name + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        throw refusal(system_reason(path, "create a temporary file for"));
    // A new file gets the usual mode less the umask; a replaced one keeps its own.
    mode_t mode = target.st_mode & 07777;
    if (!exists) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    bool written = ::fchmod(fd, mode) == 0 && write_all(fd, content) && ::fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && ::rename(temporary.c_str(), path.c_str()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        ::unlink(temporary.c_str());
        errno = error;
        throw refusal(system_reason(path, "write"));
    }
}

std::string latin1_to_utf8(const std::string& text)
{
    std::string utf8;
    for (const unsigned char c : text) {
        if (c < 0x80) {
            utf8 += char(c);
        } else {
            utf8 += char(0xC0 | (c >> 6));
            utf8 += char(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

std::string exact(double value)
{
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

}  // namespace tool
