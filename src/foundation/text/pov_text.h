// Colours, vectors and textures as POV-Ray reads them. The command log shows colours and vectors the same way.
#pragma once

#include <string>
#include <string_view>

#include "foundation/color/color.h"
#include "foundation/geometry/vector.h"

namespace quorin {

class diskfile;
class io_ref;

std::string format_vector3(const FVector& vector);
std::string format_pov_color(const _RGBcolor& color);

void write_pov_color_rgbt(diskfile& file, const _RGBcolor& color, float opacity, std::string_view indent);

// Throws bad_filetype, with nothing written, for an image in a format that POV-Ray cannot read.
void write_pov_image_map(diskfile& file, const io_ref& image, bool repeat, std::string_view indent);

}  // namespace quorin
