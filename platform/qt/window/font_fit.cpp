// Fonts fitted to the fixed boxes of the menu bar and the side panel.
//
// The window's furniture has sizes fixed in pixels, while the desktop's font may be larger
// than the one they were laid out for (a larger point size, or a higher font resolution at
// the same whole scale factor). Text that does not fit would be clipped or, on the menu bar,
// folded away behind an extension button. The desktop's own face is kept and only its size
// comes down, as far as the boxes need and never further; where the desktop's font fits as
// it is, it is used as it is.
#include "platform/qt/window/font_fit.h"

#include <QFontInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>

namespace platform::qt {
namespace {

// The smallest size tried: below it no text is legible anyway.
constexpr int MinimumPixels = 6;

// Whether text drawn as the style draws it, in box with the alignment, puts every pixel of
// its ink inside the box and inside clip, the control's own rectangle: the text is drawn
// clipped to both, so only what lies inside both shows.
bool InkInside(const QFont& font, const QString& text, QRect box, int alignment, QRect clip) {
    if (text.isEmpty()) return true;
    // Room on every side for ink that would fall outside the control.
    const int margin = 2 * QFontMetrics(font).height() + box.height();
    const QRect canvas = clip.united(box).adjusted(-margin, -margin, margin, margin);
    QImage image(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.translate(-canvas.topLeft());
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(box, alignment | Qt::TextDontClip, text);
    }
    const QRect inside = clip.intersected(box).translated(-canvas.topLeft());
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(row[x]) != 0 && !inside.contains(x, y)) return false;
        }
    }
    return true;
}

bool RadioCaptionShows(const QRadioButton& button, const QFont& font) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.fontMetrics = QFontMetrics(font);
    option.text = button.text();
    const QRect box =
        button.style()->subElementRect(QStyle::SE_RadioButtonContents, &option, &button);
    return InkInside(font, button.text(), box, Qt::AlignLeft | Qt::AlignVCenter, button.rect());
}

bool FrameTitleShows(const QGroupBox& frame, const QFont& font) {
    QStyleOptionGroupBox option;
    option.initFrom(&frame);
    option.fontMetrics = QFontMetrics(font);
    option.text = frame.title();
    option.textAlignment = frame.alignment();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect title = frame.style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                      QStyle::SC_GroupBoxLabel, &frame);
    return InkInside(font, frame.title(), title, Qt::AlignCenter, frame.rect());
}

bool LabelTextShows(const QLabel& label, const QFont& font) {
    return InkInside(font, label.text(), label.contentsRect(), static_cast<int>(label.alignment()),
                     label.rect());
}

}  // namespace

QFont FittedFont(const QFont& font, const std::function<bool(const QFont&)>& fits) {
    if (fits(font)) return font;
    QFont smaller = font;
    for (int pixels = QFontInfo(font).pixelSize() - 1; pixels > MinimumPixels; --pixels) {
        smaller.setPixelSize(pixels);
        if (fits(smaller)) return smaller;
    }
    smaller.setPixelSize(MinimumPixels);
    return smaller;
}

bool TextShowsWhole(QWidget* control, const QFont& font) {
    control->ensurePolished();
    if (const auto* button = qobject_cast<QRadioButton*>(control)) {
        return RadioCaptionShows(*button, font);
    }
    if (const auto* frame = qobject_cast<QGroupBox*>(control)) return FrameTitleShows(*frame, font);
    if (const auto* label = qobject_cast<QLabel*>(control)) return LabelTextShows(*label, font);
    return true;
}

bool MenuTitlesShow(QMenuBar* bar, const QFont& font) {
    bar->setFont(font);
    const QRect inside = bar->rect();
    for (QAction* title : bar->actions()) {
        if (!inside.contains(bar->actionGeometry(title))) return false;
    }
    return true;
}

}  // namespace platform::qt
