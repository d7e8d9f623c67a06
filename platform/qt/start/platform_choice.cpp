// Which of Qt's platforms the game starts on, checked to be reachable before Qt is asked.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/qt/start/start_up.h"
#include "platform/qt/x11/x11_platform.h"

namespace platform::qt {
namespace {

bool windowless_allowed = false;

// The compositor's socket answers a connection, found as the Wayland client library finds it.
bool WaylandReachable() {
    if (const char* handed = std::getenv("WAYLAND_SOCKET"); handed && *handed) {
        struct stat info {};
        return fstat(std::atoi(handed), &info) == 0 && S_ISSOCK(info.st_mode);
    }
    const char* name = std::getenv("WAYLAND_DISPLAY");
    std::string path = name && *name ? name : "wayland-0";
    if (path.front() != '/') {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime == nullptr || *runtime == '\0') return false;
        path = std::string(runtime) + "/" + path;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd == -1) return false;
    const bool connected =
        connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

}  // namespace

void AllowWindowlessPlatforms() { windowless_allowed = true; }

std::optional<DisplayFacts> ChoosePlatform() {
    // Unchosen, X comes first where both are at hand (XWayland): there the desktop draws the
    // title bar and keeps the fixed size, the window can be centred, and the pointer's place
    // can be read at any time, not only from the window's own pointer events. Without X,
    // Wayland.
    QString choice = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (choice.isEmpty()) choice = QStringLiteral("xcb;wayland");
    // Read as Qt reads it: entries tried in order, each a name (in any case) with arguments
    // after colons. A name Qt has no plugin for, or one that gives no window on a desktop
    // (offscreen, minimal, eglfs, linuxfb, vnc, ...), is passed over like an unreachable one.
    for (const QString& entry : choice.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(QLatin1Char(':'), Qt::SkipEmptyParts);
        if (parts.isEmpty()) continue;
        const QString name = parts.front().toLower();
        std::optional<DisplayFacts> facts;
        if (name == QLatin1String("xcb")) {
            if (const auto x11 = ProbeX11()) {
                facts = DisplayFacts{x11->width, x11->height, x11->desktop_dpi};
            }
        } else if (name == QLatin1String("wayland") || name == QLatin1String("wayland-egl")) {
            if (WaylandReachable()) facts.emplace();
        } else if (windowless_allowed &&
                   (name == QLatin1String("offscreen") || name == QLatin1String("minimal"))) {
            facts.emplace();
        }
        // A plugin that cannot load (its libraries found no room in a bounded address space,
        // say) is passed over like an unreachable display.
        if (!facts || !PlatformPluginLoads(name)) continue;
        // Only this entry, so that Qt cannot fall through to a platform that was passed over.
        qputenv("QT_QPA_PLATFORM", entry.toLocal8Bit());
        return facts;
    }
    return std::nullopt;
}

}  // namespace platform::qt
