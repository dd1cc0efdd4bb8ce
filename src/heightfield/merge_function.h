// The seven ways in which an incoming elevation combines with the one that is already there.
#pragma once

#include <cstddef>
#include <span>

namespace quorin {

// The numbers are stored in files and given by plug-ins.
enum class merge_mode { replace = 0, add = 1, subtract = 2, unite = 3, intersect = 4, difference = 5, average = 6 };

}  // namespace quorin

namespace mesaform {

class elevation_merge_function {
public:
    virtual float merge(float incoming, float old) const = 0;

    // Replaces each incoming value by its merge with the old one. Loops over posts use this form.
    virtual void merge_row(std::span<float> incoming, std::span<const float> old) const = 0;

protected:
    ~elevation_merge_function() = default;
};

// Both throw code_error for anything but the seven modes.
const elevation_merge_function& get_elevation_merge_function(unsigned index);
const elevation_merge_function& get_elevation_merge_function(quorin::merge_mode mode);

}  // namespace mesaform
