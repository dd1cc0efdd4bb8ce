// What the formats that store elevations as the levels of a picture have in common.
#pragma once

#include <string>

#include "formats/io/hf_io_params.h"

namespace quorin {

// "Span: 0 to 255\n", with the count of levels when the span does not start at 0.
std::string level_span_description(const hf_io_params& params);

}  // namespace quorin
