// Standard descriptors and broken pipes made harmless before anything connects.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/qt/start/start_up.h"

namespace platform::qt {

void GuardStandardStreams() {
    // A display connection opened while descriptor 2 is closed would be given that number,
    // and every warning meant for standard error would then land in the display's stream.
    // Going up from 0, the lowest free number open gives is always fd itself.
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        }
    }
    // A warning written to a pipe whose reader has gone must not end the game.
    std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace platform::qt
