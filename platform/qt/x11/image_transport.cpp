// How Qt hands the window's pictures to the X server: in the connection, not through MIT-SHM.
#include <QByteArray>

#include "platform/qt/x11/x11_platform.h"

namespace platform::qt {

// Qt's X backing store shares its image with the server through MIT-SHM, and before it paints
// again into pixels it has handed over since its last sync, it syncs: a round trip, since the
// server may still be reading them. Every frame of a turn repaints the cell the frame before
// painted, so each frame would wait for the server once, and wake two threads for the answer.
// A frame is a cell or two, some kilobytes, which the connection takes into its buffer at
// once: sent that way, a present queues its picture and waits for nothing. A setting of the
// user's own is left as it is.
void SendPicturesInTheConnection() {
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
}

}  // namespace platform::qt
