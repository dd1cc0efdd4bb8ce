// Ground Extents: where a heightfield lies on the ground along each raster axis, in one chosen unit. For each axis the
// user gives one edge and then the other edge, the whole width or breadth, or the size of one pixel.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "georef/coordsys/digital_axis.h"
#include "georef/units/unit.h"
#include "ui/dialogs/rugged_dialog.h"

namespace mesaform {

class ground_extents_dialog : public quorin::CRuggedDialog {
public:
    static constexpr int north_south = 0;
    static constexpr int west_east = 1;

    // `axes` are north-south then west-east, their numbers in `unit`; the widths are the raster's pixel counts.
    ground_extents_dialog(std::span<const std::string_view> unit_labels, const quorin::measurement::unit& unit,
                          const std::array<quorin::digital_axis, 2>& axes, int raster_width, int raster_breadth);

    // After OK: the axes with fixedend 0, whichever edge the user gave, and their unit.
    std::array<quorin::digital_axis, 2> axes;
    const quorin::measurement::unit* unit;

private:
    // One edit box: what it showed, and the exact number behind that, so an untouched box loses no digits.
    struct number_box {
        std::string text;
        std::string shown;
        double exact = 0;
        quorin::text_field* field = nullptr;
    };

    void add_axis(int which, const char* title, std::array<const char*, 2> ends, const char* size_word);
    void show_number(number_box& box, double value);
    double read_number(number_box& box, const quorin::measurement::unit& chosen) const;
    void check(const quorin::measurement::unit& chosen);

    std::vector<const quorin::measurement::unit*> units_;
    int unit_index_ = 0;
    const quorin::measurement::unit* shown_unit_;
    std::array<int, 2> ends_{};
    std::array<int, 2> styles_{};
    std::array<number_box, 4> boxes_;  // edge then second number, north-south first
    int raster_width_;
    int raster_breadth_;
};

}  // namespace mesaform
