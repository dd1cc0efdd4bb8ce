#include "edits/shapes/shape_draw.h"

#include <algorithm>
#include <array>

#include "edits/macros/macro_args.h"
#include "edits/macros/macro_keywords.h"
#include "foundation/numbers/to_int.h"
#include "foundation/text/format_text.h"
#include "heightfield/drawing/line.h"
#include "heightfield/drawing/shape_params.h"
#include "heightfield/drawing/shapes.h"
#include "ui/commands/command_table.h"

namespace mesaform {
namespace {

using quorin::int_rect;

struct kind_texts {
    const char* title;
    const char* description;  // of the extent
    const char* macro_word;
};

constexpr std::array<kind_texts, 3> texts_by_kind{{
    {"Draw Line Shape", "Draw line shape %s", "draw_line"},
    {"Draw Rectangle Shape", "Draw rectangle shape %s", "draw_rect"},
    {"Draw Ellipse Shape", "Draw elliptical shape %s", "draw_ellipse"},
}};

const kind_texts& texts_of(shape_kind kind) {
    return texts_by_kind.at(static_cast<std::size_t>(kind));
}

// A wider stroke covers no post that this one leaves out, and its half-widths stay far from overflowing.
double widest_stroke(const quorin::heightfield& grid) {
    constexpr int sides_across = 3;
    return static_cast<double>(sides_across) * std::max(grid.width(), grid.breadth());
}

quorin::hf_line_params line_params(const shape_drawing& shape) {
    return {shape.from,       shape.to,         shape.stroke_elev, shape.stroke_elev,
            shape.line_width, shape.line_width, shape.blend_mode,  shape.antialias};
}

quorin::hf_shape_params outline_params(const shape_drawing& shape) {
    return {.bounds = int_rect::between(shape.from, shape.to),
            .fill = shape.fill,
            .stroke = shape.line_width > 0,
            .fill_elevation = static_cast<float>(shape.fill_elev),
            .stroke_elevation = static_cast<float>(shape.stroke_elev),
            .stroke_width = quorin::to_int(shape.line_width),
            .merge = shape.blend_mode};
}

}  // namespace

shape_draw_edit::shape_draw_edit(shape_kind kind) : hf_edit({texts_of(kind).title, {}, {}}), kind_(kind) {}

void shape_draw_edit::set_shape(const shape_drawing& shape) {
    shape_ = shape;
    make_description(quorin::format_text("from %d, %d to %d, %d", shape.from.x, shape.from.y, shape.to.x, shape.to.y));
}

void shape_draw_edit::make_description(const std::string& extent) {
    description = quorin::format_text(texts_of(kind_).description, extent.c_str());
}

int_rect shape_draw_edit::reach() const {
    return kind_ == shape_kind::line ? line_params(shape_).reach() : outline_params(shape_).reach();
}

void shape_draw_edit::perform(doc_state& state) {
    switch (kind_) {
        case shape_kind::line: return quorin::draw_line(state.hf, line_params(shape_));
        case shape_kind::rectangle: return quorin::draw_rect(state.hf, outline_params(shape_));
        case shape_kind::ellipse: return quorin::draw_ellipse(state.hf, outline_params(shape_));
    }
}

void shape_draw_edit::save_backing_store(doc_state& state, int budget_kb) {
    backing_area = reach();
    save_hf_backing_store(state, budget_kb, backing_store, backing_area, true);
}

// draw_rect from "<x>" "<z>" to "<x>" "<z>" [fill true fill_elev "<elevation>"]
//     [linewidth "<distance>" stroke_elev "<elevation>"] [style <blend mode>] [antialias true]
//
// Elevations are absolute whatever the style, as stored macros have always had them.
void shape_draw_edit::read_macro_args(quorin::script_args& args, doc_state& state) {
    const ground_point_measure from = get_ground_point_measure(args, "from", state);
    const ground_point_measure to = get_ground_point_measure(args, "to", state);
    shape_drawing shape;
    shape.fill = get_boolean(args, "fill", false);
    if (shape.fill) shape.fill_elev = get_elev_measure(args, "fill_elev", state).to_raw();

    const int width = get_ground_measure(args, "linewidth", state, "0 px").to_pixel_distance_rounded();
    const double widest = widest_stroke(state.hf);
    shape.line_width = std::clamp(static_cast<double>(width), -widest, widest);
    if (width != 0) shape.stroke_elev = get_elev_measure(args, "stroke_elev", state).to_raw();

    shape.blend_mode = get_blend_mode(args, "style", quorin::merge_mode::replace);
    shape.antialias = get_boolean(args, "antialias", false);
    shape.from = from.to_pixel_position_point();
    shape.to = to.to_pixel_position_point();

    shape_ = shape;
    make_description(quorin::format_text("from %s, %s to %s, %s", from.x.text.c_str(), from.z.text.c_str(),
                                         to.x.text.c_str(), to.z.text.c_str()));
}

void add_shape_draw_commands(quorin::command_table&) {
    std::vector<macro_keyword> words;
    for (const shape_kind kind : {shape_kind::line, shape_kind::rectangle, shape_kind::ellipse}) {
        words.push_back({texts_of(kind).macro_word, maker_of<shape_draw_edit>(kind), while_floating::refused});
    }
    add_macro_keywords(words);
}

}  // namespace mesaform
