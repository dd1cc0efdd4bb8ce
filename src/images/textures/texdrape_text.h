// An image map as the scene files of POV-Ray and VRML state it.
#pragma once

#include <string_view>

namespace quorin {

class diskfile;
class io_ref;
class texdrape;

void write_vrml_texture_transform(diskfile& file, const texdrape& map, std::string_view indent, bool flip_z);
void write_vrml_texture_coordinates(diskfile& file, const texdrape& map);

void write_pov_transform(diskfile& file, const texdrape& map);

struct pov_texture_options {
    const io_ref* target = nullptr;  // the file to name in place of the image's own
    bool convert = false;            // and to make from it first
    bool uv_mapping = false;
    bool centre = false;  // for a heightfield that lies around the origin
};

// The whole texture block. Throws text_error when the map has no image.
void write_povray_texture(diskfile& file, const texdrape& map, const pov_texture_options& options = {});

}  // namespace quorin
