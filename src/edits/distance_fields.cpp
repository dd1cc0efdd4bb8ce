/*
 * Turns a distance into whole posts, running the conversion inside refusal_of so that whatever it
 * refuses is reported on the form's field instead of leaving as an exception.
 */
#include "edits/distance_fields.h"

#include <climits>
#include <cmath>

#include "foundation/errors/catch_ladder.h"
#include "foundation/errors/exceptions.h"
#include "foundation/numbers/to_int.h"

namespace mesaform {

int posts_of(const quorin::text_field& field, const ground_measure& distance) {
    int posts = 0;
    const auto refused = quorin::refusal_of([&] {
        const double exact = distance.to_pixel_distance();
        // The negated test refuses NaN as well as values too large for an int.
        if (!(std::abs(exact) < INT_MAX)) throw quorin::general_error("text does not resolve to a number");
        posts = quorin::round_to_int(exact);
    });
    if (refused) field.fail(*refused);
    return posts;
}

}  // namespace mesaform
