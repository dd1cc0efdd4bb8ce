// How a brush answers to the pressure of a stylus.
#pragma once

#include <cstdint>

#include "foundation/archive/archivable.h"
#include "foundation/plugin/tool_records.h"

namespace mesaform {

struct pressure_mapping {
    float gamma = 1;
    float scale = 1;
    float clamplo = 0;
    float clamphi = 1;

    // Afterwards `shaped_pressure` sets a dab's diameter, and `pressure`, also scaled and clamped, its strength.
    void apply(MSF_DEVICE_STATE& device) const;
};

// As the user sets it and the brush preferences store it.
struct integer_brush_data : quorin::archivable {
    static constexpr std::int32_t size_in_percent = 0;  // any other unit means pixels

    float gamma = 1;
    std::int32_t scale = 100;  // these three in percent
    std::int32_t clamplo = 0;
    std::int32_t clamphi = 100;
    std::int32_t sizemin = 10;
    std::int32_t sizeu = size_in_percent;

    pressure_mapping pressure() const;

    // The diameter, at no pressure, of a brush of this size.
    int min_size_px(int size_px) const;

    void archive(const quorin::archiver& ar) override;

    friend bool operator==(const integer_brush_data&, const integer_brush_data&) = default;
};

}  // namespace mesaform
