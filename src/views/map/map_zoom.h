// The map's magnification, and the steps by which the user changes it.
#pragma once

#include <cstdint>
#include <string>

namespace mesaform {

// `numerator` pixels of the pane show `denominator` heixels. Both are positive, and as a rule one of them is 1.
struct map_zoom {
    static constexpr int max_numerator = 32;
    static constexpr int max_stepped_denominator = 12;  // fitting a large heightfield goes further

    int numerator = 1;
    int denominator = 1;

    // The level that comes closest to so many pixels for each heixel.
    static map_zoom nearest_to(float scale);

    float scale() const { return static_cast<float>(numerator) / static_cast<float>(denominator); }
    int percent() const { return static_cast<int>(std::int64_t{numerator} * 100 / denominator); }
    std::string text() const;  // such as "3,200%"

    bool magnifies() const { return numerator > denominator; }
    bool can_zoom_in() const { return numerator < max_numerator; }
    bool can_zoom_out() const { return denominator < max_stepped_denominator; }

    // Large steps change the level by about half, once it is above 200%.
    [[nodiscard]] map_zoom zoomed_in(bool large_step) const;
    [[nodiscard]] map_zoom zoomed_out(bool large_step) const;

    bool operator==(const map_zoom&) const = default;
};

}  // namespace mesaform
