/*
 * Formats the span of levels as integers for parameter descriptions; the count includes both ends,
 * so 1 to 255 gives 255 levels.
 */
#include "formats/builtin/image_levels.h"

#include "foundation/numbers/to_int.h"
#include "foundation/text/format_text.h"

namespace quorin {

std::string level_span_description(const hf_io_params& params) {
    const int low = to_int(params.span_low);
    const int high = to_int(params.span_high);
    const std::string levels = low != 0 ? format_text(" (%d levels)", high - low + 1) : std::string();
    return format_text("Span: %d to %d%s\n", low, high, levels.c_str());
}

}  // namespace quorin
