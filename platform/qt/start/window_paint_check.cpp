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
    // Asked by start-up's check and, where that fails, by the error box: both are rare enough
    // that the question is simply asked again.
    bool answer = false;
    if (QCoreApplication::instance() == nullptr || QGuiApplication::primaryScreen() == nullptr)
        return answer;
    // Qt's Wayland windows paint into shared-memory images of 32-bit ARGB, a format every
    // compositor must take; their store makes its image only for a first paint.
    if (OnWayland()) return answer = true;
    QWindow probe;
    probe.setSurfaceType(QSurface::RasterSurface);
    probe.resize(1, 1);
    probe.create();  // a window of the display's own, never mapped
    QBackingStore store(&probe);
    // On X the image to paint in is made with the store's size, in the window's pixel format:
    // none where Qt has no image format for its visual. Where Qt scales, the store hands out
    // its scaled image only once a paint has begun; beginning one on no image would warn.
    store.resize(QSize(1, 1));
    const QPaintDevice* device = store.paintDevice();
    if (device != nullptr) {
        answer = device->paintEngine() != nullptr;
    } else {
        const QRegion area(0, 0, 1, 1);
        store.beginPaint(area);
        device = store.paintDevice();
        answer = device != nullptr && device->paintEngine() != nullptr;
        store.endPaint();
    }
    return answer;
}

}  // namespace platform::qt
