// The pane as a window: its life, its settings, and what it hears from the document.
#include "views/map/map_pane.h"

#include <algorithm>
#include <array>

#include "document/doc.h"
#include "foundation/numbers/to_int.h"
#include "foundation/text/format_text.h"
#include "foundation/text/number_text.h"
#include "settings/prefs.h"
#include "ui/commands/command_menus.h"
#include "ui/exception_relay.h"
#include "views/appearance/map_pane_view_aspects_dialog.h"
#include "views/map/map_scroll_bar.h"
#include "views/map/overlays/map_overlays.h"
#include "views/view.h"

namespace mesaform {
namespace {

// At 66 milliseconds the marquee takes about fifteen steps a second.
constexpr int marquee_milliseconds = 66;

}  // namespace

// The bars belong both to their unique_ptr members and to the pane as Qt parent. That works
// because members are destroyed before the QWidget base, and a dying child takes itself off its
// parent's list. The overlays and bars receive *this half-built, so their constructors must not
// use members declared after them.
map_pane::map_pane(view& owner)
    : heightfield_display(owner),
      map_geometry(owner.document().hf),
      overlays_(std::make_unique<map_overlays>(*this)),
      horizontal_bar_(std::make_unique<map_scroll_bar>(
          Qt::Horizontal, *this,
          [this](int pixels) {
              scroll_by({pixels, 0});
          },
          this)),
      vertical_bar_(std::make_unique<map_scroll_bar>(
          Qt::Vertical, *this,
          [this](int pixels) {
              scroll_by({0, pixels});
          },
          this)) {
    aspects = preferences().map_style;
    // The copy above overwrites path_shape with the rest, so it is set afterwards; set_aspects
    // does the same.
    aspects.objects.shown.path_shape = true;

    surface().on_resize = [this](quorin::int_size size) { on_surface_resized(size); };
    surface().on_paint = [this](const quorin::pixel_rect& area) { on_surface_paint(area); };
    surface().installEventFilter(this);
    connect(&marquee_timer_, &QTimer::timeout, this, quorin::relayed([this] { step_marquee(); }));

    // Listening starts last, when the images, bars and callbacks that a notification may lead to
    // are in place.
    for (quorin::notifier* source : watched_notifiers()) source->add_listener(this);
}

// The callbacks and the event filter lead back to this object, so they go before its members do.
// The list of notifiers is built afresh here, so the view and its document must still be alive.
map_pane::~map_pane() {
    for (quorin::notifier* source : watched_notifiers()) source->remove_listener(this);
    surface().removeEventFilter(this);
    surface().on_resize = nullptr;
    surface().on_paint = nullptr;
}

// The constructor and the destructor both use this list, which keeps adding and removing matched.
// Codes from a new entry go to the base class unless on_notify gets a case for them.
std::vector<quorin::notifier*> map_pane::watched_notifiers() const {
    doc& shown = document();
    return {&owner().camera,         &shown,        &shown.hf, &shown.selection, &shown.water, &shown.gridlines,
            &preferences().measures, &shown.markers};
}

// What was kept for the former grid is dropped before the bars and the zoom are worked out for the
// new one. If `fit` is false, no new zoom is chosen here.
void map_pane::reset_for_new_heightfield(bool fit) {
    overlays_->marquee.mark_for_recompute();
    overlays_->forget_gridlines();
    owner().render_area = {0, 0, 0, 0};
    invalidate_heixels();
    update_scroll_bars();
    if (fit) zoom_to_fit();
    notify_appearance_changed();
}

void map_pane::set_active(bool active) {
    invalidate_pixels();  // only the active view frames its selected markers
    if (active) {
        marquee_timer_.start(marquee_milliseconds);
    } else {
        marquee_timer_.stop();
    }
}

// ---- The window ----

void map_pane::resizeEvent(QResizeEvent*) {
    // Both bars take their thickness from the vertical one. With a bar of 17, a pane of 800 x 600
    // leaves the surface 783 x 583 and an empty square in the corner.
    const int bar = vertical_bar_->sizeHint().width();
    const int across = std::max(0, width() - bar);
    const int down = std::max(0, height() - bar);
    horizontal_bar_->setGeometry(0, down, across, bar);
    vertical_bar_->setGeometry(across, 0, bar, down);
    surface().setGeometry(0, 0, across, down);
}

void map_pane::on_surface_resized(quorin::int_size size) {
    // Both images are allocated before either member is replaced, so if an allocation throws, the
    // old pair and the old pane size still agree.
    quorin::dib_pane colors(size.width, size.height);
    composite_ = quorin::dib_pane(size.width, size.height);
    map_bitmap_ = std::move(colors);
    // The scroll bars, the fit and the centring below read the pane's size, so it is stored first.
    store_pane_size(size);

    overlays_->marquee.mark_for_recompute();
    update_scroll_bars();
    invalidate_heixels();
    // A fit that had to wait for a size is made now. Centring follows it, because the centred
    // position depends on the zoom.
    if (fit_pending_) zoom_to_fit();
    if (keep_centred_) center_on_heightfield(true);
}

// A canvas that has not been laid out has one pixel.
bool map_pane::has_size() const {
    return pane_size().width > 1 && pane_size().height > 1;
}

void map_pane::step_marquee() {
    // A skipped step leaves the phase alone while the timer runs on, so the marquee later
    // continues from where it stood.
    if (marquee_paused || quorin::input_gate_closed() || quorin::menu_loop_active() || is_brushing()) return;
    if (!document().selection.has_selection() || !hf_do_marquee()) return;

    overlays_->marquee.advance_phase();
    overlays_->marquee.recompute(*this);
    invalidate_pixels(overlays_->marquee.bounds());
    paint();
}

// ---- What it hears ----

void map_pane::on_notify(int code, void* param) {
    using quorin::event_code;
    // Changes to the ground's colours invalidate heixels, and changes to overlays alone invalidate
    // pixels. Codes of several enumerations share this switch, so no two may be equal.
    switch (code) {
        case event_code(quorin::camera_event::moved):
            invalidate_pixels();
            // The view's own camera is followed at once; after any other the pixels wait for the
            // next paint.
            if (param == &owner().camera) paint();
            break;

        case event_code(quorin::mask_event::selection_changed):
            // A void pointer has no type to convert by, so the comparison needs the address of the
            // selection's mask_map16 part, which can differ from that of the whole object.
            if (param != static_cast<quorin::mask_map16*>(&document().selection)) break;
            overlays_->marquee.mark_for_recompute();
            invalidate_pixels();
            if (hf_do_mask()) invalidate_heixels();
            break;

        case event_code(quorin::gridline_event::changed):
        case event_code(doc_event::replaced):
        case event_code(nav_prefs_event::changed):
            // Forgotten even while the grid is hidden, or showing it later could bring back lines
            // from before the change.
            overlays_->forget_gridlines();
            if (grid_do()) invalidate_pixels();
            break;

        case event_code(quorin::texdrape_event::changed):
            // A texture that lies only on hidden water changes nothing on the map.
            if (hf_do_tx() || (water_do() && water_do_tx())) invalidate_heixels();
            break;

        case event_code(quorin::markerset_event::changed):
            if (markers_do()) invalidate_pixels();
            break;

        case event_code(water_event::changed):
            if (water_do()) invalidate_heixels();
            break;

        case event_code(quorin::heightfield_event::changed):
            invalidate_heixels();
            readout_follows_the_ground();
            break;
        case event_code(quorin::heightfield_event::area_changed):
            // The cast is unchecked, so the sender of this code must pass an int_rect.
            on_area_changed(static_cast<quorin::int_rect*>(param));
            readout_follows_the_ground();
            break;
        case event_code(doc_event::resized): reset_for_new_heightfield(true); break;
        // Codes handled above do not reach the base class.
        default: heightfield_display::on_notify(code, param);
    }
}

// ---- Settings ----

std::span<const overlay_option> map_pane::panel_options() const {
    using enum overlay_option;
    // Static because the returned span points into the array, which has to outlive the call.
    static constexpr std::array options{gridlines,
                                        gridline_captions,
                                        markers,
                                        texture,
                                        water,
                                        light,
                                        camera,
                                        texture_transparency,
                                        water_transparency,
                                        reference_shapes,
                                        mask,
                                        marquee,
                                        no_lighting,
                                        quick_lighting,
                                        good_lighting,
                                        better_lighting,
                                        best_lighting,
                                        shadows};
    return options;
}

void map_pane::appearance_changed(display_change change) {
    // With store_only even the base class is not told, so the caller has to see to any redrawing.
    if (change == display_change::store_only) return;
    if (change == display_change::recolour) invalidate_heixels();
    invalidate_pixels();
    heightfield_display::appearance_changed(change);
}

void map_pane::set_lighting(lighting_level level, display_change cost) {
    heightfield_display::set_lighting(level, cost);
    // This comes after the base call so that it prepares for the new level.
    prepare_heightfield_for_drawing();
}

void map_pane::set_shadow_brightness(float brightness, display_change) {
    aspects.general.solid.shadowbr = brightness;
    // The brightness is stored even without shadows, and counts once they are turned on.
    if (!shadows()) return;
    notify_appearance_changed();
    redraw();
}

void map_pane::edit_appearance() {
    edit_map_appearance(*this);
}

void map_pane::set_aspects(const view_aspects& style) {
    aspects = style;
    aspects.objects.shown.path_shape = true;
    // appearance_changed does not drop the gridlines, so a new style has to do it here.
    overlays_->forget_gridlines();
    appearance_changed(display_change::recolour);
}

void map_pane::store_light_position(const quorin::FVector& position) {
    light_position_ = position;
    // Up to quick lighting and without shadows, the colours stay valid when the light moves, and
    // only the overlays are done again.
    if (lighting() > lighting_level::quick || shadows()) invalidate_heixels();
    invalidate_pixels();
}

void map_pane::set_light_position(const quorin::FVector& position, bool is_final) {
    store_light_position(position);
    // The map is painted before the view hears of the move, so it shows the new light first.
    paint();
    owner().light_moved(position, pane_kind::map, is_final);
}

void map_pane::append_properties(std::string& text) const {
    const auto grouped = [](int number) { return quorin::format_number(number, 0, ','); };
    const auto flag = [](bool on) { return on ? "TRUE" : "FALSE"; };
    // Opacity runs from 0 to 1 and is rounded, so 0.756 gives 76.
    const auto percent = [](float opacity) { return quorin::round_to_int(opacity * 100); };

    text += "Pane size:\t" + grouped(pane_size().width) + " x " + grouped(pane_size().height) + " pixels\r\n";
    text += "Zoom level:\t" + zoom_text() + "\r\n";
    text += quorin::format_text("Showing texture:\t%s\r\n", flag(hf_do_tx()));
    text += quorin::format_text("Texture opacity:\t%d%%\r\n", percent(hf_tx_opacity()));
    text += quorin::format_text("Showing water:\t%s\r\n", flag(water_do()));
    text += quorin::format_text("Water opacity:\t%d%%\r\n", percent(water_opacity()));
}

}  // namespace mesaform
