// The names and descriptions the game gives its controls, menu items and drawing screen for
// screen readers.
#include <QAction>
#include <QString>
#include <QWidget>

#include "platform/qt/screen/drawing_screen.h"
#include "platform/qt/window/menus.h"
#include "platform/qt/window/panel.h"
#include "platform/window.h"

namespace platform {

void SetAccessibleText(int id, const std::string& name, const std::string& description) {
    QWidget* widget = nullptr;
    if (id == DrawingScreenId) {
        widget = qt::DrawingScreenWidget();
    } else if (QWidget* control = qt::ControlWidget(id)) {
        widget = control;
    } else if (QAction* item = qt::MenuItemAction(id)) {
        // A menu item is read out by its text before the tab; the description is its tip.
        item->setStatusTip(QString::fromStdString(description));
        return;
    }
    if (widget == nullptr) return;
    widget->setAccessibleName(QString::fromStdString(name));
    widget->setAccessibleDescription(QString::fromStdString(description));
}

}  // namespace platform
