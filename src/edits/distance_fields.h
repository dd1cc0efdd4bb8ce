// The fields of the edits that keep a distance as a whole number of posts in an int: the motion blur's distance, the
// stroke's diameter and the feather radius.
#pragma once

#include "georef/measures/ground_measure.h"
#include "ui/forms/fields.h"

namespace mesaform {

// The posts of `distance`, the field's text bound to the document. More posts than an int holds fail the field:
// rounded to the end of the range, they would ask an edit for more posts than any heightfield has. Fewer are left to
// the caller's own "zero or more" or "at least one", and a text that the coordinate system cannot convert throws, as
// the edit itself would.
int posts_of(const quorin::text_field& field, const ground_measure& distance);

}  // namespace mesaform
