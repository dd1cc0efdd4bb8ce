/*
 * Adds a form's size readouts, which work out the cost afresh from the two fields each time they
 * are asked, so that the texts and the warning follow what is typed.
 */
#include "edits/whole/hf_size_readouts.h"

#include "document/hf_memory_size.h"
#include "ui/forms/dialog_form.h"
#include "ui/forms/fields.h"

namespace mesaform {

void add_hf_size_readouts(quorin::dialog_form& form, const quorin::number_field& width,
                          const quorin::number_field& breadth, int longest_side) {
    // The fields are held by reference and must live as long as the readouts, which each keep a
    // copy of this lambda.
    const auto cost = [&width, &breadth, longest_side] {
        const auto fits = [longest_side](int side) { return side >= 1 && side <= longest_side; };
        return fits(width.count()) && fits(breadth.count()) ? format_hf_memory_size(width.count(), breadth.count())
                                                            : hf_memory_size();
    };
    form.add_separator();
    form.add_readout("File size:", [cost] { return cost().on_disk; });
    form.add_readout("Memory usage:", [cost] { return cost().in_memory; })
        .beside()
        .add_picture("warning_small")
        .named("Warning")
        .visible_when([cost] { return cost().too_large; });
}

}  // namespace mesaform
