// The two captions that are written on the frames of an animation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/archive/archivable.h"

namespace mesaform {

struct frame_caption {
    static constexpr std::size_t max_length = 500;  // in stored bytes

    std::string text;
    std::int32_t x_placement = 1;
    std::int32_t y_placement = 2;
};

struct captioner : quorin::archivable {
    frame_caption main;
    frame_caption sub;

    void archive(const quorin::archiver& ar) override;
};

}  // namespace mesaform
