// Whether Qt can paint a window on this display at all, asked of a window that is never shown.
//
// Qt's raster painting draws into an image of the window's pixel format. On a display whose
// visuals are colour-mapped (8-bit PseudoColor, StaticColor, GrayScale, StaticGray) or of a depth
// Qt has no image format for, the window's backing store holds no image and every paint fails:
// the window would stand black. Qt itself only warns, frame after frame, so the question is put
// to a backing store of the same kind as the main window's, before any window is shown.
#include <QBackingStore>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QRegion>
#include <QWindow>

#include "platform/qt/start/toolkit.h"

namespace platform::qt {

bool WindowsTakePaint() {
    // Asked by start-up's check and again by the error box that may follow it; the answer
    // belongs to the display of one run of the toolkit.
    static const QCoreApplication* asked_of = nullptr;
    static bool answer = false;
    if (asked_of == QCoreApplication::instance()) return answer;
    asked_of = QCoreApplication::instance();
    answer = false;
    if (asked_of == nullptr || QGuiApplication::primaryScreen() == nullptr) return answer;
    QWindow probe;
    probe.setSurfaceType(QSurface::RasterSurface);
    probe.resize(1, 1);
    probe.create();  // a window of the display's own, never mapped
    QBackingStore store(&probe);
    store.resize(QSize(1, 1));
    // On X the image to paint in is there once the store has its size; a Wayland store makes
    // its buffer for the first paint. Beginning a paint where X has no image would itself warn.
    const QPaintDevice* device = store.paintDevice();
    if (device == nullptr) {
        const QRegion area(0, 0, 1, 1);
        store.beginPaint(area);
        device = store.paintDevice();
        answer = device != nullptr && device->paintEngine() != nullptr;
        store.endPaint();
    } else {
        answer = device->paintEngine() != nullptr;
    }
    return answer;
}

}  // namespace platform::qt
