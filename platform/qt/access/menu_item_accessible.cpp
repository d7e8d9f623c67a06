// How screen readers see the game's menu items: the name without the shortcut hint after
// the tab, the hint as the accelerator, the keys bound to the item as its action's key
// binding, and the description the game gave.
#include <QAccessible>
#include <QAccessibleObject>
#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include "platform/qt/access/accessibles.h"

namespace platform::qt {
namespace {

// One key combination as GTK writes an accelerator, "<Control>n", which is how readers on
// this desktop parse and speak it ("Ctrl+N").
QString GtkAccelerator(QKeyCombination keys) {
    QString text;
    const Qt::KeyboardModifiers modifiers = keys.keyboardModifiers();
    if (modifiers & Qt::ShiftModifier) text += QStringLiteral("<Shift>");
    if (modifiers & Qt::ControlModifier) text += QStringLiteral("<Control>");
    if (modifiers & Qt::AltModifier) text += QStringLiteral("<Alt>");
    // GTK names a letter key by its lower-case letter, other keys as Qt does ("F1").
    const QString key = QKeySequence(keys.key()).toString(QKeySequence::PortableText);
    const bool letter = keys.key() >= Qt::Key_A && keys.key() <= Qt::Key_Z;
    return text + (letter ? key.toLower() : key);
}

class MenuItemAccessible : public QAccessibleObject, public QAccessibleActionInterface {
  public:
    explicit MenuItemAccessible(QAction* action) : QAccessibleObject(action) {}

    QAccessibleInterface* parent() const override {
        QMenu* menu = Menu();
        return menu ? QAccessible::queryAccessibleInterface(menu) : nullptr;
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override {
        return Action()->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }

    QString text(QAccessible::Text which) const override {
        const QString text = Action()->text();
        const qsizetype tab = text.indexOf(QLatin1Char('\t'));
        switch (which) {
            case QAccessible::Name:
                return tab < 0 ? text : text.left(tab);
            case QAccessible::Accelerator:
                return tab < 0 ? QString() : text.mid(tab + 1);
            case QAccessible::Description:
                return Action()->statusTip();
            default:
                return QString();
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QAccessible::State state() const override {
        QAccessible::State state;
        state.disabled = !Action()->isEnabled();
        state.checkable = Action()->isCheckable();
        state.checked = Action()->isChecked();
        state.focusable = true;
        QMenu* menu = Menu();
        state.focused = menu && menu->activeAction() == Action();
        state.invisible = !menu || !menu->isVisible();
        return state;
    }

    QRect rect() const override {
        QMenu* menu = Menu();
        if (!menu) return {};
        const QRect local = menu->actionGeometry(Action());
        return QRect(menu->mapToGlobal(local.topLeft()), local.size());
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return QAccessibleObject::interface_cast(type);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction()) Action()->trigger();
    }
    // The press's key binding in the three parts that readers take it in: the mnemonic, the
    // keys that reach the item through the menus, and the shortcut. The game's items have
    // neither of the first two.
    QStringList keyBindingsForAction(const QString& name) const override {
        const QKeySequence keys =
            Action()->property(MenuItemShortcutProperty).value<QKeySequence>();
        if (name != pressAction() || keys.isEmpty()) return {};
        return {QString(), QString(), GtkAccelerator(keys[0])};
    }

  private:
    QAction* Action() const { return static_cast<QAction*>(object()); }
    QMenu* Menu() const {
        for (QObject* holder : Action()->associatedObjects()) {
            if (auto* menu = qobject_cast<QMenu*>(holder)) return menu;
        }
        return nullptr;
    }
};

QAccessibleInterface* MakeMenuItemAccessible(const QString& class_name, QObject* object) {
    if (class_name != QLatin1String("QAction") || !object->property(MenuItemProperty).isValid()) {
        return nullptr;
    }
    return new MenuItemAccessible(static_cast<QAction*>(object));
}

}  // namespace

void InstallMenuItemAccessibility() { QAccessible::installFactory(MakeMenuItemAccessible); }

}  // namespace platform::qt
