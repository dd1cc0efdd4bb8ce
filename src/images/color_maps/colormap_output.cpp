// A colour map as a report, as a picture, and in the languages of two renderers.
#include "foundation/app_identity.h"
#include "foundation/drawing/drawing_context.h"
#include "foundation/files/diskfile.h"
#include "foundation/text/format_text.h"
#include "foundation/text/text_utilities.h"
#include "images/bitmaps/pixel_levels.h"
#include "images/color_maps/colormap.h"

namespace quorin {
namespace {

std::string vector_text(const _RGBcolor& color) {
    return format_text("<%.3f, %.3f, %.3f>", color.r, color.g, color.b);
}

void write_blending_note(diskfile& file, const std::string& indent, const char* renderer) {
    // Line ends are written out as carriage return and line feed, here and in both colour maps.
    file.printf("%s// Note: %s was using HSV color blending, but %s uses RGB blending.\r\n", indent.c_str(),
                mesaform::program_name().c_str(), renderer);
}

// Polyray's heightfields stand from -128 to 128.
double polyray_height(const colormap_entry& entry) {
    // Position 0 gives -128, 0.25 gives -64 and 1 gives 128.
    return entry.position * 256 - 128;
}

}  // namespace

std::string colormap::describe() const {
    std::string text = format_text("Colormap '%s':\n\tPoints: %zu\n", name_.c_str(), entries_.size());
    for (const colormap_entry& entry : entries_) {
        // Clamping limits each channel to a byte, so a level above 1 is reported as FF.
        const auto [red, green, blue] = clamped_color(entry.color);
        append_format(text, "\t\tPosition: %.6f, color: %.2X%.2X%.2X\n", entry.position, red, green, blue);
    }
    return text;
}

void colormap::draw_preview(drawing_context& context, const pixel_rect& area, int slot_count) {
    // Called for its effect on byte_table_, which is rebuilt together with the float table. The
    // returned span is not needed.
    get_color_table(slot_count);
    for (int i = 0; i < area.height(); ++i) {
        // The product is taken in 64 bits, so a large table times a tall area does not overflow.
        // With 256 slots and 100 rows, row 0 at the bottom takes slot 0 and row 99 takes 255 * 99
        // / 100 = slot 252. The bytes are stored blue first and change order for the drawing call.
        const auto [blue, green, red] = byte_table_[std::int64_t{slot_count - 1} * i / area.height()];
        context.fill_rect(pixel_rect::at(area.left, area.bottom - i, area.width(), 1), {red, green, blue});
    }
}

void colormap::write_pov_color_map(diskfile& file, const std::string& indent) const {
    if (blends_using_hsv()) write_blending_note(file, indent, "POV-Ray");
    file.printf("%scolor_map {\r\n", indent.c_str());
    // One line for each entry is enough here, as the renderer blends between neighbouring
    // positions itself.
    for (const colormap_entry& entry : entries_)
        file.printf("%s\t[ %.3f color %s ]\r\n", indent.c_str(), entry.position, vector_text(entry.color).c_str());
    file.printf("%s} // color_map\r\n", indent.c_str());
}

void colormap::write_polyray_color_map(diskfile& file, const std::string& indent) const {
    if (blends_using_hsv()) write_blending_note(file, indent, "Polyray");
    file.printf("%scolor_map(\r\n", indent.c_str());
    // Each line describes an interval with the colours at both ends, so entries at 0, 0.5 and 1
    // give two lines, from -128 to 0 and from 0 to 128. Starting at 1 also leaves the list empty
    // for a map with fewer than two entries.
    for (std::size_t i = 1; i < entries_.size(); ++i) {
        const colormap_entry& lower = entries_[i - 1];
        const colormap_entry& upper = entries_[i];
        file.printf("%s\t[ %.3f, %.3f, %s, %s ]\r\n", indent.c_str(), polyray_height(lower), polyray_height(upper),
                    vector_text(lower.color).c_str(), vector_text(upper.color).c_str());
    }
    file.printf("%s) // color_map\r\n", indent.c_str());
}

}  // namespace quorin
