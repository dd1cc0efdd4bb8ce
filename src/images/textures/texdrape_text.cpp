/*
 * Writes an image map's placement as POV-Ray and VRML text. write_povray_texture emits a whole
 * texture block and picks one of two placements for it, while the other public functions each
 * write a single piece. The numbers come from the placement fields, except the texture
 * coordinates, which go through the map's transform, so update_transform must have run after the
 * last change.
 */
#include "images/textures/texdrape_text.h"

#include <string>

#include "foundation/errors/exceptions.h"
#include "foundation/files/diskfile.h"
#include "foundation/numbers/angles.h"
#include "foundation/text/pov_text.h"
#include "images/io/whole_bitmap_io.h"
#include "images/textures/texdrape.h"

namespace quorin {
namespace {

// The flip puts the image's first row at y 0, from where offset_z counts: y 1 becomes -1, then 0.
// The image is centred on the origin next, so that scale and rotation act about its middle.
void write_uv_placement(diskfile& file, const texdrape& map) {
    file.puts("\t\t\tscale <1, -1, 1>\r\n");
    file.puts("\t\t\ttranslate 1*y\r\n");
    file.puts("\t\t\ttranslate -1*<0.5, 0.5, 0>\r\n");
    file.printf("\t\t\tscale <%.4f, %.4f, 1>\r\n", map.scale_x, map.scale_z);
    file.printf("\t\t\trotate z*%.4f\r\n", -map.angle);
    file.printf("\t\t\ttranslate <%.4f, %.4f, 0>\r\n", map.offset_x, map.offset_z);
}

void write_ground_placement(diskfile& file, const texdrape& map, bool centre) {
    constexpr std::string_view to_origin = "\t\t\ttranslate -1*<0.5, 0, 0.5>\r\n";
    file.puts("\t\t\trotate x*90 // lay XY image map down onto XZ heightfield plane\r\n");
    file.puts(to_origin);
    file.printf("\t\t\tscale <%.4f, 1, %.4f>\r\n", map.scale_x, map.scale_z);
    file.printf("\t\t\trotate y*%.4f\r\n", -map.angle);
    // Coming after the rotation, this second shift moves the finished map by half a unit: an
    // offset_x of 0.5 ends at 0.
    if (centre) file.puts(to_origin);
    // The turn about x leaves the image's first row at z 1, so an offset_z of 0.25 becomes 0.75.
    file.printf("\t\t\ttranslate <%.4f, 0, %.4f>\r\n", map.offset_x, 1 - map.offset_z);
}

}  // namespace

void write_vrml_texture_transform(diskfile& file, const texdrape& map, std::string_view indent, bool flip_z) {
    const std::string margin(indent);
    const char* tab = margin.c_str();
    file.printf("%stextureTransform TextureTransform\r\n", tab);
    file.printf("%s{\r\n", tab);
    file.printf("%s\tcenter      -0.5 -0.5\r\n", tab);
    file.printf("%s\trotation    %.4f\r\n", tab, to_radians(map.angle));
    // VRML transforms the coordinates and not the image, so values are inverted: a scale_x of 2
    // gives 0.5, an offset_x of 0.75 gives -0.25.
    file.printf("%s\tscale       %.4f %.4f\r\n", tab, 1 / map.scale_x, 1 / (flip_z ? -map.scale_z : map.scale_z));
    file.printf("%s\ttranslation %.4f %.4f\r\n", tab, -(map.offset_x - 0.5), -(map.offset_z - 0.5));
    file.printf("%s}\r\n", tab);
}

void write_vrml_texture_coordinates(diskfile& file, const texdrape& map) {
    file.puts("TextureCoordinates [");
    // The first row's corners, where v is 1, come before the last row's. Wrapped values would lose
    // the repeats of a tiled image.
    for (const FPoint corner : {FPoint{0, 1}, FPoint{1, 1}, FPoint{0, 0}}) {
        const FPoint uv = map.unwrapped_uv(corner);
        file.printf(" %.4f %.4f ", uv.x, uv.y);
    }
    const FPoint last = map.unwrapped_uv({1, 0});
    file.printf(" %.4f %.4f ]\r\n", last.x, last.y);
}

void write_pov_transform(diskfile& file, const texdrape& map) {
    file.puts("\ttranslate -1*<0.5, 0, 0.5>\r\n");
    file.printf("\tscale <%.4f, 1, %.4f>\r\n", map.scale_x, map.scale_z);
    file.printf("\trotate < 0, %.4f, 0>\r\n", -map.angle);
    file.printf("\ttranslate <%.4f, 0, %.4f>\r\n", map.offset_x, map.offset_z);
}

void write_povray_texture(diskfile& file, const texdrape& map, const pov_texture_options& options) {
    if (!map.image()) throw text_error("texdrape invalid");
    const io_ref& source = map.image()->source();
    const io_ref& named = options.target ? *options.target : source;
    // Runs before any text is written, and is skipped when both paths are equal, as they are
    // without a target.
    if (options.convert && named.path() != source.path()) convert_image_file(source, named);

    file.puts("\r\n\ttexture\r\n\t{\r\n");
    if (options.uv_mapping) file.puts("\t\tuv_mapping\r\n");
    file.puts("\t\tpigment\r\n\t\t{\r\n");
    write_pov_image_map(file, named, map.tiled, "\t\t\t");
    if (options.uv_mapping)
        write_uv_placement(file, map);
    else
        write_ground_placement(file, map, options.centre);
    file.puts("\t\t}\r\n\t} // texture\r\n\r\n");
}

}  // namespace quorin
