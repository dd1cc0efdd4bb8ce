// The fields of the edits that keep a distance as a whole number of posts in an int: the motion blur's distance, the
// stroke's diameter and the feather radius.
#pragma once

#include "georef/measures/ground_measure.h"
#include "ui/forms/fields.h"

namespace mesaform {

// The posts of `distance`, the field's text bound to the document. A text that does not convert, or whose posts no int
// holds, fails the field with what the reading says; rounding it to the end of the range would ask an edit for more
// posts than any heightfield has.
int posts_of(const quorin::text_field& field, const ground_measure& distance);

}  // namespace mesaform
