#pragma once
// Silences the process's stderr while it lives. Libraries below SDL (ALSA, JACK, Wayland,
// X11) print their own complaints when there is no sound device or display; the one line
// the engine logs says it better.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace lumo {

class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(2);
        int null = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) dup2(null, 2);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, 2);
            close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

}  // namespace lumo
