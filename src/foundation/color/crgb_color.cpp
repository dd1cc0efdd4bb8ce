/*
 * Archives a colour as a single item and answers property lookups by channel name, passing other
 * names on to generic_object.
 */
#include "foundation/color/crgb_color.h"

namespace quorin {

static_assert(sizeof(_RGBcolor) == 12, "the stored form is three floats");

void CRGBColor::archive(const archiver& ar) {
    // The explicit type selects the plain colour base, not the whole object.
    ar.exchange<_RGBcolor>("crgb", *this);
}

property_value CRGBColor::get_property(std::string_view name) const {
    if (name == "red") return double{r};
    if (name == "green") return double{g};
    if (name == "blue") return double{b};
    return generic_object::get_property(name);
}

}  // namespace quorin
