#include "views/heightfield_display.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWheelEvent>
#include <QtMath>
#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "foundation/errors/catch_ladder.h"
#include "foundation/files/folders.h"
#include "platform/input/input_gate.h"
#include "platform/input/pointer_state.h"
#include "ui/controls/toolbar_window.h"
#include "ui/cursors.h"
#include "ui/status/status_text.h"
#include "views/input/pointer_input_context.h"
#include "views/view.h"

namespace mesaform {
namespace {

using quorin::toolbar_window;

constexpr int all_buttons = 255;
// The report of the ground under a still pointer, once the panes have drawn what changed.
constexpr auto readout_event = static_cast<QEvent::Type>(QEvent::User + 1);

// A press whose release has come already: a message that came up as the press moved the focus (a field refusing its
// text, say) took the release while the press waited. The user was answering the message, not pressing on the pane.
// What the program sends itself, replayed input among it, keeps the buttons that it was sent with.
bool release_has_passed(const QMouseEvent& press) {
    return press.spontaneous() && !QGuiApplication::mouseButtons().testFlag(press.button());
}

std::optional<pointer_button> button_of(const QMouseEvent& event) {
    switch (event.button()) {
        case Qt::LeftButton: return pointer_button::left;
        case Qt::RightButton: return pointer_button::right;
        case Qt::MiddleButton: return pointer_button::middle;
        default: return std::nullopt;
    }
}

Qt::MouseButton qt_button(pointer_button button) {
    switch (button) {
        case pointer_button::left: return Qt::LeftButton;
        case pointer_button::right: return Qt::RightButton;
        case pointer_button::middle: return Qt::MiddleButton;
    }
    return Qt::NoButton;
}

std::vector<std::string> local_files_of(const QDropEvent& event) {
    std::vector<std::string> files;
    for (const QUrl& url : event.mimeData()->urls()) {
        if (url.isLocalFile()) files.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    }
    return files;
}

lighting_level lighting_of(overlay_option option) {
    return static_cast<lighting_level>(static_cast<int>(option) - static_cast<int>(overlay_option::no_lighting));
}

}  // namespace

heightfield_display::heightfield_display(view& owner) : QWidget(&owner), view_(owner), document_(owner.document()) {
    surface_.setFocusPolicy(Qt::NoFocus);  // so a click gives the focus to the view
    surface_.setAcceptDrops(true);
    surface_.on_event = [this](QEvent& event) { return handle_surface_event(event); };
    // Every pane hears the stylus come and go; the one that holds the press ends it when the stylus leaves.
    tablet_.on_proximity = [this](bool entering) {
        if (pointer_input().port() == this) pointer_input().pointer_proximity(entering);
    };
}

heightfield_display::~heightfield_display() {
    surface_.on_event = nullptr;
    tablet_.on_proximity = nullptr;
    pointer_input().forget(*this);
}

void heightfield_display::resizeEvent(QResizeEvent*) {
    surface_.setGeometry(rect());
}

void heightfield_display::appearance_changed(display_change) {
    notify_appearance_changed();
}

void heightfield_display::notify_appearance_changed() const {
    notify(quorin::toolbar_owner_event::settings_changed, quorin::number_as_param(all_buttons));
}

// ---- The panel ----

quorin::toolbar_description heightfield_display::describe_panel() const {
    const int scale = uses_large_panels() ? 2 : 1;
    // A screen that scales shows the pictures of the large panels at the size of the small ones.
    const bool sharper = !uses_large_panels() && devicePixelRatioF() > 1;
    quorin::toolbar_description panel;
    panel.strip_image =
        quorin::resource_folder() / (uses_large_panels() || sharper ? "overlay_btns_2x.tif" : "overlay_btns.tif");
    panel.picture_scale = sharper ? 2 : 1;
    for (const overlay_option option : panel_options()) {
        panel.buttons.push_back({overlay_option_picture(option), static_cast<int>(option)});
    }
    panel.separators = {static_cast<int>(overlay_option::no_lighting)};
    panel.image_size = {14 * scale, 12 * scale};
    panel.button_size = {16 * scale, 15 * scale};
    panel.transparent_colour = quorin::packed_color{255, 0, 0};
    panel.face_colour = {244, 243, 234};
    panel.left_margin = panel.top_margin = 3;
    panel.alpha_gamma = 2.2f;
    panel.command_event = quorin::event_code(panel_event::button_clicked);
    panel.hover_event = quorin::event_code(panel_event::button_hovered);
    panel.double_click_event = quorin::event_code(panel_event::double_clicked);
    panel.state_of = [this](int option) { return button_state(static_cast<overlay_option>(option)); };
    panel.text_of = [](int option) { return std::string(overlay_option_hint(static_cast<overlay_option>(option))); };
    return panel;
}

bool heightfield_display::has_button(overlay_option option) const {
    return std::ranges::count(panel_options(), option) > 0;
}

bool heightfield_display::button_state(overlay_option option) const {
    return has_button(option) && overlay_option_state(aspects, option);
}

void heightfield_display::set_overlay_option(overlay_option option, bool value) {
    if (!has_button(option)) return;
    using enum overlay_option;
    using enum display_change;
    switch (option) {
        case solid:
            return change(aspects.general.solidity, value ? solidity_kind::solid : solidity_kind::wireframe, recolour);
        case camera: return set_cam_do(value, repaint);
        case mask: return set_hf_do_mask(value, recolour);
        case marquee: return set_hf_do_marquee(value, repaint);
        case gridlines: return set_grid_do(value, repaint);
        case gridline_captions: return set_grid_do_captions(value, repaint);
        case markers: return set_markers_do(value, repaint);
        case texture: return set_hf_do_tx(value, recolour);
        case water: return set_water_do(value, recolour);
        case light: return set_light_do(value, repaint);
        case texture_transparency: return set_hf_do_txo(value, recolour);
        case water_transparency: return set_water_do_o(value, recolour);
        case reference_shapes: return set_refshapes_do(value, repaint);
        case shadows: return set_shadows(value, recolour);
        case no_lighting:
        case quick_lighting:
        case good_lighting:
        case better_lighting:
        case best_lighting: return set_lighting(lighting_of(option), recolour);
    }
}

void heightfield_display::on_notify(int code, void* param) {
    const auto number = static_cast<int>(quorin::param_as_number(param));
    const auto option = static_cast<overlay_option>(number & ~toolbar_window::switched_on);
    if (code == quorin::event_code(panel_event::button_clicked)) {
        set_overlay_option(option, number & toolbar_window::switched_on);
    } else if (code == quorin::event_code(panel_event::button_hovered)) {
        set_status_text(has_button(option) ? overlay_option_hint(option) : panel_hint());
    } else if (code == quorin::event_code(panel_event::double_clicked)) {
        edit_appearance();
    }
}

// ---- Input ----

void heightfield_display::attach_tool(pointer_tool& tool) {
    if (tool.attached_view() != &view_) tool.attach(&view_);
}

void heightfield_display::on_button_down(pointer_button button, quorin::int_point point, bool double_click) {
    if (double_click) {
        pointer_input().pointer_double_click(*this, button, point);
    } else {
        pointer_input().pointer_down(*this, button, point);
    }
}

bool heightfield_display::handle_surface_event(QEvent& event) {
    switch (event.type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove: handle_mouse_event(static_cast<QMouseEvent&>(event)); return true;

        case QEvent::Wheel: {
            const auto& wheel = static_cast<QWheelEvent&>(event);
            on_wheel(wheel.angleDelta().y(), wheel.modifiers().testFlag(Qt::ShiftModifier));
            event.accept();
            return true;
        }

        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop: handle_drop_event(static_cast<QDropEvent&>(event)); return true;

        case QEvent::Leave: resting_pointer_.reset(); return false;

        // The release will go elsewhere.
        case QEvent::WindowDeactivate:
        case QEvent::WindowBlocked:
            if (pointer_input().down() && pointer_input().port() == this) {
                quorin::post_when_gate_open(this, [] { pointer_input().end_press(); });
            }
            return false;

        default: return false;
    }
}

void heightfield_display::handle_mouse_event(const QMouseEvent& event) {
    pointer_input_context& input = pointer_input();
    set_cursor_window(&surface_);  // the tool that the event reaches sets the cursor of this pane
    input.set_held_keys(quorin::translate_mouse_flags(event.modifiers(), event.buttons()));
    const quorin::int_point point{qFloor(event.position().x()), qFloor(event.position().y())};
    const std::optional<pointer_button> button = button_of(event);
    // A press holds the pointer beyond the window's edge.
    resting_pointer_ = surface_.rect().contains(point.x, point.y) ? std::optional(point) : std::nullopt;

    if (event.type() == QEvent::MouseMove) {
        // The release went elsewhere, to a popup say. The stroke ends where it was, and this move is a hover.
        const std::optional<pointer_button> pressed = input.pressed_button();
        if (pressed && !event.buttons().testFlag(qt_button(*pressed))) input.end_press();
        input.pointer_move(*this, point);
    } else if (button && event.type() == QEvent::MouseButtonRelease) {
        input.pointer_up(*this, *button, point);
    } else if (button && !release_has_passed(event)) {
        on_button_down(*button, point, event.type() == QEvent::MouseButtonDblClick);
    }
}

// The panes draw again after the edit, and the scene's drawing ends with "Ready" on the bar: the report waits for the
// drawing, which Qt sends at a lower priority than the posted calls.
void heightfield_display::readout_follows_the_ground() {
    if (!resting_pointer_ || pointer_input().down() || std::exchange(readout_pending_, true)) return;
    quorin::post_when_gate_open(
        this, [this] { QCoreApplication::postEvent(this, new QEvent(readout_event), Qt::LowEventPriority); });
}

void heightfield_display::customEvent(QEvent* event) {
    if (event->type() != readout_event) return QWidget::customEvent(event);
    readout_pending_ = false;
    if (quorin::input_gate_closed()) return readout_follows_the_ground();
    // While a menu is open the bar tells of its items; the report waits until it closes, or goes without closing.
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        readout_pending_ = true;
        const auto resume = [this, resumed = std::make_shared<bool>(false)] {
            if (std::exchange(*resumed, true)) return;
            readout_pending_ = false;
            readout_follows_the_ground();
        };
        connect(menu, &QMenu::aboutToHide, this, resume, Qt::SingleShotConnection);
        connect(menu, &QObject::destroyed, this, resume, Qt::SingleShotConnection);
        return;
    }
    if (!resting_pointer_ || pointer_input().down()) return;
    set_cursor_window(&surface_);
    quorin::run_guarded([this] { pointer_input().pointer_rests(*this, *resting_pointer_); });
}

void heightfield_display::handle_drop_event(QDropEvent& event) {
    const std::vector<std::string> files = local_files_of(event);
    if (files.empty()) return event.ignore();
    event.setDropAction(Qt::CopyAction);
    event.accept();
    if (event.type() != QEvent::Drop) return;

    // Later, since the program that the files come from waits for as long as this event lasts.
    quorin::post_when_gate_open(
        this, [this, files] { drop_files(std::vector<quorin::pathspec>(files.begin(), files.end())); });
}

}  // namespace mesaform
