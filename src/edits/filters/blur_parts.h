// What the motion, zoomed and radial blurs have in common.
#pragma once

#include <string>

#include "foundation/text/number_text.h"
#include "georef/measures/ground_measure.h"
#include "ui/forms/dialog_form.h"

namespace mesaform {

// A number and a point, as the edits' descriptions give them.
inline std::string described(double number) {
    return quorin::format_number(number, 3, ',');
}

inline std::string described(const ground_point_measure& point) {
    return "(" + point.x.text + ", " + point.z.text + ")";
}

inline void add_center_fields(quorin::dialog_form& form, ground_point_measure& center) {
    form.add_measure("&Center:", center.x, {.width = 14, .suffix = "west-east", .log_name = "m_x"});
    form.add_measure(" ", center.z, {.width = 14, .suffix = "north-south", .log_name = "m_z"})
        .named("Center north-south");
}

}  // namespace mesaform
