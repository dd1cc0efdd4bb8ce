// The option dialogs of the program's own codecs.

#include "foundation/app_identity.h"
#include "foundation/text/format_text.h"
#include "images/codecs/codecs.h"
#include "images/dialogs/image_output_dialog.h"

namespace quorin {

// Throws function_not_supported, from the dialog's constructor, when a non-empty list of allowed
// depths has neither 8 nor 24 in it.
bool qi_write_params::edit_options(std::span<const int> allowed_depths) {
    image_output_dialog dialog("Quorin Image Output Options", *this, {{8, "256 colors"}, {24, "millions of colors"}},
                               allowed_depths);
    if (!dialog.confirmed()) return false;
    // The layout follows the confirmed depth: 8 gives indexed8 and 24 gives rgb8. A cancelled
    // dialog has returned before this.
    pixel_type = bpp == 8 ? pixel_layout::indexed8 : pixel_layout::rgb8;
    return true;
}

// The caller's allowed depths are not passed on, so the five below are offered whatever that list
// holds.
bool MVS_image_write_params::edit_options(std::span<const int>) {
    return image_output_dialog(
               format_text("%s Selection Options", mesaform::program_name().c_str()), *this,
               {{1, "2 levels"}, {2, "4 levels"}, {4, "16 levels"}, {8, "256 levels"}, {16, "65,536 levels"}})
        .confirmed();
}

bool TGA_write_params::edit_options(std::span<const int> allowed_depths) {
    // The dialog opens on the largest depth shown that is not above the current one: a bpp of 16
    // opens at 15.
    image_output_dialog dialog("Targa Bitmap Output Options", *this,
                               {{8, "256 colors"}, {15, "32,768 colors"}, {24, "millions of colors"}}, allowed_depths);
    dialog.form().add_check("Use &RLE compression", compressed, {.log_name = "compressed"});
    dialog.form().add_check("Orient scanlines &bottom-up", bottom_up, {.log_name = "bottom up"});
    return dialog.confirmed();
}

}  // namespace quorin
