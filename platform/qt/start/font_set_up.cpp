// Starts fontconfig on a helper thread while Qt starts on the main one, where the limits allow.
#include <fontconfig/fontconfig.h>

#include <QByteArray>
#include <QtGlobal>
#include <system_error>
#include <thread>

#include "platform/qt/start/start_up.h"

namespace platform::qt {
namespace {

std::thread font_set_up;

// Qt takes the desktop's start-up notice out of the environment as it connects to the display
// (DESKTOP_STARTUP_ID on X, XDG_ACTIVATION_TOKEN on Wayland). Taking an entry out moves every
// later one a place down, under the feet of fontconfig's reads of the environment on the
// helper thread; as the last entry it moves nothing.
void PutLastInEnvironment(const char* name) {
    const QByteArray value = qgetenv(name);
    if (value.isNull()) return;
    qunsetenv(name);
    qputenv(name, value);
}

}  // namespace

void StartFontSetUp() {
    if (font_set_up.joinable()) return;
    PutLastInEnvironment("DESKTOP_STARTUP_ID");
    PutLastInEnvironment("XDG_ACTIVATION_TOKEN");
    // Reading fontconfig's configuration and caches takes milliseconds that the first text of
    // the first widget would wait for; meanwhile Qt loads its plugins and connects. Where the
    // limits leave a thread no room beside Qt's own, or too small a stack, the same work is
    // done here instead: slower by those milliseconds, never fatal.
    if (RoomForHelperThread()) {
        try {
            font_set_up = std::thread([] { FcInit(); });
            return;
        } catch (const std::system_error&) {
            // No thread after all (another process of the user's took the last one meanwhile).
        }
    }
    FcInit();
}

void FinishFontSetUp() {
    if (font_set_up.joinable()) font_set_up.join();
}

}  // namespace platform::qt
