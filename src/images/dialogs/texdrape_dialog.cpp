/*
 * Edits how a texture lies on its surface and which image it uses, with a live preview.
 * edit_texdrape runs the dialog on the map itself and on a copy of its image reference, which the
 * buttons change at once and which reaches the caller only on confirmation. At each refresh the
 * fields are gathered into a texture_placement, mapped to pane pixels and drawn. The fields hold
 * percentages where the placement holds fractions, so values are converted on the way in and out.
 */
#include "images/dialogs/texdrape_dialog.h"

#include <QLabel>
#include <QPixmap>
#include <algorithm>
#include <array>
#include <string>

#include "foundation/drawing/dib_pane.h"
#include "foundation/drawing/drawing_context.h"
#include "foundation/numbers/to_int.h"
#include "images/bitmaps/bitmap.h"
#include "images/dialogs/image_choosers.h"
#include "images/textures/texdrape.h"
#include "platform/screen/dib_image.h"
#include "ui/dialogs/rugged_dialog.h"
#include "ui/forms/path_fields.h"

namespace quorin {
namespace {

constexpr int_size preview_size{200, 200};
constexpr float percent = 100;

// From the image, a unit square around the origin, to the pixels of a pane.
affine2d to_pane(const texture_placement& placement, int_size pane) {
    const auto width = static_cast<float>(pane.width);
    const auto height = static_cast<float>(pane.height);
    // The minus sign turns the image's upward axis into pane rows that count downwards. On a pane
    // 800 wide an offset_x of 0.25 gives e = 200. Offset, rotation and scale do not commute, so
    // the order of these steps is part of the result.
    affine2d mapping{.a = width, .d = -height, .e = width * placement.offset_x, .f = height * placement.offset_z};
    mapping.rotate(placement.angle);
    mapping.concat({.a = placement.scale_x, .d = placement.scale_z});
    return mapping;
}

int_point pixel_at(const affine2d& mapping, float u, float v) {
    // Two clamped coordinates differ by 2e8 at most, which an int holds with room to spare.
    constexpr float far_away = 1e8f;  // whatever is typed, differences of coordinates must not overflow
    const FPoint place = mapping.transform({u, v});
    return {to_int(std::clamp(place.x, -far_away, far_away)), to_int(std::clamp(place.y, -far_away, far_away))};
}

void draw_repeats(drawing_context& dc, const affine2d& mapping) {
    constexpr int repeats = 70;  // to each side
    constexpr float end = repeats + 0.5f;
    dc.set_pen(pen{packed_color::grey(128), 2});
    // The edges lie halfway between whole numbers, from -70.5 to 70.5. That makes 142 lines each
    // way around 141 cells, the middle one being the image itself, and explains the extra step at
    // the end of the loop.
    for (int i = -repeats; i <= repeats + 1; ++i) {
        const float edge = static_cast<float>(i) - 0.5f;
        dc.line(pixel_at(mapping, edge, -end), pixel_at(mapping, edge, end));
        dc.line(pixel_at(mapping, -end, edge), pixel_at(mapping, end, edge));
    }
}

void draw_outline(drawing_context& dc, const affine2d& mapping) {
    dc.set_pen(pen{packed_color::grey(0), 8});
    // Three strokes, the second one pixel to the side and the third one pixel down, thicken the
    // outline. On the enlarged pane such a shift is a quarter of a final pixel.
    for (const int_point shift : {int_point{0, 0}, {1, 0}, {0, 1}}) {
        const auto corner = [&](float u, float v) { return pixel_at(mapping, u, v) + shift; };
        const std::array corners{corner(-0.5f, -0.5f), corner(0.5f, -0.5f), corner(0.5f, 0.5f), corner(-0.5f, 0.5f)};
        dc.stroke_path(drawing_path::polygon(corners));
    }
}

class texdrape_dialog : public CRuggedDialog {
public:
    texdrape_dialog(texture_placement& placement, image_input_ref& texture, const std::string& kind_name,
                    data_format_id default_format)
        : CRuggedDialog(kind_name + " Texture Properties", "annotate/tx.htm") {
        add_path_label(form(), "Bitmap:", [&texture] { return texture.path().str(); });
        dialog_form& buttons = form().add_row(" ");
        // The name and the default format are captured by copy, since the constructor's parameters
        // may be gone when the button is pressed. The texture is captured by reference, so it must
        // outlive the dialog.
        buttons.add_button("&Change...", [=, this, &texture] {
            // The result can be ignored: after a cancel the reference is unchanged, and the
            // refresh just shows the same path again.
            choose_image_input("Choose " + kind_name + " Texture Bitmap", texture, {.default_format = default_format});
            form().refresh_items();
        });
        const auto detach = [this, &texture] {
            // The empty path is what marks the image as detached. The format is kept, so a later
            // "Change" starts from it if it is not none.
            texture.set_location({}, texture.format());
            form().refresh_items();
        };
        buttons.add_button("&Detach", detach).enabled_when([&texture] { return !texture.path().empty(); });

        dialog_form& columns = form().add_row();
        // The placement fields must be made before the preview, whose refresh handler reads them
        // through pointers that are not set until then.
        add_placement(columns.add_section(), placement);
        add_preview(columns.add_group("Preview"));
    }

private:
    static number_field& add_percent(dialog_form& part, std::string_view label, float& fraction, double min,
                                     double max) {
        // A stored 0.25 is shown as 25, and a typed 25 is stored as 0.25. The limits are in
        // percent too.
        return part.add_real(label,
                             {[&fraction] { return fraction * percent; },
                              [&fraction](double typed) { fraction = static_cast<float>(typed) / percent; }},
                             {.min = min, .max = max, .suffix = "%"});
    }

    void add_placement(dialog_form& part, texture_placement& placement) {
        offset_x_ = &add_percent(part, "&Offset:", placement.offset_x, -10000, 10000);
        // What the user sees as y is the placement's z.
        offset_y_ = &add_percent(offset_x_->beside(), "", placement.offset_z, -10000, 10000).named("Offset y");
        // The lower limit keeps a saved scale above zero: 0.001 % is a factor of 0.00001.
        scale_x_ = &add_percent(part, "&Scale:", placement.scale_x, 0.001, 100000);
        scale_y_ = &add_percent(scale_x_->beside(), "", placement.scale_z, 0.001, 100000).named("Scale y");
        angle_ = &part.add_real("&Angle:", placement.angle, {.min = -360, .max = 360, .suffix = "° counterclockwise"});
        tile_ = &part.add_check("&Tile", placement.tiled);
        const auto is_placed_by_hand = part.add_check("&Use coordinate system", placement.use_cs).unchecked();
        for (number_field* field : {offset_x_, scale_x_, angle_}) field->enabled_when(is_placed_by_hand);
        part.add_button("&Reset", [this] { reset(); });
    }

    void add_preview(dialog_form& part) {
        auto* picture = new QLabel;
        picture->setFrameShape(QFrame::Box);
        picture->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        part.add_widget("", picture).named("Outline");
        // The picture is drawn from what the fields hold now, not from the placement, which may
        // not have received those values yet.
        form().on_refresh([this, picture] {
            picture->setPixmap(QPixmap::fromImage(to_qimage(draw_placement_preview(typed(), preview_size))));
        });
    }

    texture_placement typed() const {
        // A field without a valid number counts as 0. For a scale this leaves the preview blank,
        // because draw_placement_preview draws nothing at a scale of zero.
        const auto number = [](const number_field* field) { return static_cast<float>(field->value().value_or(0)); };
        return {.tiled = tile_->value(),
                .angle = number(angle_),
                .offset_x = number(offset_x_) / percent,
                .offset_z = number(offset_y_) / percent,
                .scale_x = number(scale_x_) / percent,
                .scale_z = number(scale_y_) / percent};
    }

    // Puts the defaults of texture_placement into the fields only, so cancelling still discards
    // them. The choice of image and the coordinate system check are left alone.
    void reset() {
        const texture_placement plain;
        offset_x_->set_value(plain.offset_x * percent);
        offset_y_->set_value(plain.offset_z * percent);
        scale_x_->set_value(plain.scale_x * percent);
        scale_y_->set_value(plain.scale_z * percent);
        angle_->set_value(plain.angle);
        tile_->set_value(plain.tiled);
        form().refresh_items();
    }

    number_field* offset_x_;
    number_field* offset_y_;
    number_field* scale_x_;
    number_field* scale_y_;
    number_field* angle_;
    check_field* tile_;
};

}  // namespace

dib draw_placement_preview(const texture_placement& placement, int_size size) {
    // Drawn at four times the size and shrunk, for smooth lines.
    dib pane(4 * size.width, 4 * size.height, 8);
    pane.fill(packed_color::white());
    // A scale of zero would flatten the image to a line, so the pane stays white. The block also
    // ends the drawing context before the pane is shrunk.
    if (placement.scale_x != 0 && placement.scale_z != 0) {
        const affine2d mapping = to_pane(placement, pane.size());
        drawing_context dc(pane);
        if (placement.tiled) draw_repeats(dc, mapping);
        draw_outline(dc, mapping);
    }
    return pane.shrink_by_4().value();
}

bool edit_texdrape(texdrape& map, image_input_ref& chosen, std::string_view kind_name, data_format_id default_format) {
    // A map without an image starts from an empty reference.
    image_input_ref texture = map.image() ? map.image()->source() : image_input_ref();
    if (!texdrape_dialog(map, texture, std::string(kind_name), default_format).confirmed()) return false;
    map.rotate_by(0);  // into 0..360
    // Comes last, so that the transform is worked out from the confirmed placement and the
    // normalised angle.
    map.update_transform();
    chosen = texture;
    return true;
}

}  // namespace quorin
