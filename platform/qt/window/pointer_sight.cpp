// Where the pointer is, from the main window's pointer events, and from the window system only
// where they cannot tell it.
#include "platform/qt/window/pointer_sight.h"

#include <QCursor>
#include <QWidget>

#include "platform/qt/start/toolkit.h"
#include "platform/qt/window/main_window.h"

namespace platform::qt {

void PointerSight::Saw(QPoint local, QPoint global) { seen_ = Seen{local, global}; }

void PointerSight::Left() { seen_.reset(); }

// A Wayland compositor tells the window when the pointer leaves and enters its surface, and
// nothing else could be asked, so there the latest event stays the answer; on X the server is
// asked again until the next event.
void PointerSight::LostSight() {
    if (!OnWayland()) seen_.reset();
}

// On X the event's place on the screen is mapped into the window as the server's answer is: the
// same pixel whatever the scale, and the right one after the window moved under a still
// pointer. A Wayland client knows no place on the screen, only that in its surface. After the
// pointer has left, Qt's own idea would keep the last place inside for good.
std::optional<QPoint> PointerSight::Where() const {
    const QWidget* window = MainWindowWidget();
    if (window == nullptr) return std::nullopt;
    if (OnWayland()) {
        if (!seen_) return std::nullopt;
        return seen_->local;
    }
    return window->mapFromGlobal(seen_ ? seen_->global : QCursor::pos());
}

}  // namespace platform::qt
