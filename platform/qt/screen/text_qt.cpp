// Box and text drawing passes on the Qt back buffer.
#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <memory>

#include "platform/qt/screen/drawing_screen.h"
#include "platform/qt/window/font_fit.h"
#include "platform/screen.h"

namespace platform {
namespace {

// The drawing pass, while one is open: its painter on the back buffer, and what it keeps.
struct DrawingPass {
    std::unique_ptr<QPainter> pass;
    QColor text_colour;
    QPoint text_position;
};
DrawingPass state;

// The overlays' text lines stand 15 pixels apart, and the drawing screen is shown at its own
// size in pixels whatever the desktop's font resolution: a taller character cell would have
// each line's white band cut into the line above it.
constexpr int TextLinePixels = 15;

// The desktop's font, at a smaller size only where its character cell would be too tall.
QFont ScreenFont() {
    return qt::FittedFont(QApplication::font(), [](const QFont& font) {
        return QFontMetrics(font).height() <= TextLinePixels;
    });
}

QColor Unpacked(int colour) {
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

}  // namespace

void BeginScreenDrawing() {
    state = DrawingPass{};
    QImage& back_buffer = qt::BackBuffer();
    if (back_buffer.isNull()) return;
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(&back_buffer)) return;
    painter->setFont(ScreenFont());
    state.pass = std::move(painter);
    state.text_colour = Qt::black;
    state.text_position = QPoint(0, 0);
}

void FillBox(int x, int y, int width, int height, int colour) {
    auto& pass = state.pass;
    if (!pass) return;
    const QRect box(x, y, width, height);
    pass->fillRect(box, Unpacked(colour));
    // The painter fills a box given with a negative side from its corner the other way.
    qt::MarkChanged(box.normalized());
}

void SetTextColour(int red, int green, int blue) {
    state.text_colour = QColor(red & 0xFF, green & 0xFF, blue & 0xFF);
}

void SetTextPosition(int x, int y) { state.text_position = QPoint(x, y); }

// Each character cell, blanks included, is filled white before its glyph goes on top.
void DrawTextString(const std::string& text) {
    if (!state.pass || text.empty()) return;
    QPainter& painter = *state.pass;
    const QString string = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    const QFontMetrics metrics(painter.font());
    const int advance = metrics.horizontalAdvance(string);
    const QRect band(state.text_position, QSize(advance, metrics.height()));
    painter.fillRect(band, Qt::white);
    painter.setPen(state.text_colour);
    const QPoint baseline = state.text_position + QPoint(0, metrics.ascent());
    painter.drawText(baseline, string);
    // A glyph may stand out of its cell (an overhang, a smoothed edge): the inked area, with
    // a pixel round it, counts as drawn besides the band.
    qt::MarkChanged(
        band.united(metrics.boundingRect(string).translated(baseline).adjusted(-1, -1, 1, 1)));
    state.text_position += QPoint(advance, 0);
}

// Nothing of a pass outlives it: the next one starts from the same defaults.
void EndScreenDrawing() { state = DrawingPass{}; }

}  // namespace platform
