// The camera as the statement of a scene language: what the scene exporters write into their files, and what the
// clipboard commands copy. Every line ends in "\r\n", and the numbers never follow the locale.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "foundation/geometry/int_rect.h"
#include "foundation/geometry/vector.h"

namespace quorin {

class camera;

// The numbers are those by which the output commands know their formats.
enum class camera_text_form {
    raw = 0,  // for diagnostics; so is any number that is no language
    povray = 39,
    renderman = 40,
    vrml = 41,
    polyray = 42,
};

struct camera_text_options {
    int_size image;                  // of the picture to be rendered, in pixels
    bool header = false;             // a comment line that names the generator
    double scale = 1;                // of the positions, as the scene file is scaled
    std::optional<FVector> look_at;  // a comment of the POV-Ray form
    std::string_view generator;      // "(unknown)" when empty
};

std::string write_as_text(const camera& eye, camera_text_form form, const camera_text_options& options = {});

}  // namespace quorin
