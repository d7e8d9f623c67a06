// What the side panel's part of the window offers the rest of the Qt layer.
#pragma once

#include <map>

class QWidget;

namespace platform::qt {

// The side panel's control with that id, none for an unknown id.
QWidget* ControlWidget(int id);
// Every control of the panel by its id.
const std::map<int, QWidget*>& PanelControls();

// Forgets the controls, their groups and the panel's fitted font, as before the first control;
// the controls go with the main window.
void ReleasePanel();

}  // namespace platform::qt
