// How screen readers see the main window and the side panel: the window as a frame named by
// its title, the level buttons as radio buttons, and the move count as text to read.
#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <algorithm>

#include "platform/qt/access/accessibles.h"
#include "platform/qt/window/message_pump.h"

namespace platform::qt {
namespace {

class FrameAccessible : public QAccessibleWidget {
  public:
    explicit FrameAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}

    QString text(QAccessible::Text which) const override {
        if (which == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return widget()->windowTitle();
        }
        return QAccessibleWidget::text(which);
    }
};

// Qt reads a checkable button that is not auto-exclusive as a check box; the game keeps its
// level buttons exclusive itself, so they are radio buttons all the same.
class RadioButtonAccessible : public QAccessibleWidget {
  public:
    explicit RadioButtonAccessible(QAbstractButton* button)
        : QAccessibleWidget(button, QAccessible::RadioButton) {}

    QString text(QAccessible::Text which) const override {
        if (which == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return Button()->text();
        }
        return QAccessibleWidget::text(which);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = Button()->isChecked();
        return state;
    }
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    // Pressed by a reader, the button acts as when clicked.
    void doAction(const QString& name) override {
        if (name == pressAction()) {
            Button()->click();
        } else {
            QAccessibleWidget::doAction(name);
        }
    }

  private:
    QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }
};

class TextLabelAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit TextLabelAccessible(QLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text which) const override {
        if (which == QAccessible::Name && widget()->accessibleName().isEmpty()) return Shown();
        return QAccessibleWidget::text(which);
    }

    // The text: read only, with neither a selection nor a cursor.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override {
        const QString shown = Shown();
        if (end < 0 || end > shown.size()) end = static_cast<int>(shown.size());
        if (start < 0 || start > end) return {};
        return shown.mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(Shown().size()); }
    QRect characterRect(int offset) const override {
        const QString shown = Shown();
        if (offset < 0 || offset >= shown.size()) return {};
        const QFontMetrics metrics(widget()->font());
        const QRect area = widget()->contentsRect();
        const QPoint top_left(area.left() + metrics.horizontalAdvance(shown.left(offset)),
                              area.top());
        return QRect(widget()->mapToGlobal(top_left),
                     QSize(metrics.horizontalAdvance(shown.at(offset)), metrics.height()));
    }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override {
        *start = 0;
        *end = std::max(offset, characterCount());
        return {};
    }

  private:
    QString Shown() const { return static_cast<QLabel*>(widget())->text(); }
};

}  // namespace

void ReplaceAccessible(QObject* object, QAccessibleInterface* made) {
    if (QAccessibleInterface* old = QAccessible::queryAccessibleInterface(object)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
    }
    QAccessible::registerAccessibleInterface(made);
}

void UseFrameAccessible(QWidget* window) { ReplaceAccessible(window, new FrameAccessible(window)); }

void UseRadioButtonAccessible(QAbstractButton* button) {
    ReplaceAccessible(button, new RadioButtonAccessible(button));
}

void UseTextLabelAccessible(QLabel* label) {
    label->setProperty(ToldTextProperty, label->text());
    ReplaceAccessible(label, new TextLabelAccessible(label));
}

// A burst of moves changes the count at every move, and a reader that takes every change in
// turn falls behind the game: so the change is told once the burst has been played, from the
// text readers were told last to the one shown now.
bool AnnounceLabelText(QLabel* label) {
    const QString told = label->property(ToldTextProperty).toString();
    const QString shown = label->text();
    if (shown == told) return true;
    if (MessageWaiting()) return false;
    label->setProperty(ToldTextProperty, shown);
    if (!QAccessible::isActive()) return true;
    QAccessibleTextUpdateEvent event(label, 0, told, shown);
    QAccessible::updateAccessibility(&event);
    return true;
}

void AnswerReaders() {
    if (QAccessible::isActive()) QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

}  // namespace platform::qt
