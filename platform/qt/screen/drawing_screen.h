// What the drawing screen's room offers the rest of the Qt layer, and tests and tools that look.
#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>
#include <chrono>
#include <functional>

#include "platform/window.h"

class QKeyEvent;

namespace platform::qt {

// Shows the presented picture; repaints come from it, never from the unpresented back buffer.
class ScreenWidget : public QWidget {
  public:
    ScreenWidget(QWidget* parent, const QImage* picture);

    // Where the keyboard's cursor lies; framed over the picture while the screen has the focus.
    void SetCursorArea(const QRect& area);
    const QRect& CursorArea() const { return cursor_; }

  protected:
    void paintEvent(class QPaintEvent* event) override;
    void keyPressEvent(class QKeyEvent* event) override;
    void focusInEvent(class QFocusEvent* event) override;
    void focusOutEvent(class QFocusEvent* event) override;

  private:
    const QImage* picture_;
    QRect cursor_;
};

// The drawing screen's widget once the screen is open, else none.
ScreenWidget* DrawingScreenWidget();

// The back buffer everything is drawn into, null before the screen opens.
QImage& BackBuffer();
// Notes an area of the back buffer that drawing has changed, for the next present to show:
// what is drawn into the buffer past the screen's own copies must say where.
void MarkChanged(const QRect& area);
// The picture last presented, which the window shows and repaints from.
const QImage& PresentedImage();
// When the latest present's pacing wait ended, which the next one counts from.
std::chrono::steady_clock::time_point LastPresent();
// Called at the end of every present that the window shows, with the moment its pacing wait
// ended, for tools that time the presents; an empty function stops the calls.
void ObservePresents(std::function<void(std::chrono::steady_clock::time_point)> observer);

// What presents put straight into the window, past the toolkit, the toolkit's own picture of
// the window takes in too: called before the loop waits, so that the toolkit has painted it
// before it can serve an exposure from its stale copy.
void CatchUpToolkitPicture();

// The back buffer becomes the presented picture at once, with neither a pacing wait nor a
// repaint: for a window about to show, whose first paint then shows what start-up drew.
void PresentWithoutPacing();

// The screen's own key for a key press while the screen has the keyboard focus; None for any
// other key, and for every key while the focus is elsewhere.
ScreenKey FocusedScreenKey(const QKeyEvent& event);

// Ends a drawing pass left open and forgets the sprites, rotors, pictures and pacing clock, as
// before the screen opened; the widget itself goes with the main window.
void ReleaseDrawingScreen();

}  // namespace platform::qt
