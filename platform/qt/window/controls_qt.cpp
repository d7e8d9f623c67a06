// Menus, keyboard shortcuts and side-panel controls on Qt Widgets.
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QShortcut>
#include <algorithm>

#include "platform/qt/access/accessibles.h"
#include "platform/qt/qt_platform.h"
#include "platform/window.h"

namespace platform {
namespace {

using qt::State;

constexpr char CheckedProperty[] = "tumbletChecked";

// Classic group frames, the title set into the top edge, and radio markers that fit the
// ten-pixel-high buttons; set on each such control alone, so the menu bar keeps its style.
// Colours come from the palette.
constexpr char PanelStyle[] = R"(
QGroupBox { border: 1px solid palette(mid); margin-top: 6px; }
QGroupBox::title { subcontrol-origin: border; subcontrol-position: top left; left: 6px;
                   top: -7px; padding: 0px; background-color: palette(window); }
QRadioButton { spacing: 4px; }
QRadioButton::indicator { width: 10px; height: 10px; }
)";

QString Text(const std::string& text) { return QString::fromStdString(text); }

// The panel shares one font, the desktop's own unless some control's text would not show
// whole in its fixed box: then the largest size at which every control's text does.
void FitPanelFont(QWidget* placed) {
    auto& state = State();
    const QFont current = state.panel_font.value_or(placed->font());
    const QFont fitted = qt::FittedFont(
        current, [placed](const QFont& font) { return qt::TextShowsWhole(placed, font); });
    if (fitted == placed->font()) return;
    state.panel_font = fitted;
    for (const auto& [id, control] : state.controls) control->setFont(fitted);
}

// Places a control in inner-area coordinates, below whatever menu bar is attached.
void Place(QWidget* control, int id, int x, int y, int width, int height) {
    auto& state = State();
    control->setGeometry(x, y + state.attached_menu_height, width, height);
    control->show();
    state.controls[id] = control;
    state.last_placed_control = control;
    FitPanelFont(control);
}

// Frames and labels are scenery: clicks fall through to the window and focus passes them by.
void MakeScenery(QWidget* control) {
    control->setAttribute(Qt::WA_TransparentForMouseEvents);
    control->setFocusPolicy(Qt::NoFocus);
}

// The group a radio button about to be made joins: that of the control placed just before it
// when that is a radio button too, else a new one.
std::vector<QRadioButton*>& GroupForNextRadioButton() {
    auto& state = State();
    auto& groups = state.radio_groups;
    const bool follows_radio_button = !groups.empty() && !groups.back().empty() &&
                                      groups.back().back() == state.last_placed_control;
    if (!follows_radio_button) groups.emplace_back();
    return groups.back();
}

// Selects the button and clears the rest of its group. The game keeps the groups itself:
// Qt's exclusive groups would make only the selected button a tab stop.
void SelectInGroup(QRadioButton* chosen) {
    for (const auto& group : State().radio_groups) {
        if (std::find(group.begin(), group.end(), chosen) == group.end()) continue;
        for (QRadioButton* button : group) button->setChecked(button == chosen);
    }
}

}  // namespace

int CreateMenuBar() {
    auto& state = State();
    if (state.window == nullptr || state.menu_bar != nullptr) return 0;
    state.menu_bar = new QMenuBar(state.window);
    state.menu_bar->setGeometry(0, 0, state.inner_width, qt::MenuBarPixels);
    state.menu_bar->setFixedHeight(qt::MenuBarPixels);
    state.menu_bar->show();
    state.attached_menu_height = qt::MenuBarPixels;
    return 1;
}

void AddMenuTitle(const std::string& text) {
    auto& state = State();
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
    auto& state = State();
    if (state.current_menu == nullptr) return;
    QAction* action = state.current_menu->addAction(Text(text));
    action->setProperty(CheckedProperty, false);
    action->setProperty(qt::MenuItemProperty, id);
    QObject::connect(action, &QAction::triggered, action, [action, id] {
        // Only SetMenuItemChecked moves a mark; undo Qt's own toggle of a checkable item.
        action->setChecked(action->property(CheckedProperty).toBool());
        State().pump.Push({.code = EventCode::MenuEvent, .item_id = id});
    });
    state.menu_items[id] = action;
}

void AddMenuSeparator() {
    if (QMenu* menu = State().current_menu) menu->addSeparator();
}

void OpenSubmenu(const std::string& text) {
    auto& state = State();
    if (state.current_menu != nullptr) state.current_menu = state.current_menu->addMenu(Text(text));
}

void CloseSubmenu() {
    auto& state = State();
    if (state.current_menu == nullptr) return;
    if (auto* parent = qobject_cast<QMenu*>(state.current_menu->parentWidget())) {
        state.current_menu = parent;
    }
}

void SetMenuItemChecked(int id, bool on) {
    const auto found = State().menu_items.find(id);
    if (found == State().menu_items.end()) return;
    QAction* action = found->second;
    action->setProperty(CheckedProperty, on);
    // Styles draw an empty box beside every checkable item that is not checked, so only the
    // marked item is checkable: the menu then looks the same before and after any choice.
    action->setCheckable(on);
    action->setChecked(on);
}

void AddShortcut(std::uint32_t combination, int id) {
    auto& state = State();
    if (state.window == nullptr) return;
    const auto key = static_cast<Qt::Key>(combination & 0xFFFF);
    Qt::KeyboardModifiers modifiers;
    if (combination & ShortcutShift) modifiers |= Qt::ShiftModifier;
    if (combination & ShortcutControl) modifiers |= Qt::ControlModifier;
    if (combination & ShortcutAlt) modifiers |= Qt::AltModifier;
    auto* shortcut = new QShortcut(QKeySequence(QKeyCombination(modifiers, key)), state.window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, shortcut,
                     [id] { State().pump.Push({.code = EventCode::MenuEvent, .item_id = id}); });
}

void AddGroupFrame(int id, int x, int y, int width, int height, const std::string& text) {
    if (State().window == nullptr) return;
    auto* frame = new QGroupBox(Text(text), State().window);
    frame->setStyleSheet(PanelStyle);
    MakeScenery(frame);
    Place(frame, id, x, y, width, height);
}

void AddTextLabel(int id, int x, int y, int width, int height, const std::string& text) {
    if (State().window == nullptr) return;
    auto* label = new QLabel(Text(text), State().window);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    MakeScenery(label);
    qt::UseTextLabelAccessible(label);
    Place(label, id, x, y, width, height);
}

void AddRadioButton(int id, int x, int y, int width, int height, const std::string& text) {
    auto& state = State();
    if (state.window == nullptr) return;
    std::vector<QRadioButton*>& group = GroupForNextRadioButton();
    auto* button = new QRadioButton(Text(text), state.window);
    button->setStyleSheet(PanelStyle);
    button->setAutoExclusive(false);
    button->setFocusPolicy(Qt::StrongFocus);
    group.push_back(button);
    qt::UseRadioButtonAccessible(button);
    // Every activation counts, also of the button that is already selected.
    QObject::connect(button, &QAbstractButton::clicked, button, [button, id] {
        SelectInGroup(button);
        State().pump.Push({.code = EventCode::GadgetEvent, .item_id = id});
    });
    Place(button, id, x, y, width, height);
}

void SetRadioChecked(int id, bool on) {
    const auto found = State().controls.find(id);
    if (found == State().controls.end()) return;
    auto* button = qobject_cast<QRadioButton*>(found->second);
    if (button == nullptr) return;
    if (on) {
        SelectInGroup(button);
    } else {
        button->setChecked(false);
    }
}

void SetControlText(int id, const std::string& text) {
    const auto found = State().controls.find(id);
    if (found == State().controls.end()) return;
    QWidget* control = found->second;
    if (auto* label = qobject_cast<QLabel*>(control)) {
        const QString before = label->text();
        label->setText(Text(text));
        qt::AnnounceLabelText(label, before);
    } else if (auto* frame = qobject_cast<QGroupBox*>(control)) {
        frame->setTitle(Text(text));
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(Text(text));
    }
    control->repaint();
}

void SetAccessibleText(int id, const std::string& name, const std::string& description) {
    auto& state = State();
    QWidget* widget = nullptr;
    if (id == DrawingScreenId) {
        widget = state.screen;
    } else if (const auto control = state.controls.find(id); control != state.controls.end()) {
        widget = control->second;
    } else if (const auto item = state.menu_items.find(id); item != state.menu_items.end()) {
        // A menu item is read out by its text before the tab; the description is its tip.
        item->second->setStatusTip(Text(description));
        return;
    }
    if (widget == nullptr) return;
    widget->setAccessibleName(Text(name));
    widget->setAccessibleDescription(Text(description));
}

}  // namespace platform
