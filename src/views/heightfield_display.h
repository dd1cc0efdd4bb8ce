// What the map pane and the scene pane have in common: a canvas, a render style with its setters, the panel of buttons
// that shows that style, and the way from Qt's input events to the tools.
#pragma once

#include <QWidget>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "foundation/files/pathspec.h"
#include "foundation/objects/notifier.h"
#include "platform/input/tablet.h"
#include "platform/screen/canvas.h"
#include "settings/styles/view_aspects.h"
#include "views/input/pointer_input_port.h"
#include "views/overlay_options.h"

class QDropEvent;
class QKeyEvent;
class QMouseEvent;

namespace quorin {
struct toolbar_description;
}

namespace mesaform {

class doc;
class view;

// What a change of setting costs the pane.
enum class display_change {
    recolour,    // the heixels' colours
    repaint,     // only the overlays
    store_only,  // nothing, and nobody is told
};

// What a pane's panel sends it. The parameter of the first two is as toolbar_window says. The pane tells its listeners
// of a change of appearance with quorin::toolbar_owner_event::settings_changed, since the panel is the one that
// listens.
enum class panel_event {
    button_clicked = 16,
    button_hovered = 17,
    double_clicked = 18,
};

class heightfield_display : public QWidget,
                            public quorin::listener,
                            public quorin::notifier,
                            public pointer_input_port {
public:
    view_aspects aspects;

    // The view constructs a pane, then makes its panel and has it listen to that and to the two textures. The view
    // also stores a pane's settings in view files. The map pane exists first.
    explicit heightfield_display(view& owner);
    ~heightfield_display() override;

    view& owner() const { return view_; }
    doc& document() const { return document_; }

    // Where the picture is. A pane sets its on_paint and on_resize; it fills the pane unless resizeEvent is overridden.
    quorin::canvas& surface() { return surface_; }
    const quorin::canvas& surface() const { return surface_; }

    virtual void redraw() = 0;
    virtual void append_properties(std::string& text) const = 0;
    virtual void show_context_menu(quorin::int_point point) = 0;
    virtual void edit_appearance() {}
    virtual void set_active(bool active) = 0;  // with its view

    // The view has the focus, and offers each key press to the map pane and then to the scene pane.
    virtual bool handle_key(const QKeyEvent& /*event*/) { return false; }

    // These two come from the main loop and the canvas; the view's other pane may pass a drop on too.
    virtual void drop_files(std::span<const quorin::pathspec> files) = 0;
    virtual void on_wheel(int /*delta*/, bool /*shift_held*/) {}

    // ---- The panel ----

    virtual std::span<const overlay_option> panel_options() const = 0;  // from left to right
    virtual std::string_view panel_hint() const = 0;                    // while the pointer is over no button
    quorin::toolbar_description describe_panel() const;

    // Both ignore an option that is not on the pane's panel.
    bool button_state(overlay_option option) const;
    void set_overlay_option(overlay_option option, bool value);

    // Deals with the panel's events: a pane passes on those that it does not know.
    void on_notify(int code, void* param) override;

    // ---- Settings. A setter stores, and then calls appearance_changed even if the value was the same. ----

    // Tells the listeners, whatever the kind of change. The panes honour store_only.
    virtual void appearance_changed(display_change change);
    void notify_appearance_changed() const;

    bool hf_do_mask() const { return aspects.objects.hf.showmask; }
    bool hf_do_marquee() const { return aspects.objects.hf.showmarq; }
    bool hf_do_tx() const { return aspects.objects.hf.tx; }
    bool hf_do_txo() const { return aspects.objects.hf.usetxo; }
    float hf_tx_opacity() const { return aspects.objects.hf.txo; }
    float effective_tx_opacity() const { return hf_do_txo() ? hf_tx_opacity() : 1; }
    bool water_do() const { return aspects.objects.shown.water; }
    bool water_do_o() const { return aspects.objects.water.useOs; }
    bool water_do_tx() const { return aspects.objects.water.tx; }
    float water_opacity() const { return aspects.objects.water.Os; }
    float effective_water_opacity() const { return water_do_o() ? water_opacity() : 1; }
    bool cam_do() const { return aspects.objects.shown.camera; }
    bool light_do() const { return aspects.objects.shown.light; }
    bool markers_do() const { return aspects.objects.shown.markers; }
    bool refshapes_do() const { return aspects.objects.shown.reference_shapes; }
    bool grid_do() const { return aspects.objects.shown.grid; }
    bool grid_do_captions() const { return aspects.objects.grid.inccaps; }
    bool pathshape_do() const { return aspects.objects.shown.path_shape; }
    lighting_level lighting() const { return aspects.general.solid.lighting; }
    bool shadows() const { return aspects.general.solid.shadows; }
    float shadow_brightness() const { return aspects.general.solid.shadowbr; }

    void set_hf_do_mask(bool on, display_change cost) { change(aspects.objects.hf.showmask, on, cost); }
    void set_hf_do_marquee(bool on, display_change cost) { change(aspects.objects.hf.showmarq, on, cost); }
    void set_hf_do_tx(bool on, display_change cost) { change(aspects.objects.hf.tx, on, cost); }
    void set_hf_do_txo(bool on, display_change cost) { change(aspects.objects.hf.usetxo, on, cost); }
    void set_hf_tx_opacity(float opacity, display_change cost) { change(aspects.objects.hf.txo, opacity, cost); }
    virtual void set_water_do(bool on, display_change cost) { change(aspects.objects.shown.water, on, cost); }
    void set_water_do_o(bool on, display_change cost) { change(aspects.objects.water.useOs, on, cost); }
    void set_cam_do(bool on, display_change cost) { change(aspects.objects.shown.camera, on, cost); }
    void set_light_do(bool on, display_change cost) { change(aspects.objects.shown.light, on, cost); }
    void set_markers_do(bool on, display_change cost) { change(aspects.objects.shown.markers, on, cost); }
    void set_refshapes_do(bool on, display_change cost) { change(aspects.objects.shown.reference_shapes, on, cost); }
    void set_grid_do(bool on, display_change cost) { change(aspects.objects.shown.grid, on, cost); }
    void set_grid_do_captions(bool on, display_change cost) { change(aspects.objects.grid.inccaps, on, cost); }
    void set_shadows(bool on, display_change cost) { change(aspects.general.solid.shadows, on, cost); }
    virtual void set_lighting(lighting_level level, display_change cost) {
        change(aspects.general.solid.lighting, level, cost);
    }
    virtual void set_shadow_brightness(float brightness, display_change cost) {
        change(aspects.general.solid.shadowbr, brightness, cost);
    }

    // ---- The part of the pointer input port that both panes share ----

    quorin::stylus_state tablet_sample() const override { return tablet_.stylus(); }
    void attach_tool(pointer_tool& tool) override;
    void right_click_without_tool(quorin::int_point point) override { show_context_menu(point); }

protected:
    // Reports a press or a double click to the pointer input context. Moves and releases go there by themselves.
    virtual void on_button_down(pointer_button button, quorin::int_point point, bool double_click);

    // An edit, an Undo or a Redo under a still pointer changes what lies under it. A pane calls this when its ground
    // changes, and the tool hears of it as of a move of the pointer to where it rests, so that the status bars and
    // the feedback beside the pointer say so at once, not only once it moves. A stroke's own dabs wait for its
    // release.
    void readout_follows_the_ground();

    void resizeEvent(QResizeEvent* event) override;

private:
    template <class Value>
    void change(Value& setting, Value value, display_change cost) {
        setting = value;
        appearance_changed(cost);
    }

    bool has_button(overlay_option option) const;
    bool handle_surface_event(QEvent& event);
    void handle_mouse_event(const QMouseEvent& event);
    void handle_drop_event(QDropEvent& event);
    void customEvent(QEvent* event) override;

    view& view_;
    doc& document_;
    quorin::canvas surface_{this};
    quorin::tablet_context tablet_{surface_};
    std::optional<quorin::int_point> resting_pointer_;
    bool readout_pending_ = false;
};

}  // namespace mesaform
