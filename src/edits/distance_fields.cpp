#include "edits/distance_fields.h"

#include <limits>

#include "foundation/numbers/to_int.h"

namespace mesaform {

int posts_of(const quorin::text_field& field, const ground_measure& distance) {
    const double exact = distance.to_pixel_distance();
    if (exact >= std::numeric_limits<int>::max()) field.fail("The distance is too large for a heightfield.");
    return quorin::round_to_int(exact);
}

}  // namespace mesaform
