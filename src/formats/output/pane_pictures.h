// Pictures of a document window's panes as image files: the scene pane's last picture, and the map at one pixel per
// heixel, optionally masked by the selection.
#pragma once

#include <memory>
#include <vector>

#include "foundation/color/color.h"
#include "images/bitmaps/bitmap_provider.h"
#include "images/io/dataset_transfer.h"

namespace quorin {
class command_table;
class mask_map16;
}  // namespace quorin

namespace mesaform {

class hf_shading_context;
class map_pane;
class scene_pane;

enum class map_masking { as_alpha = 0, as_color = 1 };

// Kept while the program runs.
struct masked_map_settings {
    bool include_mask = true;
    map_masking method = map_masking::as_alpha;
    quorin::_RGBcolor mask_color{1, 0, 0};
};
masked_map_settings& masked_map_choice();

// Asks whether and how the exported map is masked. False when cancelled.
bool run_map_pane_export_dialog(masked_map_settings& settings);

// The map's colours, heixel by heixel; masked by colour, an unselected heixel takes the mask colour and a partly
// selected one lies between; masked by alpha, the selection is the alpha channel.
class map_bitmap_provider : public quorin::bitmap_provider, public quorin::rows_made_ahead {
public:
    map_bitmap_provider(const hf_shading_context& shading, const quorin::mask_map16& selection, quorin::int_size size);
    ~map_bitmap_provider() override;

    void mask_by_color(const quorin::_RGBcolor& color, bool through_hsv);
    void mask_by_alpha() { alpha_ = true; }

    quorin::int_size get_size() override { return size_; }
    bool has_alpha() override { return alpha_; }
    quorin::_RGBcolor get_rgb(int x, int y) override;
    void get_rgb_row(int x, int y, std::span<quorin::_RGBcolor> colors) override;
    void get_color_row(int x, int y, std::span<quorin::packed_color> colors) override;
    float get_alpha(int x, int y) override;
    double selection_at(int x, int y) const;

    // The other cores colour bands of rows ahead of the writer, as far as a ring of them reaches.
    void write_while_making_rows(quorin::pixel_layout layout, const std::function<void()>& write) override;

private:
    // Rows are shaded a band at a time, on all cores, since a writer asks for them in order.
    static constexpr int band_rows = 64;
    class bands_ahead;

    void shade_band(int first_row);
    void shade_row(int row, std::span<quorin::_RGBcolor> colors) const;
    void blend(int x, int y, std::span<quorin::_RGBcolor> colors) const;

    const hf_shading_context& shading_;
    const quorin::mask_map16& selection_;
    quorin::int_size size_;
    quorin::_RGBcolor mask_color_;
    bool masked_ = false;
    bool through_hsv_ = false;
    bool alpha_ = false;
    std::vector<quorin::_RGBcolor> band_;
    int band_top_ = -1;
    std::unique_ptr<bands_ahead> ahead_;  // while a write runs
};

void on_output_scene_to_bitmap(scene_pane& scene);
void on_map_export_to_bitmap(map_pane& map);

void add_pane_picture_commands(quorin::command_table& table);

}  // namespace mesaform
