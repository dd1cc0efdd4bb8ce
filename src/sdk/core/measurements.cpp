#include "sdk/core/measurements.h"

#include <array>
#include <charconv>
#include <string>

#include "sdk/core/host_table.h"

namespace mesaform::sdk {
namespace {

MSF_OBJECT* coordinate_system() {
    return require_entry<&MSF_HOST_TABLE::find_object>()(nullptr, "/docs/current/coordsys");
}

double text_to_value(std::string_view text, int32_t axis, int32_t real_units) {
    std::string copy(text);
    double value = 0;
    call_or_throw<&MSF_HOST_TABLE::convert_measurement>(coordinate_system(), axis, real_units, MSF_TEXT_TO_VALUE,
                                                        copy.data(), &value);
    return value;
}

}  // namespace

double measure_text_to_value(std::string_view text, int32_t axis) {
    return text_to_value(text, axis, 0);
}

double measure_text_to_value_alt(std::string_view text, int32_t axis) {
    return text_to_value(text, axis, 1);
}

double measure_text_to_ground_value(std::string_view text) {
    return (text_to_value(text, MSF_AXIS_WEST_EAST, 1) + text_to_value(text, MSF_AXIS_NORTH_SOUTH, 1)) / 2;
}

double value_in_measure_units(double value, int32_t axis) {
    std::array<char, MSF_MEASUREMENT_TEXT_BUFFER_SIZE> text{};
    call_or_throw<&MSF_HOST_TABLE::convert_measurement>(coordinate_system(), axis, 0, MSF_VALUE_TO_TEXT, text.data(),
                                                        &value);
    text.back() = 0;
    const std::string_view shown(text.data());
    const auto start = shown.find_first_not_of(' ');
    double number = 0;
    if (start != std::string_view::npos) {
        const char* const first = shown.data() + start + (shown[start] == '+' ? 1 : 0);
        std::from_chars(first, shown.data() + shown.size(), number);
    }
    return number;
}

}  // namespace mesaform::sdk
