/*
 * Edits a render mask through local copies. edit_rendermask folds the mask's two flags into one
 * choice of three, runs the dialog on the copies, and writes them back only after run() has
 * returned normally.
 */
#include "render/dialogs/rendermask_dialog.h"

#include "foundation/errors/exceptions.h"
#include "ui/dialogs/rugged_dialog.h"
#include "ui/forms/path_fields.h"

namespace mesaform {
namespace {

// The values follow the order of the three radio labels in the dialog, so the two must be changed
// together.
enum class mask_source { none = 0, selection = 1, file = 2 };

class rendermask_dialog : public quorin::CRuggedDialog {
public:
    rendermask_dialog(mask_source& source, quorin::pathspec& path, bool& inverted)
        : CRuggedDialog("Rendering Mask Properties", "viewing/window/scene/render/raytrace/shader_masking.htm") {
        form().add_note(
            "A mask lets you limit the shader's effect to specific locations on the object, and by an arbitrary "
            "amount per pixel.");
        auto& from = form().add_radios(
            "", source, {"Do not mask the shader's effect", "Use the current selection mask", "Use this mask file:"});
        const quorin::file_dialog_options browsing{
            .filter = "Mesaform selection (*.mvs)|*.mvs|Windows bitmap (*.bmp)|*.bmp|Targa bitmap (*.tga)|*.tga||",
            .default_extension = "mvs"};
        // The field itself accepts an empty path and a missing file, so that the other two sources
        // can be saved without one. The save handler does the stricter check when the file is the
        // source.
        auto& file = quorin::add_path(
                         form(), "", path,
                         {.must_exist = false, .allow_empty = true, .browse = browsing, .browse_text = "&Change..."})
                         .named("Mask file")
                         .enabled_when(from.is(mask_source::file));
        form().add_check("Invert mask", inverted).enabled_when([&from] { return !from.is(mask_source::none)(); });
        form().on_save([&source, &path, &file] {
            if (source != mask_source::file) return;
            if (path.empty()) file.fail("Please specify a valid pathspec.");
            try {
                // Built only to see whether it throws for this path; the message of the error is
                // then shown at the field.
                const quorin::image_input_ref probe(path);  // the format comes from the extension
            } catch (const quorin::general_error& error) {
                file.fail(error.what());
            }
        });
    }
};

}  // namespace

void edit_rendermask(rendermask& mask) {
    // in_use is tested first, so an unused mask reads as `none` whatever follows_selection holds.
    mask_source source = !mask.in_use             ? mask_source::none
                         : mask.follows_selection ? mask_source::selection
                                                  : mask_source::file;
    quorin::pathspec path = mask.file.path();
    bool inverted = mask.inverted;
    // Throws on cancel, which skips the assignments below and leaves the mask untouched.
    rendermask_dialog(source, path, inverted).run();

    mask.inverted = inverted;
    // With another source the stored path is kept, so the mask still has its file when the user
    // comes back to it.
    if (source == mask_source::file) mask.file.set_pathspec(path);
    mask.in_use = source != mask_source::none;
    // For `none` the flag keeps its old value, since in_use alone switches the mask off.
    if (source != mask_source::none) mask.follows_selection = source == mask_source::selection;
}

}  // namespace mesaform
