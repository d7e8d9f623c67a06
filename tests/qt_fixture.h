// The shared fixture of the Qt layer's tests: a platform started as the game starts it, its
// window shown and active, and the helpers that read what it shows and reports.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <ostream>
#include <vector>

#include "display/board_geometry.h"
#include "platform/bmp_decode.h"
#include "platform/window.h"
#include "shell/game_shell.h"
#include "shell/ids.h"

// Spells a font out in a failure message (its family, size and style), instead of its bytes.
void PrintTo(const QFont& font, std::ostream* out);

namespace platform {
// Spells an event out in a failure message, instead of its bytes.
void PrintTo(const Event& e, std::ostream* out);
void PrintTo(EventCode code, std::ostream* out);
}  // namespace platform

namespace qt_test {

// The ids of the game's menu items and panel controls, wherever the game keeps them.
namespace ids = ::shell;

using platform::EventCode;
using Codes = std::vector<EventCode>;
using Events = std::vector<platform::Event>;

// The main window's inner area as the game opens it: the board and the side panel beside it.
inline constexpr int InnerWidth = display::BoardWidth + shell::SidePanelWidth;
inline constexpr int InnerHeight = display::ScreenHeight;
// The menu bar's height, at which exactly the board's six rows show below it.
inline constexpr int MenuHeight = 20;
// An id the game gives no control, for one that a test adds to the panel.
inline constexpr int SpareControlId = 50;

// How long any wait for the window system may take before the test gives up: long, so that a
// busy machine only slows the tests down; a condition that holds ends the wait at once.
inline constexpr int DeadlineMs = 60'000;

// A back buffer pixel as 0xFFRRGGBB.
std::uint32_t Pixel(int x, int y);
// The image file as the game's own decoder reads it, for comparing drawn pixels.
platform::DecodedImage Asset(const char* name);
std::uint32_t At(const platform::DecodedImage& image, int x, int y);

// The main window's surface, where the window system's messages arrive.
QWindow* Surface();
// Window coordinates of a point given in inner-area coordinates below the menu bar.
QPoint Inner(int x, int y);

// Every message the window system has delivered so far, without blocking for more.
Codes PendingMessages();
// What the window system's messages and Qt's reactions to them come to, pointer moves aside.
Events PendingEvents();
platform::Event Of(EventCode code, int item_id = 0);

// Qt pairs two presses into a double click by the timestamps of their events, and the test
// clicks carry the simulated clock of QTest, not the wall clock. Moving that clock on by more
// than the interval means the next press pairs with no earlier one, however soon it comes.
void ForgetEarlierClicks();
// A click at a point of the inner area, which the next click does not pair with.
void ClickInner(int x, int y);
// Closes what a test may have left open over the main window: popup menus and modal boxes.
void CloseOpenWindows();

// The panel's radio button for a level from 1 to 8.
QAbstractButton* LevelButton(int level);

// Each test starts the platform afresh, as the game's start-up does, and releases it after,
// so that no test sees what another left behind. The window is then shown, active with the
// keyboard focus on itself, level 1 chosen and the first board marked, a black picture shown,
// no click to pair with, and no message waiting.
class QtPlatform : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // What the platform was like along the way to that start.
    QImage initial_buffer_;  // the back buffer as the screen opened
    bool hidden_until_wait_ = false;
    QImage shown_picture_;  // the picture the first wait showed
    QWidget* focus_at_start_ = nullptr;

  private:
    QFont desktop_font_;
};

}  // namespace qt_test
