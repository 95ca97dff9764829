#pragma once

// An X display of the test's own: Xvfb picks a free display number itself
// (-displayfd) and dies with the test.

#include <string>

#include <sys/types.h>

namespace quorvinel::test {

class XvfbDisplay {
public:
    XvfbDisplay() = default;
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;
    ~XvfbDisplay();

    // Starts a server with one screen of `screen` ("WxHxD"); false when it
    // did not answer within 15 s.
    bool start(const char* screen = "1280x1024x24");
    // Starts the server and points the program's Qt at it (DISPLAY, the xcb
    // platform); says so on stderr when it did not start.
    bool startForQt(const char* screen = "1280x1024x24");
    // ":N" once started.
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace quorvinel::test
