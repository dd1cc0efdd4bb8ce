#include "formats/output/pane_pictures.h"

#include "document/doc.h"
#include "foundation/system/strips.h"
#include "images/dialogs/image_choosers.h"
#include "images/io/whole_bitmap_io.h"
#include "settings/prefs.h"
#include "ui/commands/command_table.h"
#include "ui/status/status_busy_scope.h"
#include "ui/status/status_text.h"
#include "views/map/map_pane.h"
#include "views/scene/scene_bitmap_provider.h"
#include "views/scene/scene_pane.h"
#include "views/shading/hf_shading_context.h"

using namespace quorin;

namespace mesaform {
namespace {

using enum data_format_id;

const std::vector<int> offered_depths = {8, 15, 16, 24, 32};
const std::vector<data_format_id> plain_formats = {bmp, gif, jpeg, png, tiff, tga, ppm, openexr, radiance};
const std::vector<data_format_id> alpha_formats = {png, tga, tiff};

image_choice offered(const std::vector<data_format_id>& formats) {
    return {.formats = formats, .default_format = preferences().bitmaps.format, .depths = offered_depths};
}

// The user chooses the file first, so that the status shows work only while there is some.
void choose_and_write(std::string_view title, const char* busy_text, image_output_ref& file, bitmap_provider& picture,
                      const std::vector<data_format_id>& formats) {
    if (!choose_image_output(title, file, offered(formats))) return;
    const status_busy_scope busy(busy_text);
    write_bitmap(file, picture, busy.reporter());
}

}  // namespace

masked_map_settings& masked_map_choice() {
    static masked_map_settings kept;
    return kept;
}

map_bitmap_provider::map_bitmap_provider(const hf_shading_context& shading, const mask_map16& selection, int_size size)
    : shading_(shading), selection_(selection), size_(size) {}

void map_bitmap_provider::mask_by_color(const _RGBcolor& color, bool through_hsv) {
    masked_ = true;
    mask_color_ = color;
    through_hsv_ = through_hsv;
}

double map_bitmap_provider::selection_at(int x, int y) const {
    return selection_.is_valid() && selection_.extents().contains(x, y)
               ? static_cast<double>(selection_.get_value(x, y)) / mask_map16::full_value
               : 0;
}

_RGBcolor map_bitmap_provider::get_rgb(int x, int y) {
    _RGBcolor color = shading_.shade_heixel(x, y);
    blend(x, y, {&color, 1});
    return color;
}

void map_bitmap_provider::blend(int x, int y, std::span<_RGBcolor> colors) const {
    if (!masked_) return;
    for (_RGBcolor& color : colors) {
        const auto t = static_cast<float>(1 - selection_at(x++, y));
        if (through_hsv_) {
            color.lerp_hsv(mask_color_, t);
        } else {
            color.lerp(mask_color_, t);
        }
    }
}

void map_bitmap_provider::shade_band(int first_row) {
    const int last_row = std::min(first_row + band_rows, size_.height) - 1;
    const auto width = static_cast<std::size_t>(size_.width);
    band_.resize(width * static_cast<std::size_t>(last_row - first_row + 1));
    constexpr int cost_of_a_heixel = 20;
    for_each_row(
        {0, first_row, size_.width - 1, last_row}, nullptr,
        [&](int row) {
            const std::span<_RGBcolor> colors(band_.data() + (row - first_row) * width, width);
            shading_.shade_patch(colors, {0, row, size_.width - 1, row}, 1, 1);
            blend(0, row, colors);
        },
        cost_of_a_heixel);
    band_top_ = first_row;
}

void map_bitmap_provider::get_rgb_row(int x, int y, std::span<_RGBcolor> colors) {
    if (band_top_ < 0 || y < band_top_ || y >= band_top_ + band_rows) shade_band(y);
    const auto width = static_cast<std::size_t>(size_.width);
    const _RGBcolor* row = band_.data() + static_cast<std::size_t>(y - band_top_) * width;
    std::copy_n(row + x, std::min(colors.size(), width - static_cast<std::size_t>(x)), colors.begin());
}

float map_bitmap_provider::get_alpha(int x, int y) {
    return alpha_ ? static_cast<float>(selection_at(x, y)) : 1;
}

void on_output_scene_to_bitmap(scene_pane& scene) {
    if (!scene.scene_dib().is_created()) return;
    scene_bitmap_provider picture(scene);
    choose_and_write("Output Scene to Bitmap", "Outputting scene to bitmap file...", scene.scene_bitmap_output, picture,
                     plain_formats);
}

void on_map_export_to_bitmap(map_pane& map) {
    doc& document = map.document();
    const hf_selection& selection = document.selection;
    bool alpha = false;
    bool color = false;
    if (selection.has_selection() && !selection.is_floating()) {
        masked_map_settings chosen = masked_map_choice();
        if (!run_map_pane_export_dialog(chosen)) return;
        masked_map_choice() = chosen;
        alpha = chosen.include_mask && chosen.method == map_masking::as_alpha;
        color = chosen.include_mask && chosen.method != map_masking::as_alpha;
    }

    hf_shading_context shading(map.owner());
    map.get_draw_settings(shading);
    shading.begin();
    map_bitmap_provider picture(shading, selection, document.hf.size());
    if (alpha) {
        picture.mask_by_alpha();
        choose_and_write("Output Masked Map Pane to Bitmap", "Exporting masked map to bitmap file...", map.image_output,
                         picture, alpha_formats);
    } else {
        if (color) picture.mask_by_color(masked_map_choice().mask_color, preferences().colors.blend_using_hsv);
        choose_and_write("Output Map Pane to Bitmap", "Exporting map to bitmap file...", map.image_output, picture,
                         plain_formats);
    }
    set_status_text("_");
    shading.end();
}

void add_pane_picture_commands(command_table& table) {
    table.add({
        {"scene.output_bitmap", "&Scene to Bitmap...", "", "Output the active window's scene pane to a bitmap file",
         on_output_scene_to_bitmap},
        {"map.output_image", "&Map to Bitmap...", "", "Export the overhead map view to a bitmap file",
         on_map_export_to_bitmap},
        {"map.export_bitmap", "&Export to Bitmap...", "", "Export the overhead map view to a bitmap file",
         on_map_export_to_bitmap},
    });
}

}  // namespace mesaform
