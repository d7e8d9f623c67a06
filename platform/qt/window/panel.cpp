// The side panel's controls: group frames, text labels and radio buttons in groups of their own.
#include "platform/qt/window/panel.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <algorithm>
#include <optional>
#include <set>
#include <vector>

#include "platform/qt/access/accessibles.h"
#include "platform/qt/start/toolkit.h"
#include "platform/qt/window/font_fit.h"
#include "platform/qt/window/main_window.h"
#include "platform/qt/window/menus.h"
#include "platform/qt/window/message_pump.h"
#include "platform/window.h"

namespace platform {
namespace {

// The panel from its first control to the platform's release.
struct PanelState {
    std::map<int, QWidget*> controls;
    // Radio button groups, each in creation order: a run of radio buttons placed one after
    // another is one group, and any other control placed in between starts the next.
    std::vector<std::vector<QRadioButton*>> radio_groups;
    QWidget* last_placed_control = nullptr;
    // The one font of the side panel's controls, once one of them needed a smaller one.
    std::optional<QFont> panel_font;
    // Labels whose change readers have not been told yet, held back while messages waited.
    std::set<const QLabel*> label_news_owed;
};
PanelState state;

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

// Where the game follows the desktop's theme, whose colours may be anything from dark to high
// contrast, the markers are drawn in the text's colour on the field's, the chosen one filled:
// the style's own rings, a shade off the panel, all but vanish on a dark one. A plain fill,
// where a dot inside the ring would need a gradient, which costs the raster engine a few
// hundred KiB of tables.
constexpr char DesktopMarkerStyle[] = R"(
QRadioButton::indicator { width: 7px; height: 7px; border: 1px solid palette(window-text);
                          border-radius: 4px; background-color: palette(base); }
QRadioButton::indicator:checked { background-color: palette(window-text); }
)";

QString RadioButtonStyle() {
    QString style = QString::fromLatin1(PanelStyle);
    if (qt::FollowingDesktopTheme()) style += QString::fromLatin1(DesktopMarkerStyle);
    return style;
}

QString Text(const std::string& text) { return QString::fromStdString(text); }

// The panel shares one font, the desktop's own unless some control's text would not show
// whole in its fixed box: then the largest size at which every control's text does.
void FitPanelFont(QWidget* placed) {
    const QFont current = state.panel_font.value_or(placed->font());
    const QFont fitted = qt::FittedFont(
        current, [placed](const QFont& font) { return qt::TextShowsWhole(placed, font); });
    if (fitted == placed->font()) return;
    state.panel_font = fitted;
    for (const auto& [id, control] : state.controls) control->setFont(fitted);
}

// Places a control in inner-area coordinates, below whatever menu bar is attached.
void Place(QWidget* control, int id, int x, int y, int width, int height) {
    control->setGeometry(x, y + qt::AttachedMenuHeight(), width, height);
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
    auto& groups = state.radio_groups;
    const bool follows_radio_button = !groups.empty() && !groups.back().empty() &&
                                      groups.back().back() == state.last_placed_control;
    if (!follows_radio_button) groups.emplace_back();
    return groups.back();
}

// The arrow keys move the focus among the buttons of one group, round from the last to the
// first and back, and never out of it: Qt's buttons outside an exclusive group would pass the
// focus on down the tab chain, onto the board, where the next Space plays a move. Tab alone
// leaves the group. The focus moves without choosing, since a choice deals a new game.
class ArrowsStayInGroup : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        // With any modifier held too: Qt's buttons pass the focus on for those as well.
        int step = 0;
        switch (static_cast<const QKeyEvent&>(*event).key()) {
            case Qt::Key_Up:
            case Qt::Key_Left:
                step = -1;
                break;
            case Qt::Key_Down:
            case Qt::Key_Right:
                step = 1;
                break;
            default:
                return false;
        }
        for (const auto& group : state.radio_groups) {
            const auto at = std::find(group.begin(), group.end(), watched);
            if (at == group.end()) continue;
            const auto count = static_cast<std::ptrdiff_t>(group.size());
            const std::ptrdiff_t next = ((at - group.begin()) + step + count) % count;
            group[static_cast<std::size_t>(next)]->setFocus(step < 0 ? Qt::BacktabFocusReason
                                                                     : Qt::TabFocusReason);
            return true;
        }
        return false;
    }
};
ArrowsStayInGroup arrows_stay_in_group;

// Selects the button and clears the rest of its group. The game keeps the groups itself:
// Qt's exclusive groups would make only the selected button a tab stop.
void SelectInGroup(QRadioButton* chosen) {
    for (const auto& group : state.radio_groups) {
        if (std::find(group.begin(), group.end(), chosen) == group.end()) continue;
        for (QRadioButton* button : group) button->setChecked(button == chosen);
    }
}

}  // namespace

void AddGroupFrame(int id, int x, int y, int width, int height, const std::string& text) {
    QWidget* window = qt::MainWindowWidget();
    if (window == nullptr) return;
    auto* frame = new QGroupBox(Text(text), window);
    frame->setStyleSheet(PanelStyle);
    MakeScenery(frame);
    Place(frame, id, x, y, width, height);
}

void AddTextLabel(int id, int x, int y, int width, int height, const std::string& text) {
    QWidget* window = qt::MainWindowWidget();
    if (window == nullptr) return;
    auto* label = new QLabel(Text(text), window);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    MakeScenery(label);
    qt::UseTextLabelAccessible(label);
    Place(label, id, x, y, width, height);
}

void AddRadioButton(int id, int x, int y, int width, int height, const std::string& text) {
    QWidget* window = qt::MainWindowWidget();
    if (window == nullptr) return;
    std::vector<QRadioButton*>& group = GroupForNextRadioButton();
    auto* button = new QRadioButton(Text(text), window);
    button->setStyleSheet(RadioButtonStyle());
    button->setAutoExclusive(false);
    button->setFocusPolicy(Qt::StrongFocus);
    button->installEventFilter(&arrows_stay_in_group);
    group.push_back(button);
    qt::UseRadioButtonAccessible(button);
    // Every activation counts, also of the button that is already selected.
    QObject::connect(button, &QAbstractButton::clicked, button, [button, id] {
        SelectInGroup(button);
        qt::PushMessage({.code = EventCode::GadgetEvent, .item_id = id});
    });
    Place(button, id, x, y, width, height);
}

void SetRadioChecked(int id, bool on) {
    auto* button = qobject_cast<QRadioButton*>(qt::ControlWidget(id));
    if (button == nullptr) return;
    if (on) {
        SelectInGroup(button);
    } else {
        button->setChecked(false);
    }
}

void SetControlText(int id, const std::string& text) {
    QWidget* control = qt::ControlWidget(id);
    if (control == nullptr) return;
    const QString now = Text(text);
    // The move label is written on every pass of the loop, mostly with the text it has: what
    // it shows then is shown already, and painting it again would cost each pass for nothing.
    // Readers are told of it as soon as no message waits, so a pass that writes the same text
    // still tells them of a change held back; otherwise it leaves them be.
    bool changed = false;
    if (auto* label = qobject_cast<QLabel*>(control)) {
        changed = label->text() != now;
        if (changed) label->setText(now);
        if (changed || state.label_news_owed.contains(label)) {
            if (qt::AnnounceLabelText(label)) {
                state.label_news_owed.erase(label);
            } else {
                state.label_news_owed.insert(label);
            }
        }
    } else if (auto* frame = qobject_cast<QGroupBox*>(control)) {
        changed = frame->title() != now;
        frame->setTitle(now);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        changed = button->text() != now;
        button->setText(now);
    }
    if (changed) control->repaint();
}

namespace qt {

QWidget* ControlWidget(int id) {
    const auto found = state.controls.find(id);
    return found != state.controls.end() ? found->second : nullptr;
}

const std::map<int, QWidget*>& PanelControls() { return state.controls; }

// The desktop's font may have changed meanwhile: a font fitted to the one of before is forgotten
// with the controls, or the next panel would take it for the desktop's own.
void ReleasePanel() { state = PanelState{}; }

}  // namespace qt
}  // namespace platform
