// How screen readers see the drawing screen: a table, named with how the game stands, whose
// cells are the areas the game named on it, each where it lies; the keyboard's cell as the
// focused one; a press action on every cell; the text of whatever is drawn over them; and the
// notices that tell what the game did.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "platform/qt/access/accessibles.h"
#include "platform/qt/screen/drawing_screen.h"
#include "platform/qt/window/message_pump.h"
#include "platform/screen.h"

namespace platform {
namespace qt {
namespace {

bool HasKeyboardCursor(const QWidget* screen, const QRect& area) {
    const auto* widget = static_cast<const ScreenWidget*>(screen);
    return widget != nullptr && widget->hasFocus() && widget->CursorArea() == area;
}

// A leaf placed on the screen widget, with no object of its own and named by the screen, not
// by a reader. It lives as long as Qt's cache keeps it, which may outlast the screen: it is
// valid only while the screen is.
class ScreenLeaf : public QAccessibleInterface {
  public:
    explicit ScreenLeaf(QWidget* screen) : screen_(screen) {}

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
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = !screen_ || !screen_->isVisible();
        return state;
    }

  protected:
    QWidget* screen() const { return screen_.data(); }
    const QString& Name() const { return name_; }
    void SetName(const QString& name) { name_ = name; }

  private:
    QPointer<QWidget> screen_;
    QString name_;
};

// One named area. A reader can press it as the pointer would, and finds it focused while the
// keyboard's cursor is on it.
class AreaAccessible : public ScreenLeaf,
                       public QAccessibleActionInterface,
                       public QAccessibleTableCellInterface {
  public:
    AreaAccessible(QWidget* screen, const QRect& area, const QString& name)
        : ScreenLeaf(screen), area_(area) {
        SetName(name);
    }

    const QRect& Area() const { return area_; }
    // True when the name changed.
    bool Rename(const QString& name) {
        if (name == Name()) return false;
        SetName(name);
        return true;
    }

    QRect rect() const override {
        if (!screen()) return {};
        return QRect(screen()->mapToGlobal(area_.topLeft()), area_.size());
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State state = ScreenLeaf::state();
        state.focusable = true;
        state.focused = HasKeyboardCursor(screen(), area_);
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface) {
            return static_cast<QAccessibleActionInterface*>(this);
        }
        if (type == QAccessible::TableCellInterface) {
            return static_cast<QAccessibleTableCellInterface*>(this);
        }
        return nullptr;
    }

    // Pressed by a reader, the area is played as a press at its centre would play it.
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction() && screen()) {
            const QPoint centre = area_.topLeft() + QPoint(area_.width() / 2, area_.height() / 2);
            PushMessage({.code = EventCode::ScreenPressEvent, .x = centre.x(), .y = centre.y()});
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // Its place in the table of the screen's areas.
    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override;
    int rowIndex() const override;
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

  private:
    QRect area_;
};

// What the screen tells a reader once: a notification that shows with each new message.
// Readers speak a notification as it shows, wherever the focus is; Qt 6.4 sends the changes of
// a name or a description with the object in place of the new text, which readers cannot
// speak. It hangs below the screen without being one of its children, so that the screen's
// children stay its areas alone.
class NoticeAccessible : public ScreenLeaf {
  public:
    explicit NoticeAccessible(QWidget* screen) : ScreenLeaf(screen) {}
    void SetText(const QString& text) { SetName(text); }

    QRect rect() const override { return screen() ? screen()->rect() : QRect(); }
    QAccessible::Role role() const override { return QAccessible::Notification; }
};

using Clock = std::chrono::steady_clock;

// A notice and when it last showed, if it has.
struct Notice {
    QAccessible::Id id = 0;
    std::optional<Clock::time_point> shown;
};

// The areas and the notices live in Qt's cache of interfaces, which owns them; they go with
// the screen.
struct Owned {
    std::vector<QAccessible::Id> areas;
    std::deque<Notice> notices;  // the one that showed longest ago first
};

// A reader comes to a notice's event in its own time, and reads the words then: a notice
// that told newer words meanwhile would be heard with those, and its second event taken for a
// repeat of its first and dropped. So a notice tells new words only once any reader has long
// been through its last ones; until then another is made, which a burst of reports (each key
// typed at a human pace while the board is drawn) may need a few of.
constexpr Clock::duration NoticeReuseAfter = std::chrono::minutes(1);

// Readers read a table by its role: a table is announced with its name and size as the focus
// enters it, where a filler is passed over in silence.
class ScreenAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    ScreenAccessible(QWidget* screen, std::shared_ptr<Owned> owned)
        : QAccessibleWidget(screen, QAccessible::Table), owned_(std::move(owned)) {}

    void NameArea(const QRect& area, const QString& name) {
        // Areas are mostly named again in the order they were first named, so the search
        // starts just after the area found last.
        const std::size_t count = owned_->areas.size();
        for (std::size_t n = 0; n < count; ++n) {
            const std::size_t i = (next_ + n) % count;
            auto* known =
                static_cast<AreaAccessible*>(QAccessible::accessibleInterface(owned_->areas[i]));
            if (known == nullptr || known->Area() != area) continue;
            next_ = i + 1;
            if (known->Rename(name)) Notify(known, QAccessible::NameChanged);
            return;
        }
        auto* made = new AreaAccessible(widget(), area, name);
        owned_->areas.push_back(QAccessible::registerAccessibleInterface(made));
        Notify(made, QAccessible::ObjectCreated);
    }

    void SetOverlay(const QString& text) {
        if (text == overlay_) return;
        overlay_ = text;
        Notify(this, QAccessible::DescriptionChanged);
    }

    // The area under the keyboard's cursor, if one is named there.
    AreaAccessible* CursorArea() const {
        const QRect& cursor = static_cast<ScreenWidget*>(widget())->CursorArea();
        for (int i = 0; i < childCount(); ++i) {
            auto* area = static_cast<AreaAccessible*>(child(i));
            if (area != nullptr && area->Area() == cursor) return area;
        }
        return nullptr;
    }

    // The cursor's area becomes the focused one.
    void FocusCursorArea() {
        if (AreaAccessible* area = CursorArea()) Notify(area, QAccessible::Focus);
    }

    // Only while the screen has the focus: the words are about what the keyboard did there.
    void Tell(const QString& words) {
        if (widget()->hasFocus()) TellAnywhere(words);
    }
    // Wherever the keyboard's focus is: a move made with the pointer is news as much.
    void TellAnywhere(const QString& words) {
        if (words.isEmpty()) return;
        auto* notice = static_cast<NoticeAccessible*>(FreeNotice());
        notice->SetText(words);
        Notify(notice, QAccessible::ObjectShow);
    }
    // The notice that told the latest words; before the first, the one that will.
    QAccessibleInterface* LatestNotice() {
        auto& notices = owned_->notices;
        if (notices.empty()) notices.push_back({MakeNotice(), std::nullopt});
        return QAccessible::accessibleInterface(notices.back().id);
    }

    // How the game stands follows the screen's own name, "Board".
    void SetStatus(const QString& status) {
        if (status == status_) return;
        status_ = status;
        Notify(this, QAccessible::NameChanged);
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QAccessibleInterface* focusChild() const override {
        return widget()->hasFocus() ? CursorArea() : nullptr;
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.focusable = true;
        return state;
    }

    // The table: the areas' distinct tops are its rows and their distinct lefts its columns.
    int RowOf(const QRect& area) const { return IndexIn(Tops(), area.top()); }
    int ColumnOf(const QRect& area) const { return IndexIn(Lefts(), area.left()); }
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        const std::vector<int> tops = Tops(), lefts = Lefts();
        if (row < 0 || column < 0 || row >= static_cast<int>(tops.size()) ||
            column >= static_cast<int>(lefts.size())) {
            return nullptr;
        }
        for (int i = 0; i < childCount(); ++i) {
            auto* area = static_cast<AreaAccessible*>(child(i));
            if (area != nullptr && area->Area().top() == tops[static_cast<std::size_t>(row)] &&
                area->Area().left() == lefts[static_cast<std::size_t>(column)]) {
                return area;
            }
        }
        return nullptr;
    }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return static_cast<int>(Lefts().size()); }
    int rowCount() const override { return static_cast<int>(Tops().size()); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    // While something is drawn over the areas, its text is what the screen describes.
    QString text(QAccessible::Text which) const override {
        if (which == QAccessible::Description && !overlay_.isEmpty()) return overlay_;
        const QString own = QAccessibleWidget::text(which);
        if (which == QAccessible::Name && !status_.isEmpty()) {
            return own.isEmpty() ? status_ : own + QStringLiteral(": ") + status_;
        }
        return own;
    }
    int childCount() const override { return static_cast<int>(owned_->areas.size()); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        return QAccessible::accessibleInterface(owned_->areas[static_cast<std::size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (std::size_t i = 0; i < owned_->areas.size(); ++i) {
            if (QAccessible::accessibleInterface(owned_->areas[i]) == child)
                return static_cast<int>(i);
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
    template <typename Edge>
    std::vector<int> Edges(Edge edge) const {
        std::set<int> found;
        for (int i = 0; i < childCount(); ++i) {
            if (auto* area = static_cast<AreaAccessible*>(child(i)))
                found.insert(edge(area->Area()));
        }
        return {found.begin(), found.end()};
    }
    std::vector<int> Tops() const {
        return Edges([](const QRect& r) { return r.top(); });
    }
    std::vector<int> Lefts() const {
        return Edges([](const QRect& r) { return r.left(); });
    }
    static int IndexIn(const std::vector<int>& edges, int edge) {
        const auto found = std::lower_bound(edges.begin(), edges.end(), edge);
        return found != edges.end() && *found == edge ? static_cast<int>(found - edges.begin())
                                                      : -1;
    }

    // Nothing is sent while no reader listens, so play costs nothing more then.
    static void Notify(QAccessibleInterface* about, QAccessible::Event what) {
        if (!QAccessible::isActive()) return;
        QAccessibleEvent event(about, what);
        QAccessible::updateAccessibility(&event);
    }

    // The notice that showed longest ago when any reader is done with it, else a new one; it
    // counts as showing from now.
    QAccessibleInterface* FreeNotice() {
        auto& notices = owned_->notices;
        const Clock::time_point now = Clock::now();
        Notice notice;
        if (!notices.empty() &&
            (!notices.front().shown || now - *notices.front().shown >= NoticeReuseAfter)) {
            notice = notices.front();
            notices.pop_front();
        } else {
            notice.id = MakeNotice();
        }
        notice.shown = now;
        notices.push_back(notice);
        return QAccessible::accessibleInterface(notice.id);
    }
    QAccessible::Id MakeNotice() {
        return QAccessible::registerAccessibleInterface(new NoticeAccessible(widget()));
    }

    std::shared_ptr<Owned> owned_;
    std::size_t next_ = 0;
    QString overlay_;
    QString status_;
};

ScreenAccessible* Screen() {
    QWidget* screen = DrawingScreenWidget();
    if (screen == nullptr) return nullptr;
    return dynamic_cast<ScreenAccessible*>(QAccessible::queryAccessibleInterface(screen));
}

int AreaAccessible::columnIndex() const {
    auto* screen = static_cast<ScreenAccessible*>(parent());
    return screen != nullptr ? screen->ColumnOf(area_) : -1;
}

int AreaAccessible::rowIndex() const {
    auto* screen = static_cast<ScreenAccessible*>(parent());
    return screen != nullptr ? screen->RowOf(area_) : -1;
}

}  // namespace

QAccessibleInterface* ScreenNoticeForTest() {
    ScreenAccessible* screen = Screen();
    return screen != nullptr ? screen->LatestNotice() : nullptr;
}

void AnnounceScreenFocus() {
    if (ScreenAccessible* screen = Screen()) screen->FocusCursorArea();
}

void UseScreenAccessible(QWidget* screen) {
    auto owned = std::make_shared<Owned>();
    ReplaceAccessible(screen, new ScreenAccessible(screen, owned));
    // The cache drops the screen's own interface when the screen goes; its areas go with it.
    QObject::connect(screen, &QObject::destroyed, [owned] {
        for (QAccessible::Id id : owned->areas) QAccessible::deleteAccessibleInterface(id);
        owned->areas.clear();
        for (const Notice& notice : owned->notices)
            QAccessible::deleteAccessibleInterface(notice.id);
        owned->notices.clear();
    });
}

}  // namespace qt

void NameScreenArea(int x, int y, int width, int height, const std::string& name) {
    if (qt::ScreenAccessible* screen = qt::Screen()) {
        screen->NameArea(QRect(x, y, width, height), QString::fromStdString(name));
    }
}

void AnnounceOnScreen(const std::string& text) {
    if (qt::ScreenAccessible* screen = qt::Screen()) screen->Tell(QString::fromStdString(text));
}

void AnnounceFromAnyFocus(const std::string& text) {
    if (qt::ScreenAccessible* screen = qt::Screen()) {
        screen->TellAnywhere(QString::fromStdString(text));
    }
}

void SetScreenStatus(const std::string& text) {
    if (qt::ScreenAccessible* screen = qt::Screen())
        screen->SetStatus(QString::fromStdString(text));
}

void SetScreenOverlayText(const std::string& text) {
    if (qt::ScreenAccessible* screen = qt::Screen())
        screen->SetOverlay(QString::fromStdString(text));
}

}  // namespace platform
