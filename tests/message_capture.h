// Collects what the library writes to its two message streams while the
// capture is alive; the library's defaults come back afterwards.
#ifndef RUZODUVUZ_TESTS_MESSAGE_CAPTURE_H
#define RUZODUVUZ_TESTS_MESSAGE_CAPTURE_H

#include <ruzoduvuz/messages.h>

#include <sstream>
#include <string>

class message_capture {
public:
    message_capture() { ruzoduvuz::set_message_streams(&out_, &err_); }
    ~message_capture() { ruzoduvuz::set_message_streams(nullptr, nullptr); }
    message_capture(const message_capture&) = delete;
    message_capture& operator=(const message_capture&) = delete;

    std::string out() const { return out_.str(); }
    std::string err() const { return err_.str(); }
    /// Forgets what was collected so far.
    void clear()
    {
        out_.str("");
        err_.str("");
    }

private:
    std::ostringstream out_;
    std::ostringstream err_;
};

#endif
