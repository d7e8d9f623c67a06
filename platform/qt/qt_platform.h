// What the Qt implementations of the window and screen operations share.
#pragma once

#include <QFont>
#include <QImage>
#include <QMargins>
#include <QObject>
#include <QWidget>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/sprite_table.h"
#include "platform/window.h"

class QAction;
class QApplication;
class QMenu;
class QMenuBar;
class QPainter;

namespace platform::qt {

// The height the menu bar is given, so that exactly the six board rows show under it.
inline constexpr int MenuBarPixels = 20;

// A close request is a message for the game to act on, never a close by itself.
class MainWindow : public QWidget {
  public:
    MainWindow();

  protected:
    void closeEvent(class QCloseEvent* event) override;
};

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

// The screen's own key for a key press while it has the focus, None for any other key.
ScreenKey ScreenKeyFor(const class QKeyEvent& event);

// Turns the window system's messages for the main window into game messages, in order.
class MessagePump : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void Push(EventCode code) { queue_.push_back({.code = code}); }
    void Push(const Event& message) { queue_.push_back(message); }
    bool Empty() const { return queue_.empty(); }
    Event Take();
    // Where the pointer is now in window coordinates, none where that is unknown.
    std::optional<QPoint> Pointer() const;
    // The pointer as a pass has just sampled it.
    void Sampled(std::optional<QPoint> at) { known_pointer_ = at; }
    // Nothing queued and nothing known of the pointer, as before the first message.
    void Clear();

  private:
    void PushMouse(const class QMouseEvent& event);
    void AnnouncePointer(QPoint at);
    void AnnounceCursorIfOver();
    std::deque<Event> queue_;
    // Where the game last learnt the pointer to be: from a message or from a sample.
    std::optional<QPoint> known_pointer_;
    // Where the latest pointer event on the window put the pointer; none after it left.
    std::optional<QPoint> seen_pointer_;
};

struct PlatformState {
    std::unique_ptr<QApplication> app;
    MainWindow* window = nullptr;
    bool show_pending = false;    // asked to be visible, shown once start-up has finished it
    bool centre_pending = false;  // to be centred with its frame just before it is shown
    ScreenWidget* screen = nullptr;
    QMenuBar* menu_bar = nullptr;
    QMenu* current_menu = nullptr;
    int attached_menu_height = 0;
    std::map<int, QAction*> menu_items;
    std::map<int, QWidget*> controls;
    // Radio button groups, each in creation order: a run of radio buttons placed one after
    // another is one group, and any other control placed in between starts the next.
    std::vector<std::vector<class QRadioButton*>> radio_groups;
    QWidget* last_placed_control = nullptr;
    // The one font of the side panel's controls, once one of them needed a smaller one.
    std::optional<QFont> panel_font;
    int inner_width = 0;
    int inner_height = 0;
    QImage back_buffer;
    QImage presented;
    SpriteTable sprites;
    MessagePump pump;
    // The pass's one sample of the pointer in inner-area coordinates, none outside the area:
    // CursorX takes it, CursorY reads the same one.
    bool cursor_sampled = false;
    std::optional<QPoint> cursor_sample;
    std::chrono::steady_clock::time_point last_present{};
    // Drawing pass.
    std::unique_ptr<QPainter> pass;
    QColor text_colour;
    QPoint text_position;
};

PlatformState& State();

// Marks the menu items the game made, for their accessibility interface.
inline constexpr char MenuItemProperty[] = "tumbletItemId";
void InstallMenuItemAccessibility();

// The font as it is when fits holds for it, else at the largest smaller pixel size for which
// it holds.
QFont FittedFont(const QFont& font, const std::function<bool(const QFont&)>& fits);
// Whether the text of a panel control would show whole, unclipped, in that font.
bool TextShowsWhole(QWidget* control, const QFont& font);
// Whether every title of the menu bar shows on it in that font, none folded away; leaves the
// font set on the bar.
bool MenuTitlesShow(QMenuBar* bar, const QFont& font);

// The back buffer as raw pixels for the sprite and rotor copies.
PixelView BackBufferView();

// Centres the main window with the frame the window manager said it would have, if it waits to be.
void PlaceCentred();
// Shows the main window if it waits to be shown, with the picture start-up drew in place.
void ShowFinishedWindow();
// Gives the main window its icon.
void SetWindowIcon();

// True where Qt runs as a Wayland client.
bool OnWayland();

// Ends the process with exit code 0 at once, output flushed, without destructors: for where
// the toolkit's own teardown cannot be trusted to finish.
[[noreturn]] void EndWithoutTeardown();
// Ends the process with exit code 0 when the display is gone, with a line on standard error.
void EndIfDisplayLost();
// From here on, a display that goes away ends the process with exit code 0, not a crash.
void WatchForDisplayLoss();

// SIGTERM, SIGINT and SIGHUP end the process with exit code 0 at once, from before the toolkit
// starts until the event loop takes over.
void CatchQuitSignals();
// Once the toolkit runs, a request to quit also arrives in the event wait as a CloseEvent.
void DeliverQuitSignals();
// From the first wait on, a quit signal only notes a request, which the loop acts on.
void QuitSignalsToLoop();
bool QuitRequested();

}  // namespace platform::qt
