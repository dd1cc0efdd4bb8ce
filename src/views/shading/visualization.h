// What a view lays over the heightfield and the water to give them their colours.
#pragma once

#include <span>

#include "foundation/archive/archivable.h"
#include "images/color_maps/colormap.h"
#include "images/textures/texdrape.h"

namespace mesaform {

struct hf_visualization : quorin::archivable {
    quorin::colormap colormap;
    quorin::texdrape texture;

    // With the colours and the blending of the preferences.
    hf_visualization();

    // Both build the colour map's table at the size that the preferences give.
    bool make_usable(double low, double high);
    std::span<const quorin::_RGBcolor> color_table();

    void archive(const quorin::archiver& ar) override;
};

struct water_visualization : quorin::archivable {
    quorin::texdrape texture;

    void archive(const quorin::archiver& ar) override;
};

}  // namespace mesaform
