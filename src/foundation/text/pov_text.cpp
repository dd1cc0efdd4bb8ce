/*
 * Builds POV-Ray scene text from vectors, colours and images, with three decimals for each number.
 * The format functions return strings; the write functions put one indented line, ended by CR LF,
 * into a diskfile.
 */
#include "foundation/text/pov_text.h"

#include "foundation/datasets/io_ref.h"
#include "foundation/errors/exceptions.h"
#include "foundation/files/diskfile.h"
#include "foundation/text/format_text.h"

namespace quorin {
namespace {

const char* pov_image_type(data_format_id format) {
    switch (format) {
        case data_format_id::jpeg: return "jpeg";
        case data_format_id::tiff: return "tiff";
        case data_format_id::png: return "png";
        case data_format_id::ppm: return "ppm";
        case data_format_id::tga: return "tga";
        case data_format_id::bmp: return "bmp";
        default: throw bad_filetype();
    }
}

// A quote in a file's name must not end the string, or the rest of the name would be read as scene text.
std::string pov_string(const pathspec& path) {
    std::string text = "\"";
    for (const char letter : path.native()) {
        if (letter == '"') text += '\\';
        text += letter;
    }
    return text + '"';
}

}  // namespace

std::string format_vector3(const FVector& vector) {
    return format_text("<%.3f, %.3f, %.3f>", vector.x, vector.y, vector.z);
}

std::string format_pov_color(const _RGBcolor& color) {
    // Orange comes out as "color <1.000, 0.500, 0.000>".
    return "color " + format_vector3({color.r, color.g, color.b});
}

void write_pov_color_rgbt(diskfile& file, const _RGBcolor& color, float opacity, std::string_view indent) {
    file.puts(indent);
    // The fourth number is transparency, the reverse of opacity: 0.25 opaque is written as 0.750.
    file.printf("color rgbt <%.3f, %.3f, %.3f, %.3f>\r\n", color.r, color.g, color.b, 1 - opacity);
}

void write_pov_image_map(diskfile& file, const io_ref& image, bool repeat, std::string_view indent) {
    // Looked up before the first puts(), because it may throw and must not leave half a line in
    // the file.
    const char* type = pov_image_type(image.format());
    file.puts(indent);
    // An image map tiles the plane by default; "once" is what stops it.
    file.printf("image_map { %s %s map_type 0 interpolate 2 %s }\r\n", type, pov_string(image.path()).c_str(),
                repeat ? "" : "once");
}

}  // namespace quorin
