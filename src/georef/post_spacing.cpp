/*
 * Shifts and stretches the raw posts, then gives the elevation mapping the opposite shift and
 * stretch, so that the two cancel out in real elevations. The inputs are all read and checked
 * before the first post changes.
 */
#include "georef/post_spacing.h"

#include <cmath>

#include "foundation/errors/exceptions.h"
#include "foundation/system/strips.h"
#include "georef/coordsys/heightfield_coordsys.h"
#include "heightfield/heightfield.h"

namespace quorin {

void rescale_raw_to_post_spacing(heightfield& hf, heightfield_coordsys& cs) {
    const double metres_per_post = cs.mean_metres_per_pixel();
    elevation_coordsys* mapping = cs.elevation();
    if (!mapping) throw null_pointer_argument();

    const double new_scale = metres_per_post / mapping->units().factor;
    const double gain = mapping->scale() / new_scale;
    if (!std::isfinite(gain)) throw math_error();
    // With a negative scale the highest raw post is the lowest real one; the gain is then negative
    // too, so the results still rise from 0.
    const double lowest = mapping->scale() < 0 ? hf.current_max() : hf.current_min();

    // The mapping changes for every post, so no work area, selection or limit may spare one.
    for_each_row(hf.extents(), nullptr, [&](int z) {
        for (float& post : hf.row(z)) post = static_cast<float>((post - lowest) * gain + 0.0);  // never -0
    });
    hf.update_range_quietly();

    // The base is worked out through the old scale, so it has to be set first.
    mapping->set_base(mapping->to_real(lowest));
    mapping->set_scale(new_scale);
}

}  // namespace quorin
