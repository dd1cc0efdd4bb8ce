// The scene pane's picture as the image writers pull it, for Copy Scene, Scene to Bitmap and the scene exports. It
// copies the picture when it is made, so that a pane redrawn or resized meanwhile changes nothing of what is written.
#pragma once

#include "foundation/drawing/dib_pane.h"
#include "images/bitmaps/bitmap_provider.h"

namespace mesaform {

class scene_pane;

class scene_bitmap_provider : public quorin::bitmap_provider {
public:
    explicit scene_bitmap_provider(scene_pane& pane);

    // Copies the pane's picture again.
    void prepare();

    // The size of the copy.
    quorin::int_size get_size() override;

    quorin::_RGBcolor get_rgb(int x, int y) override;
    void get_rgb_row(int x, int y, std::span<quorin::_RGBcolor> colors) override;
    void get_color_row(int x, int y, std::span<quorin::packed_color> colors) override;

private:
    const std::uint8_t* row_start(int y);

    scene_pane& pane_;
    quorin::dib_pane image_;
    int cached_row_ = -1;
    const std::uint8_t* cached_row_start_ = nullptr;
};

}  // namespace mesaform
