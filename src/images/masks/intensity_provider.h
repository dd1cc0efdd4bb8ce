// Intensity maps as grey pictures, for the image writers. A map must outlive its provider.
#pragma once

#include <memory>

#include "images/bitmaps/bitmap_provider.h"

namespace quorin {

class intensity_map;
class intensity_map16;

class intensity_provider : public bitmap_provider {
public:
    explicit intensity_provider(const intensity_map& map);

    int_size get_size() override;
    _RGBcolor get_rgb(int x, int y) override;
    double get_gray(int x, int y) override;
    void get_gray_row(int x, int y, std::span<double> greys) override;

private:
    const intensity_map& map_;
};

class mask16_provider final : public intensity_provider {
public:
    explicit mask16_provider(const intensity_map16& map);

    std::uint8_t get_index(int x, int y) override;  // the high byte

private:
    const intensity_map16& words_;
};

// Throws code_error unless the map has 16 bits.
std::unique_ptr<bitmap_provider> make_provider(const intensity_map& map);

}  // namespace quorin
