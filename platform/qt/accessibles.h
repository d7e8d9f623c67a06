// The game's own accessibility interfaces for Qt's widgets: how screen readers see them.
#pragma once

#include <QString>

class QAbstractButton;
class QLabel;
class QWidget;

namespace platform::qt {

// Each replaces whatever interface the widget had for screen readers with the game's own.
// The main window reads as a frame named by its title.
void UseFrameAccessible(QWidget* window);
// A button that the game keeps exclusive in its group reads as a radio button.
void UseRadioButtonAccessible(QAbstractButton* button);
// A label offers its text to read, not only its name.
void UseTextLabelAccessible(QLabel* label);
// The drawing screen offers the areas named on it as children, and any overlay text.
void UseScreenAccessible(QWidget* screen);

// Tells readers that the label's text changed from before to what it shows now.
void AnnounceLabelText(QLabel* label, const QString& before);

}  // namespace platform::qt
