// A colour that saves itself, and whose channels can be read as the properties "red", "green" and "blue".
#pragma once

#include <string_view>

#include "foundation/archive/archivable.h"
#include "foundation/color/color.h"
#include "foundation/objects/generic_object.h"

namespace quorin {

struct CRGBColor : _RGBcolor, archivable, generic_object {
    CRGBColor() = default;
    CRGBColor(float red, float green, float blue) : _RGBcolor{red, green, blue} {}
    CRGBColor(const _RGBcolor& color) : _RGBcolor(color) {}

    void archive(const archiver& ar) override;
    property_value get_property(std::string_view name) const override;

    // Hides the archivable's comparison, which finds any two equal.
    bool operator==(const CRGBColor& other) const { return rgb() == other.rgb(); }
    bool operator==(const _RGBcolor& other) const { return rgb() == other; }

    const _RGBcolor& rgb() const { return *this; }
};

}  // namespace quorin
