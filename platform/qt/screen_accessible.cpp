// How screen readers see the drawing screen: each area the game named on it as a cell a
// reader finds where it lies, and the text of whatever is drawn over them.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <memory>
#include <vector>

#include "platform/qt/accessibles.h"
#include "platform/qt/qt_platform.h"
#include "platform/screen.h"

namespace platform {
namespace qt {
namespace {

// One named area: a leaf with no object of its own, placed on the screen widget.
class AreaAccessible : public QAccessibleInterface {
  public:
    AreaAccessible(QWidget* screen, const QRect& area, const QString& name)
        : screen_(screen), area_(area), name_(name) {}

    const QRect& Area() const { return area_; }
    // True when the name changed.
    bool Rename(const QString& name) {
        if (name == name_) return false;
        name_ = name;
        return true;
    }

    bool isValid() const override { return !screen_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return screen_ ? screen_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return screen_ ? QAccessible::queryAccessibleInterface(screen_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text which) const override {
        return which == QAccessible::Name ? name_ : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!screen_) return {};
        return QRect(screen_->mapToGlobal(area_.topLeft()), area_.size());
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = !screen_ || !screen_->isVisible();
        return state;
    }

  private:
    QPointer<QWidget> screen_;
    QRect area_;
    QString name_;
};

// The areas live in Qt's cache of interfaces, which owns them; they go with the screen.
using AreaIds = std::vector<QAccessible::Id>;

class ScreenAccessible : public QAccessibleWidget {
  public:
    ScreenAccessible(QWidget* screen, std::shared_ptr<AreaIds> ids)
        : QAccessibleWidget(screen, QAccessible::Client), ids_(std::move(ids)) {}

    void NameArea(const QRect& area, const QString& name) {
        // Areas are mostly named again in the order they were first named, so the search
        // starts just after the area found last.
        const std::size_t count = ids_->size();
        for (std::size_t n = 0; n < count; ++n) {
            const std::size_t i = (next_ + n) % count;
            auto* known =
                static_cast<AreaAccessible*>(QAccessible::accessibleInterface((*ids_)[i]));
            if (known == nullptr || known->Area() != area) continue;
            next_ = i + 1;
            if (known->Rename(name)) Notify(known, QAccessible::NameChanged);
            return;
        }
        auto* made = new AreaAccessible(widget(), area, name);
        ids_->push_back(QAccessible::registerAccessibleInterface(made));
        Notify(made, QAccessible::ObjectCreated);
    }

    void SetOverlay(const QString& text) {
        if (text == overlay_) return;
        overlay_ = text;
        Notify(this, QAccessible::DescriptionChanged);
    }

    // While something is drawn over the areas, its text is what the screen describes.
    QString text(QAccessible::Text which) const override {
        if (which == QAccessible::Description && !overlay_.isEmpty()) return overlay_;
        return QAccessibleWidget::text(which);
    }
    int childCount() const override { return static_cast<int>(ids_->size()); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        return QAccessible::accessibleInterface((*ids_)[static_cast<std::size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (std::size_t i = 0; i < ids_->size(); ++i) {
            if (QAccessible::accessibleInterface((*ids_)[i]) == child) return static_cast<int>(i);
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface* area = child(i);
            if (area != nullptr && area->rect().contains(x, y)) return area;
        }
        return nullptr;
    }

  private:
    // Nothing is sent while no reader listens, so play costs nothing more then.
    static void Notify(QAccessibleInterface* about, QAccessible::Event what) {
        if (!QAccessible::isActive()) return;
        QAccessibleEvent event(about, what);
        QAccessible::updateAccessibility(&event);
    }

    std::shared_ptr<AreaIds> ids_;
    std::size_t next_ = 0;
    QString overlay_;
};

ScreenAccessible* Screen() {
    QWidget* screen = State().screen;
    if (screen == nullptr) return nullptr;
    return dynamic_cast<ScreenAccessible*>(QAccessible::queryAccessibleInterface(screen));
}

}  // namespace

void UseScreenAccessible(QWidget* screen) {
    auto ids = std::make_shared<AreaIds>();
    ReplaceAccessible(screen, new ScreenAccessible(screen, ids));
    // The cache drops the screen's own interface when the screen goes; its areas go with it.
    QObject::connect(screen, &QObject::destroyed, [ids] {
        for (QAccessible::Id id : *ids) QAccessible::deleteAccessibleInterface(id);
        ids->clear();
    });
}

}  // namespace qt

void NameScreenArea(int x, int y, int width, int height, const std::string& name) {
    if (qt::ScreenAccessible* screen = qt::Screen()) {
        screen->NameArea(QRect(x, y, width, height), QString::fromStdString(name));
    }
}

void SetScreenOverlayText(const std::string& text) {
    if (qt::ScreenAccessible* screen = qt::Screen())
        screen->SetOverlay(QString::fromStdString(text));
}

}  // namespace platform
