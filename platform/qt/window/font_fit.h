// Fonts fitted to the fixed boxes of the menu bar, the side panel and the drawing screen's text.
#pragma once

#include <QFont>
#include <functional>

class QMenuBar;
class QWidget;

namespace platform::qt {

// The font as it is when fits holds for it, else at the largest smaller pixel size for which
// it holds.
QFont FittedFont(const QFont& font, const std::function<bool(const QFont&)>& fits);
// Whether the text of a panel control would show whole, unclipped, in that font.
bool TextShowsWhole(QWidget* control, const QFont& font);
// Whether every title of the menu bar shows on it in that font, none folded away; leaves the
// font set on the bar.
bool MenuTitlesShow(QMenuBar* bar, const QFont& font);

}  // namespace platform::qt
