/*
 * Looks up setting names by their position in fixed tables, and formats pixel values as lines of
 * text.
 */
#include "heightfield/display_names.h"

#include <span>

#include "foundation/errors/exceptions.h"
#include "foundation/text/number_text.h"

namespace quorin {
namespace {

// The position is the index of the setting: 2 is "Good". Reordering the words would rename
// existing settings.
constexpr const char* lighting_qualities[] = {"None", "Quick", "Good", "Better", "Best"};
constexpr const char* wireframe_styles[] = {"Full", "X-axis lines only", "Z-axis lines only", "Point cloud"};

// Checks both ends before indexing: of the four wireframe styles 3 is the last, while 4 and -1
// throw.
const char* name_in(std::span<const char* const> names, int index) {
    if (index < 0 || index >= std::ssize(names)) throw enum_error(index);
    return names[index];
}

}  // namespace

const char* lighting_quality_name(int index) {
    return name_in(lighting_qualities, index);
}

const char* wireframe_style_name(int index) {
    return name_in(wireframe_styles, index);
}

void append_px_line(std::string& text, std::string_view label, double value) {
    text += std::string(label) + " " + format_number(value, 6, ',') + " px\r\n";
}

}  // namespace quorin
