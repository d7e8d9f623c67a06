// The game's own accessibility interfaces for Qt's widgets: how screen readers see them.
#pragma once

#include <QString>

class QAbstractButton;
class QAccessibleInterface;
class QLabel;
class QObject;
class QWidget;

namespace platform::qt {

// Gives the object the interface made for it, in place of any Qt made and cached already (it
// does so for the events of a widget's creation while a reader listens).
void ReplaceAccessible(QObject* object, QAccessibleInterface* made);

// Each replaces whatever interface the widget had for screen readers with the game's own.
// The main window reads as a frame named by its title.
void UseFrameAccessible(QWidget* window);
// A button that the game keeps exclusive in its group reads as a radio button.
void UseRadioButtonAccessible(QAbstractButton* button);
// A label offers its text to read, not only its name.
void UseTextLabelAccessible(QLabel* label);
// The drawing screen offers the areas named on it as children, and any overlay text.
void UseScreenAccessible(QWidget* screen);

// Tells readers that the keyboard's cell on the screen is the focused one now: as the screen
// takes the focus and whenever the cursor moves while it has it.
void AnnounceScreenFocus();

// Tells readers that the label's text changed since they were last told, once no message
// waits; what changes while messages wait is told with the change after it. False while a
// change is held back so, true once readers are told of the text shown.
bool AnnounceLabelText(QLabel* label);
// The text readers were last told of a label, kept on the label.
inline constexpr char ToldTextProperty[] = "tumbletToldText";

// Answers the questions readers have asked meanwhile, without taking any of the window
// system's messages: for the time a turn is drawn, when the game takes no messages, so that
// no reader waits for the turn to end to hear of what it asked about.
void AnswerReaders();

// Marks the menu items the game made, for their accessibility interface.
inline constexpr char MenuItemProperty[] = "tumbletItemId";
// The keys bound to a menu item's id, a QKeySequence, on the items that have a shortcut.
inline constexpr char MenuItemShortcutProperty[] = "tumbletShortcut";
// From here on every action so marked reads as the game's menu item.
void InstallMenuItemAccessibility();

// What the drawing screen last told a screen reader, as the reader finds it.
QAccessibleInterface* ScreenNoticeForTest();

}  // namespace platform::qt
