// What the menu bar's part of the window offers the rest of the Qt layer.
#pragma once

class QAction;
class QMenuBar;

namespace platform::qt {

// The height of the menu bar attached to the main window, 0 while it has none: the inner area
// below it starts that far down the window.
int AttachedMenuHeight();
// The menu bar, none before CreateMenuBar made one.
QMenuBar* MenuBarWidget();
// The item the game made with that id, anywhere in the bar; none for an unknown id.
QAction* MenuItemAction(int id);

// Forgets the bar, its menus and items, as before CreateMenuBar; they go with the main window.
void ReleaseMenus();

}  // namespace platform::qt
