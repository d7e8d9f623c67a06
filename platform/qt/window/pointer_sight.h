// Within the window room: what the main window's pointer events tell of where the pointer is,
// and when they cannot tell it, so that a pass asks the window system only then.
#pragma once

#include <QPoint>
#include <optional>

namespace platform::qt {

// Where the pointer is, from the pointer events the window has had wherever they tell it. While
// the pointer stays over the window in its sight, every move it makes comes as an event, so the
// latest event's place is where it is. Where the events cannot tell (none has come yet, the
// pointer left, the window was covered or minimised, so that the pointer may have moved unseen)
// an X server is asked; a Wayland client can ask no one, and there the pointer is known only
// from the events.
class PointerSight {
  public:
    // A pointer event on the window (a move, a press or release, an entry) put the pointer at
    // local, in window coordinates, and at global on the screen.
    void Saw(QPoint local, QPoint global);
    // The pointer left the window: its moves are not seen until it enters again.
    void Left();
    // The window comes back into sight: while it was out of it the pointer may have moved
    // unseen, and back to where it was seen last without a move of its own.
    void LostSight();
    // Forgets every event, as before the first.
    void Clear() { seen_.reset(); }

    // Where the pointer is now in window coordinates, none where that cannot be known.
    std::optional<QPoint> Where() const;

  private:
    struct Seen {
        QPoint local;
        QPoint global;
    };
    std::optional<Seen> seen_;
};

}  // namespace platform::qt
