// The menu bar, its menus with their items and check marks, and the keyboard shortcuts.
#include "platform/qt/window/menus.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <map>

#include "platform/qt/access/accessibles.h"
#include "platform/qt/window/font_fit.h"
#include "platform/qt/window/main_window.h"
#include "platform/qt/window/message_pump.h"
#include "platform/window.h"

namespace platform {
namespace {

// The height the menu bar is given, so that exactly the six board rows show under it.
constexpr int MenuBarPixels = 20;

constexpr char CheckedProperty[] = "tumbletChecked";
// The item id a shortcut raises, so that greying the item out silences its shortcuts too.
constexpr char ShortcutItemProperty[] = "tumbletShortcutItem";

// The menu bar from its making to the platform's release.
struct MenuState {
    QMenuBar* menu_bar = nullptr;
    QMenu* current_menu = nullptr;
    int attached_menu_height = 0;
    std::map<int, QAction*> menu_items;
};
MenuState state;

QString Text(const std::string& text) { return QString::fromStdString(text); }

// Letters and digits are their own codes in Qt as well; the other keys are Qt's own.
Qt::Key QtKey(std::uint32_t code) {
    switch (code) {
        case KeyEscape:
            return Qt::Key_Escape;
        case KeyF1:
            return Qt::Key_F1;
        default:
            return static_cast<Qt::Key>(code);
    }
}

}  // namespace

int MenuBarHeight() { return MenuBarPixels; }

int CreateMenuBar() {
    QWidget* window = qt::MainWindowWidget();
    if (window == nullptr || state.menu_bar != nullptr) return 0;
    state.menu_bar = new QMenuBar(window);
    state.menu_bar->setGeometry(0, 0, qt::InnerAreaSize().width(), MenuBarPixels);
    state.menu_bar->setFixedHeight(MenuBarPixels);
    state.menu_bar->show();
    state.attached_menu_height = MenuBarPixels;
    return 1;
}

void AddMenuTitle(const std::string& text) {
    if (state.menu_bar == nullptr) return;
    state.current_menu = state.menu_bar->addMenu(Text(text));
    // The bar keeps its fixed height, so a desktop font too tall or wide for it is made
    // smaller rather than letting titles fold away behind the bar's extension button. The
    // menus themselves open in the desktop's font: they have room to grow.
    QMenuBar* bar = state.menu_bar;
    const QFont desktop = QApplication::font(bar);
    bar->setFont(qt::FittedFont(
        desktop, [bar](const QFont& font) { return qt::MenuTitlesShow(bar, font); }));
}

void AddMenuItem(int id, const std::string& text) {
    if (state.current_menu == nullptr) return;
    QAction* action = state.current_menu->addAction(Text(text));
    action->setProperty(CheckedProperty, false);
    action->setProperty(qt::MenuItemProperty, id);
    QObject::connect(action, &QAction::triggered, action, [action, id] {
        // Only SetMenuItemChecked moves a mark; undo Qt's own toggle of a checkable item.
        action->setChecked(action->property(CheckedProperty).toBool());
        qt::PushMessage({.code = EventCode::MenuEvent, .item_id = id});
    });
    state.menu_items[id] = action;
}

void AddMenuSeparator() {
    if (QMenu* menu = state.current_menu) menu->addSeparator();
}

void OpenSubmenu(const std::string& text) {
    if (state.current_menu != nullptr) state.current_menu = state.current_menu->addMenu(Text(text));
}

void CloseSubmenu() {
    if (state.current_menu == nullptr) return;
    if (auto* parent = qobject_cast<QMenu*>(state.current_menu->parentWidget())) {
        state.current_menu = parent;
    }
}

void SetMenuItemChecked(int id, bool on) {
    QAction* action = qt::MenuItemAction(id);
    if (action == nullptr) return;
    action->setProperty(CheckedProperty, on);
    // Styles draw an empty box beside every checkable item that is not checked, so only the
    // marked item is checkable: the menu then looks the same before and after any choice.
    action->setCheckable(on);
    action->setChecked(on);
}

void SetMenuItemEnabled(int id, bool on) {
    if (QAction* action = qt::MenuItemAction(id)) action->setEnabled(on);
    QWidget* window = qt::MainWindowWidget();
    if (window == nullptr) return;
    for (QShortcut* shortcut : window->findChildren<QShortcut*>()) {
        if (shortcut->property(ShortcutItemProperty).toInt() == id) shortcut->setEnabled(on);
    }
}

void AddShortcut(std::uint32_t combination, int id) {
    QWidget* window = qt::MainWindowWidget();
    if (window == nullptr) return;
    const auto key = QtKey(combination & 0xFFFF);
    Qt::KeyboardModifiers modifiers;
    if (combination & ShortcutShift) modifiers |= Qt::ShiftModifier;
    if (combination & ShortcutControl) modifiers |= Qt::ControlModifier;
    if (combination & ShortcutAlt) modifiers |= Qt::AltModifier;
    const QKeySequence keys(QKeyCombination(modifiers, key));
    auto* shortcut = new QShortcut(keys, window);
    shortcut->setContext(Qt::WindowShortcut);
    shortcut->setProperty(ShortcutItemProperty, id);
    // Readers say an item's shortcut from the item, the first one bound where it has two; the
    // binding itself stays the shortcut's.
    QAction* item = qt::MenuItemAction(id);
    if (item != nullptr && !item->property(qt::MenuItemShortcutProperty).isValid())
        item->setProperty(qt::MenuItemShortcutProperty, keys);
    QObject::connect(shortcut, &QShortcut::activated, shortcut,
                     [id] { qt::PushMessage({.code = EventCode::MenuEvent, .item_id = id}); });
}

namespace qt {

int AttachedMenuHeight() { return state.attached_menu_height; }

QMenuBar* MenuBarWidget() { return state.menu_bar; }

QAction* MenuItemAction(int id) {
    const auto found = state.menu_items.find(id);
    return found != state.menu_items.end() ? found->second : nullptr;
}

void ReleaseMenus() { state = MenuState{}; }

}  // namespace qt
}  // namespace platform
