// The drawing screen on the real Qt layer: cells, rotors and overlays in the back buffer, and
// what presenting shows in the window and when.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QPaintEvent>
#include <QRegion>
#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>
#include <vector>

#include "display/cell_drawing.h"
#include "display/overlays.h"
#include "platform/qt/screen/drawing_screen.h"
#include "platform/qt/window/main_window.h"
#include "platform/screen.h"
#include "qt_fixture.h"

namespace qt_test {
namespace {

using display::BoardWidth;
using display::CellSize;
using platform::qt::BackBuffer;
using platform::qt::PresentedImage;

// The first row of pixels below the six board rows, and the band's height down to the
// screen's bottom edge.
constexpr int BandTop = game::BoardSide * CellSize;
constexpr int BandRows = display::ScreenHeight - BandTop;

TEST_F(QtPlatform, SolvedCellsUseTheGreenImagesAndOthersTheRed) {
    const auto green_face = Asset("backg.bmp"), red_face = Asset("backr.bmp");
    const auto green_arrow = Asset("arrow_green.bmp"), red_arrow = Asset("arrow.bmp");
    struct Case {
        int angle;
        const platform::DecodedImage *face, *arrow;
    };
    for (const Case& c : {Case{180, &green_face, &green_arrow}, Case{0, &red_face, &red_arrow},
                          Case{90, &red_face, &red_arrow}, Case{270, &red_face, &red_arrow}}) {
        display::DrawCellAt(1, 1, c.angle, false);
        EXPECT_EQ(Pixel(CellSize + 1, CellSize + 1), At(*c.face, 1, 1)) << c.angle;
        // The arrow's tip, on the centre line near the top, turned to the cell's angle.
        const int tx = 16, ty = 6;
        const QPoint turned = c.angle == 0     ? QPoint(tx, ty)
                              : c.angle == 90  ? QPoint(31 - ty, tx)
                              : c.angle == 180 ? QPoint(31 - tx, 31 - ty)
                                               : QPoint(ty, 31 - tx);
        ASSERT_NE(At(*c.arrow, tx, ty) & 0xFFFFFF, 0u) << "the arrow image has a tip there";
        EXPECT_EQ(Pixel(CellSize + turned.x(), CellSize + turned.y()), At(*c.arrow, tx, ty))
            << c.angle;
    }
}

TEST_F(QtPlatform, ARotorAtNinetyPutsTheImageTopOnTheRightAndKeysOutBlack) {
    const auto face = Asset("backr.bmp"), arrow = Asset("arrow.bmp");
    display::DrawCellAt(2, 0, 90, false);
    const int left = 2 * CellSize;
    for (int sy = 0; sy < CellSize; ++sy) {
        for (int sx = 0; sx < CellSize; ++sx) {
            const int x = left + 31 - sy, y = sx;
            const std::uint32_t source = At(arrow, sx, sy);
            const std::uint32_t expected = (source & 0xFFFFFF) ? source : At(face, x - left, y);
            ASSERT_EQ(Pixel(x, y), expected) << sx << "," << sy;
        }
    }
}

TEST_F(QtPlatform, ACellBelowTheBoardDrawsOnlyItsTopTwentyRows) {
    const auto pressed = Asset("PressR.bmp");
    display::DrawCellAt(2, 6, 0, true);
    EXPECT_EQ(Pixel(2 * CellSize, BandTop), At(pressed, 0, 0));
    EXPECT_EQ(Pixel(3 * CellSize - 1, display::ScreenHeight - 1), At(pressed, 31, BandRows - 1));
    EXPECT_EQ(BackBuffer().height(), display::ScreenHeight);
}

TEST_F(QtPlatform, RedrawLeavesTheBandBelowTheBoardAlone) {
    for (int y = BandTop; y < display::ScreenHeight; ++y)
        for (int x = 0; x < BoardWidth; ++x) BackBuffer().setPixel(x, y, 0xFF2468AC);
    game::CellGrid board{};
    board[5][5] = 180;
    display::RedrawBoard(board);
    for (int y = BandTop; y < display::ScreenHeight; ++y)
        for (int x = 0; x < BoardWidth; ++x) ASSERT_EQ(Pixel(x, y), 0xFF2468ACu) << x << "," << y;
    EXPECT_EQ(Pixel(5 * CellSize + 1, 5 * CellSize + 1), At(Asset("backg.bmp"), 1, 1));
}

TEST_F(QtPlatform, OnlyAPresentShowsTheBackBufferAndTheWindowShowsItUnscaled) {
    platform::PresentScreen();
    display::DrawCellAt(0, 0, 180, true);
    EXPECT_NE(PresentedImage().pixel(1, 1), BackBuffer().pixel(1, 1));
    // A repaint the system asks for meanwhile still shows the presented picture.
    const QImage repainted = platform::qt::MainWindowWidget()->grab().toImage();
    EXPECT_EQ(repainted.pixel(Inner(1, 1)), PresentedImage().pixel(1, 1));
    platform::PresentScreen();
    EXPECT_EQ(PresentedImage(), BackBuffer());
    const QImage shown = platform::qt::MainWindowWidget()->grab().toImage();
    EXPECT_EQ(shown.pixel(Inner(1, 1)), BackBuffer().pixel(1, 1));
    EXPECT_EQ(shown.pixel(Inner(BoardWidth - 1, 150)), BackBuffer().pixel(BoardWidth - 1, 150));
}

TEST_F(QtPlatform, PresentsComeSixtyOneTimesASecondNeitherMoreNorFewer) {
    // The limit is on the pacing waits: each ends more than 1/61 s after the one before. A
    // wait that wakes late only makes its gap longer, so on a busy machine as well the
    // shortest gap of a run of presents stays under 1/60 s, as a turn's frames follow each
    // other; a pace of 60 a second would make every gap longer than that.
    platform::PresentScreen();
    auto previous = platform::qt::LastPresent();
    auto shortest = std::chrono::steady_clock::duration::max();
    for (int i = 0; i < 20; ++i) {
        platform::PresentScreen();
        const auto ended = platform::qt::LastPresent();
        EXPECT_GT(ended - previous, std::chrono::nanoseconds(1'000'000'000 / 61));
        shortest = std::min(shortest, ended - previous);
        previous = ended;
    }
    EXPECT_LT(shortest, std::chrono::nanoseconds(1'000'000'000 / 60));
}

// What each paint of the screen widget covered, in the order the paints came.
class PaintLog : public QObject {
  public:
    explicit PaintLog(QWidget* watched) : watched_(watched) { watched_->installEventFilter(this); }
    ~PaintLog() override { watched_->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            regions.push_back(static_cast<QPaintEvent*>(event)->region());
        return false;
    }
    // The paints so far, also those the toolkit had still queued; the log starts afresh.
    std::vector<QRegion> Take() {
        QCoreApplication::processEvents();
        return std::exchange(regions, {});
    }
    std::vector<QRegion> regions;

  private:
    QWidget* watched_;
};

// A present shows again only what was drawn since the one before, and of that only what
// differs from what the window shows; an unchanged back buffer is not shown again at all. Each
// present still keeps its slot, and the picture the window repaints from stays the whole back
// buffer.
TEST_F(QtPlatform, APresentRepaintsOnlyWhatWasDrawnSinceTheLastOne) {
    PaintLog paints(platform::qt::DrawingScreenWidget());
    const auto slot_after = [](auto before) {
        return platform::qt::LastPresent() - before > std::chrono::nanoseconds(1'000'000'000 / 61);
    };
    platform::PresentScreen();
    paints.Take();

    auto before = platform::qt::LastPresent();
    platform::PresentScreen();
    EXPECT_TRUE(slot_after(before)) << "an unchanged present waits for its slot all the same";
    EXPECT_EQ(paints.Take(), std::vector<QRegion>{}) << "and paints nothing";

    struct Case {
        const char* what;
        std::function<void()> draw;
        QRect area;  // where the paint must fall, exactly or (for a turned arrow) at most
        bool exact;
    };
    const Case cases[] = {
        {"a cell at rest", [] { display::DrawCellAt(2, 3, 90, false); }, {64, 96, 32, 32}, true},
        // The corners of a turned arrow stand up to 7 pixels out into the neighbours.
        {"a turning cell", [] { display::DrawCellAt(2, 3, 40, false); }, {57, 89, 46, 46}, false},
        {"a turning cell at the top right corner",
         [] { display::DrawCellAt(5, 0, 40, false); },
         {153, 0, 39, 39},
         false},
        {"a box",
         [] {
             platform::BeginScreenDrawing();
             platform::FillBox(10, 150, 30, 20, 0xFF);
             platform::EndScreenDrawing();
         },
         {10, 150, 30, 20},
         true},
        {"two cells apart",
         [] {
             display::DrawCellAt(0, 0, 0, false);
             display::DrawCellAt(1, 1, 180, true);
         },
         {0, 0, 64, 64},
         true},
        // The boxes drawn over the board, text and all; their frames' black may lie on black
        // that the window shows already, which needs no showing.
        {"the About box", [] { display::ShowAboutBox(); }, {47, 52, 130, 72}, false},
        {"How to play", [] { display::ShowHowToPlay(); }, {2, 2, 188, 188}, false},
        // Drawn over with what it showed: the whole board goes out only where a cell differs.
        {"a board redrawn round one pressed cell",
         [] {
             game::CellGrid board{};
             display::RedrawBoard(board);
             platform::PresentScreen();
             display::DrawCellAt(3, 4, 0, true);
             platform::PresentScreen();
             display::RedrawBoard(board);
         },
         {96, 128, 32, 32},
         false},
    };
    for (const Case& c : cases) {
        c.draw();
        paints.Take();  // those of the case's own presents
        before = platform::qt::LastPresent();
        platform::PresentScreen();
        EXPECT_TRUE(slot_after(before)) << c.what;
        const std::vector<QRegion> painted = paints.Take();
        ASSERT_EQ(painted.size(), 1u) << c.what << ": one paint per present";
        const QRect bounds = painted.front().boundingRect();
        if (c.exact) {
            EXPECT_EQ(bounds, c.area) << c.what;
        } else {
            EXPECT_TRUE(c.area.contains(bounds)) << c.what;
        }
        EXPECT_EQ(PresentedImage(), BackBuffer()) << c.what << ": shown whole";
    }
    // A cell drawn again as the board last showed it changes nothing to show.
    display::DrawCellAt(2, 3, 0, false);
    platform::PresentScreen();
    EXPECT_EQ(paints.Take(), std::vector<QRegion>{}) << "a cell drawn again as it was";
    // A text's band, with its glyphs, goes out in the present after it.
    platform::BeginScreenDrawing();
    platform::SetTextPosition(20, 60);
    platform::DrawTextString("Moves");
    platform::EndScreenDrawing();
    platform::PresentScreen();
    const std::vector<QRegion> painted = paints.Take();
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_TRUE(painted.front().boundingRect().contains(QRect(20, 60, 20, 10)));
    EXPECT_EQ(PresentedImage(), BackBuffer());
}

TEST_F(QtPlatform, TheAboutBoxHasAOnePixelFrameAndStaysAboveTheBand) {
    game::CellGrid board{};
    display::RedrawBoard(board);
    const QImage before = BackBuffer().copy();
    display::ShowAboutBox();
    EXPECT_EQ(Pixel(47, 52), 0xFF000000u);
    EXPECT_EQ(Pixel(176, 123), 0xFF000000u);
    EXPECT_EQ(Pixel(47, 90), 0xFF000000u);
    EXPECT_EQ(Pixel(48, 90), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(175, 122), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(177, 90), before.pixel(177, 90) | 0xFF000000u);
    EXPECT_EQ(Pixel(100, 124), before.pixel(100, 124) | 0xFF000000u);
    int dark = 0;  // the three lines put glyphs on the panel
    for (int y = 65; y < 115; ++y)
        for (int x = 64; x < 176; ++x) dark += QColor::fromRgb(Pixel(x, y)).value() < 100;
    EXPECT_GT(dark, 40);
    for (int y = BandTop; y < display::ScreenHeight; ++y)
        for (int x = 0; x < BoardWidth; ++x)
            ASSERT_EQ(BackBuffer().pixel(x, y), before.pixel(x, y));
}

// Every line of How to play fits its panel in the screen's font: a line too wide would lay
// its white band over the frame's right edge and the board beyond it. The box stays on the
// board, above the band below it.
TEST_F(QtPlatform, HowToPlayFitsItsLinesInsideItsFrameOnTheBoard) {
    game::CellGrid board{};
    board[5][5] = 180;
    display::RedrawBoard(board);
    const QImage before = BackBuffer().copy();
    display::ShowHowToPlay();
    const QImage after = BackBuffer();
    // The frame: the black pixels that changed, from the top left to the bottom right.
    QRect frame;
    for (int y = 0; y < 212; ++y) {
        for (int x = 0; x < 192; ++x) {
            if (after.pixel(x, y) != before.pixel(x, y) && Pixel(x, y) == 0xFF000000u)
                frame |= QRect(x, y, 1, 1);
        }
    }
    ASSERT_FALSE(frame.isEmpty());
    EXPECT_LT(frame.bottom(), 192);
    for (int y = 0; y < 212; ++y) {
        for (int x = 0; x < 192; ++x) {
            if (!frame.contains(x, y)) {
                ASSERT_EQ(after.pixel(x, y), before.pixel(x, y)) << x << "," << y;
            }
        }
    }
    for (int x = frame.left(); x <= frame.right(); ++x) {
        ASSERT_EQ(Pixel(x, frame.top()), 0xFF000000u) << x;
        ASSERT_EQ(Pixel(x, frame.bottom()), 0xFF000000u) << x;
    }
    for (int y = frame.top(); y <= frame.bottom(); ++y) {
        ASSERT_EQ(Pixel(frame.left(), y), 0xFF000000u) << y;
        ASSERT_EQ(Pixel(frame.right(), y), 0xFF000000u) << y;
    }
    // The panel inside is white but for the glyphs, and keeps a white margin on its right.
    const QRect panel = frame.adjusted(1, 1, -1, -1);
    int dark = 0, rightmost = 0;
    for (int y = panel.top(); y <= panel.bottom(); ++y) {
        for (int x = panel.left(); x <= panel.right(); ++x) {
            if (QColor::fromRgb(Pixel(x, y)).value() < 160)
                ++dark, rightmost = std::max(rightmost, x);
        }
    }
    EXPECT_GT(dark, 400) << "ten lines of glyphs and a title";
    EXPECT_LT(rightmost, panel.right() - 4);
}

TEST_F(QtPlatform, TheWinMessageIsBlackOnWhiteEvenAfterAColouredPass) {
    game::CellGrid board{};
    display::RedrawBoard(board);
    platform::BeginScreenDrawing();
    platform::SetTextColour(0, 0, 255);
    platform::SetTextPosition(0, 0);
    platform::DrawTextString("blue");
    platform::EndScreenDrawing();
    display::ShowWinMessage();
    // Smoothed glyphs blend black into the white band: only greys, and some near black.
    int white = 0, dark = 0, tinted = 0;
    for (int x = 45; x < 130; ++x) {
        for (int y = 86; y < 96; ++y) {
            const QColor p = QColor::fromRgb(Pixel(x, y));
            white += p == Qt::white;
            dark += p.value() < 100;
            tinted += p.red() != p.green() || p.green() != p.blue();
        }
    }
    EXPECT_GT(white, dark);
    EXPECT_GT(dark, 30);
    EXPECT_EQ(tinted, 0) << "a white band with black glyphs only";
    EXPECT_EQ(Pixel(45, 85), 0xFFFFFFFFu) << "the leading blank is part of the band";
}

// The frame is drawn over the picture while the board has the focus, never into the back buffer.
TEST_F(QtPlatform, TheCursorIsFramedOverThePictureOnlyWhileTheBoardHasTheFocus) {
    QWidget* screen = platform::qt::DrawingScreenWidget();
    game::CellGrid board{};
    board[3][2] = 180;  // green
    display::RedrawBoard(board);
    platform::PresentScreen();
    const QImage buffer = BackBuffer().copy();
    const auto shown = [&] {
        return screen->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    for (const QPoint cell : {QPoint(1, 1), QPoint(3, 2)}) {  // a red cell, a green one
        const int x = CellSize * cell.x(), y = CellSize * cell.y();
        platform::ShowScreenCursor(x, y, CellSize, CellSize);
        LevelButton(1)->setFocus();
        EXPECT_EQ(shown(), PresentedImage().copy(0, 0, BoardWidth, display::ScreenHeight))
            << "no frame without the focus";
        screen->setFocus(Qt::TabFocusReason);
        const QImage framed = shown();
        for (const int i : {0, 31}) {
            EXPECT_EQ(framed.pixel(x + i, y + 10), QColor(Qt::black).rgb());
            EXPECT_EQ(framed.pixel(x + 10, y + i), QColor(Qt::black).rgb());
        }
        EXPECT_EQ(framed.pixel(x + 1, y + 10), QColor(Qt::white).rgb());
        EXPECT_EQ(framed.pixel(x + 2, y + 10), QColor(Qt::white).rgb());
        EXPECT_EQ(framed.pixel(x + 3, y + 10), QColor(Qt::black).rgb());
        EXPECT_EQ(framed.pixel(x + 16, y + 16), PresentedImage().pixel(x + 16, y + 16));
        EXPECT_EQ(framed.pixel(x + 40, y + 10), PresentedImage().pixel(x + 40, y + 10));
    }
    EXPECT_EQ(BackBuffer(), buffer);
    platform::PresentScreen();
    EXPECT_EQ(PresentedImage(), buffer) << "what is presented is the back buffer alone";
}

}  // namespace
}  // namespace qt_test
