// What a document keeps of the last raytrace into an image file.
#pragma once

#include <cstdint>

#include "foundation/archive/archivable.h"
#include "images/io/image_io_ref.h"

namespace mesaform {

struct disk_render_settings : quorin::archivable {
    quorin::image_output_ref output;  // only its path is stored
    std::int32_t width = 1024;
    std::int32_t height = 768;

    bool partial = false;  // render only these rows, which count from 1
    std::int32_t first_row = 1;
    std::int32_t last_row = 768;

    bool bottom_up = false;  // kept for the dialog; the raytracer does not read it
    bool minimize = false;   // the main window, while rendering
    bool shut_down = false;  // the computer, after a complete render; never stored

    void archive(const quorin::archiver& ar) override;
};

}  // namespace mesaform
