// The session bus checked for an answer before the toolkit waits on it without a bound.
//
// The game needs nothing from the bus: only the accessibility bridge and the desktop's theme
// and portal queries use it. Qt's bus connection waits for ever on a bus that accepts and then
// never answers (a stopped or swapping daemon), and its accessibility bridge waits 25 s for
// each of two answers from an accessibility service that is registered and stuck; GTK, which
// Qt starts inside its own start for a GNOME-like desktop's theme, waits 25 s on that service
// too. All these waits fall inside start-up, before the window shows, the last even before the
// toolkit is up. So the bus is asked once, with a short deadline and before the toolkit starts,
// for both: to authenticate, and for the accessibility service's status. A bus that gives both
// answers in time is left to Qt as it is; one that does not is replaced by an address that
// fails at once, and the game runs without it (and so without a screen reader).
//
// The questions go out first and the answers are read later, so that the bus answers while
// the display is probed: what is left to wait for is at most the accessibility service's
// answer, a fraction of a millisecond.
//
// What the address names and the bytes on the wire are read and written without the toolkit
// (platform/bus_address.h, platform/bus_wire.h); here are the socket, the deadline and the
// environment.
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/bus_address.h"
#include "platform/bus_wire.h"
#include "platform/qt/start/start_up.h"

namespace platform::qt {
namespace {

using Clock = std::chrono::steady_clock;

// Far beyond what a working bus takes (well under a millisecond), and short beside the few
// seconds in which the window must show whatever the bus does.
constexpr auto ProbeDeadline = std::chrono::milliseconds(1000);

// An address of no kind the bus library knows: every connection to it fails at once, without
// a file, a socket or a process being looked for.
constexpr char DeadBusAddress[] = "disabled:";

static_assert(sizeof(sockaddr_un{}.sun_path) == SocketNameRoom);

// Where a connection to the bus stands: connected (the socket) or not, and if not, whether a
// blocking connect would wait there: a daemon that stopped accepting leaves its backlog full.
struct BusConnection {
    int fd = -1;
    bool stalled = false;
};

// A connection made without waiting; neither connected nor stalled where the address refuses,
// as the bus library would see it refuse and go on to the next.
BusConnection ConnectWithoutWaiting(const BusSocket& socket_name) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // An abstract name follows a zero byte; a path is followed by one (the zeroed rest).
    const std::size_t start = socket_name.abstract ? 1 : 0;
    std::memcpy(address.sun_path + start, socket_name.name.data(), socket_name.name.size());
    const auto length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + socket_name.name.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return {};
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) return {fd, false};
    const bool stalled = errno == EAGAIN;
    close(fd);
    return {-1, stalled};
}

// The bus the toolkit would connect to, connected: the entries of DBUS_SESSION_BUS_ADDRESS in
// order, or without it the per-user bus in XDG_RUNTIME_DIR. Neither connected nor stalled when
// there is none to check: none connects (the toolkit then fails at once as well) or the first
// that might is of a kind checked nowhere here.
BusConnection ConnectToSessionBus() {
    const char* given = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    std::string address;
    if (given != nullptr && *given != '\0') {
        address = given;
    } else {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime == nullptr || *runtime == '\0') return {};
        const std::string path = std::string(runtime) + "/bus";
        struct stat info {};
        if (stat(path.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) return {};
        address = "unix:path=" + EscapeBusAddressValue(path);
    }
    for (const BusSocket& socket_name : BusSockets(address)) {
        if (const BusConnection bus = ConnectWithoutWaiting(socket_name);
            bus.fd >= 0 || bus.stalled) {
            return bus;
        }
    }
    return {};
}

BusConnection probe;
Clock::time_point probe_started;

// Before the toolkit starts, while the program runs on one thread.
void LeaveOutSessionBus() { setenv("DBUS_SESSION_BUS_ADDRESS", DeadBusAddress, 1); }

}  // namespace

void StartServiceProbe() {
    probe_started = Clock::now();
    probe = ConnectToSessionBus();
    if (probe.fd < 0) return;
    const std::string questions =
        BusQuestions(static_cast<std::uint32_t>(getuid()), BusHelloSerial, BusStatusSerial);
    // A few hundred bytes: a fresh socket's buffer takes them whole, or the bus is not
    // reading, and then no answer will come either.
    if (send(probe.fd, questions.data(), questions.size(), MSG_NOSIGNAL) < 0 && errno != EAGAIN) {
        close(probe.fd);
        probe.fd = -1;
    }
}

void FinishServiceProbe() {
    if (probe.stalled) LeaveOutSessionBus();
    if (probe.fd < 0) return;
    std::string received;
    bool silent = false;
    while (true) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            probe_started + ProbeDeadline - Clock::now());
        pollfd wait{probe.fd, POLLIN, 0};
        const int ready = poll(&wait, 1, static_cast<int>(std::max<long>(0, left.count())));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            silent = true;
            break;
        }
        char chunk[4096];
        const ssize_t got = recv(probe.fd, chunk, sizeof chunk, 0);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        // A bus that hangs up or fails is no wait for the toolkit either: it sees the same.
        if (got <= 0) break;
        received.append(chunk, static_cast<std::size_t>(got));
        if (JudgeBusReplies(received, BusStatusSerial) == BusVerdict::Answers) break;
    }
    close(probe.fd);
    probe.fd = -1;
    if (silent) LeaveOutSessionBus();
}

}  // namespace platform::qt
