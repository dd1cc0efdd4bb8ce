/*
 * Draws the document's markers with their IDs, frames and labels, and finds the marker under a
 * pixel. Drawing and finding both place a marker through pixel_of() and both read the list afresh,
 * so they agree without any stored state. They also depend on the same list order: draw() goes
 * forwards and marker_at() backwards.
 */
#include "views/map/overlays/map_markers.h"

#include <array>
#include <string>

#include "document/doc_state.h"
#include "document/parts/hf_marker.h"
#include "settings/styles/view_aspects.h"
#include "views/gdi_objects.h"
#include "views/map/map_geometry.h"
#include "views/map/overlays/map_text.h"

namespace mesaform {
namespace {

using quorin::int_point;
using quorin::pixel_rect;
using quorin::text_alignment;

constexpr int_point label_gap{5, 9};

// Which way a label lies from its marker, in the order of label_position.
constexpr std::array<int_point, 8> label_directions{
    {{0, -1}, {0, 1}, {1, 0}, {-1, 0}, {1, -1}, {-1, -1}, {1, 1}, {-1, 1}}};

// An ID that the font has no glyph for shows as a box, as the marker dialog warns.
void draw_id(quorin::dib& target, int_point centre, int id) {
    // An ID of 0 means that the marker shows none.
    if (id == 0) return;
    const std::string text = marker_id_text(id);
    const quorin::app_font& font = marker_font();
    const int width =
        quorin::app_font::has_glyph(id) ? font.glyph_metrics(id, false).width : font.measure_text(text).width;
    font.draw(target, centre.x - (width - 1) / 2 - 1, centre.y + baseline_drop, text, map_text_style());
}

}  // namespace

int_point map_markers::pixel_of(const hf_marker& marker) const {
    // The map looks straight down, so the height in y plays no part.
    const quorin::FVector position = marker.position().as<float>();
    return map_.grid_point_to_pane({position.x, position.z});
}

void map_markers::draw(quorin::drawing_context& dc, const markerset_view_aspects& style, bool frame_selected) const {
    // Each marker is finished before the next, so a later glyph may cover an earlier label.
    for (const hf_marker* marker : state_.markers.all()) {
        const int_point centre = pixel_of(*marker);
        glyph_.draw(dc, centre);
        if (style.incids) draw_id(dc.target(), centre, marker->id());
        if (frame_selected && marker->is_selected()) draw_frame(dc, centre);
        if (style.inccaps) draw_label(dc.target(), centre, *marker);
    }
}

void map_markers::draw_frame(quorin::drawing_context& dc, int_point centre) const {
    const quorin::dc_object_saver saved(dc);
    // The frame is square and goes by the glyph's width alone. A half width of 8 at centre 100
    // makes it run from 90 up to 112.
    const auto frame = pixel_rect::at(centre.x, centre.y, 2, 2).inflated(glyph_.half_size().x + 2);
    dc.set_brush(GDI_objects::hollow_brush);
    dc.set_pen(GDI_objects::black_pen);
    dc.rectangle(frame);
    // The white frame comes second, one pixel up and left, and leaves the black one showing beside
    // it on light ground.
    dc.set_pen(GDI_objects::white_pen);
    dc.rectangle(frame.translated(-1, -1));
}

void map_markers::draw_label(quorin::dib& target, int_point centre, const hf_marker& marker) const {
    const auto side = static_cast<std::size_t>(marker.captions.position);
    const marker_label label = marker_label_text(state_, marker);
    // The cast to an unsigned type makes a negative position very large, so this one comparison
    // keeps both kinds of bad position out of the table.
    if (label.line_count == 0 || side >= label_directions.size()) return;

    const int_point direction = label_directions[side];
    const int_point reach = glyph_.half_size() + label_gap;
    // A label above its marker is lifted by its extra lines, so that the last one, not the first,
    // stands at the gap. Three lines of 12 pixels are raised by 24.
    const int raised = direction.y < 0 ? (label.line_count - 1) * marker_font().line_height() : 0;
    // The text grows away from the marker: a label on the right starts at the gap and one on the
    // left ends there.
    const text_alignment alignment = direction.x == 0  ? text_alignment::centre
                                     : direction.x > 0 ? text_alignment::left
                                                       : text_alignment::right;
    marker_font().draw(target, centre.x + direction.x * reach.x - 1,
                       centre.y + direction.y * reach.y - raised + baseline_drop, label.text,
                       map_text_style(quorin::packed_color::white(), alignment));
}

pixel_rect map_markers::draw_ghost(quorin::drawing_context& dc, int_point centre) const {
    ghost_.draw(dc, centre);
    // The same corner that map_glyph::draw() uses. The two must change together, or the returned
    // box no longer fits the picture.
    const int_point corner = centre - ghost_.half_size();
    return pixel_rect::at(corner.x, corner.y, ghost_.size().width, ghost_.size().height);
}

hf_marker* map_markers::marker_at(int_point pixel) const {
    const int_point half = glyph_.half_size();
    // Relative to a marker's own pixel, so one box serves for the whole list.
    const quorin::int_rect around{1 - half.x, 1 - half.y, half.x, half.y};
    const std::vector<hf_marker*> markers = state_.markers.all();
    for (auto marker = markers.rbegin(); marker != markers.rend(); ++marker) {
        if (around.contains(pixel - pixel_of(**marker))) return *marker;
    }
    return nullptr;
}

std::vector<int_point> map_markers::selected_pixels() const {
    std::vector<int_point> pixels;
    for (const hf_marker* marker : state_.markers.all()) {
        // Not tested against the pane, so a selected marker out of view is listed too.
        if (marker->is_selected()) pixels.push_back(pixel_of(*marker));
    }
    return pixels;
}

}  // namespace mesaform
