// What a heightfield of the size that a dialog's width and breadth fields ask for will cost, shown below them.
#pragma once

namespace quorin {
class dialog_form;
class number_field;
}  // namespace quorin

namespace mesaform {

// A separator, then "File size:" and "Memory usage:", with a warning beside a usage that is more than the preferences
// call safe. A side outside 1 to longest_side shows nothing.
void add_hf_size_readouts(quorin::dialog_form& form, const quorin::number_field& width,
                          const quorin::number_field& breadth, int longest_side);

}  // namespace mesaform
