// Qt's own connection to the X server: taken once Qt runs, synced with, watched for loss.
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>

#include "platform/qt/qt_platform.h"
#include "platform/qt/x11/x11_platform.h"

namespace platform::qt {

void AdoptX11Connection() {
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        State().x11 = x11->connection();
    }
}

bool DisplayLost() {
    xcb_connection_t* connection = State().x11;
    return connection != nullptr && xcb_connection_has_error(connection) != 0;
}

void FlushDisplay() {
    if (State().x11 != nullptr) xcb_flush(State().x11);
}

void SyncWithDisplay() {
    xcb_connection_t* connection = State().x11;
    if (connection == nullptr) return;
    // A reply can only come back once the server has handled the picture sent before it.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

}  // namespace platform::qt
