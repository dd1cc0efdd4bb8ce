// The edits that draw a line, a rectangle or an ellipse into the elevations: the shape tools make them at the release
// of a drag, and the macro words "draw_line", "draw_rect" and "draw_ellipse" from their lines.
#pragma once

#include <string>

#include "document/edits/hf_edit.h"
#include "foundation/geometry/int_rect.h"
#include "heightfield/merge_function.h"

namespace mesaform {

enum class shape_kind { line, rectangle, ellipse };

// Elevations are raw, and the width is in heixels.
struct shape_drawing {
    double fill_elev = 0;
    double stroke_elev = 0;
    double line_width = 1;
    quorin::int_point from;  // an end of the line, or a corner
    quorin::int_point to;
    quorin::merge_mode blend_mode = quorin::merge_mode::replace;
    bool fill = false;       // rectangle and ellipse
    bool antialias = false;  // line
};

class shape_draw_edit : public hf_edit {
public:
    explicit shape_draw_edit(shape_kind kind);

    // As a tool draws it: the description names the heixels of its ends.
    void set_shape(const shape_drawing& shape);
    const shape_drawing& shape() const { return shape_; }
    shape_kind kind() const { return kind_; }

    void perform(doc_state& state) override;
    void read_macro_args(quorin::script_args& args, doc_state& state) override;
    quorin::optional_rect changed_area() const override { return reach(); }
    void save_backing_store(doc_state& state, int budget_kb) override;

private:
    void make_description(const std::string& extent);
    quorin::int_rect reach() const;

    shape_kind kind_;
    shape_drawing shape_;
};

}  // namespace mesaform
