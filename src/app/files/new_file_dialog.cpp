/*
 * Builds the dialog for a new document's name, size and coordinate system, with fields bound
 * directly to the caller's options. Preset sizes come from text files as lines of text; choosing
 * one, or switching "+1", makes apply_preset parse the chosen line again and fill in width and
 * breadth. Editing the presets reads the files anew.
 */
#include <optional>

#include "app/files/new_document.h"
#include "edits/whole/hf_size_readouts.h"
#include "foundation/app_identity.h"
#include "foundation/errors/catch_ladder.h"
#include "foundation/errors/exceptions.h"
#include "foundation/files/diskfile.h"
#include "foundation/files/folders.h"
#include "foundation/text/format_text.h"
#include "foundation/text/number_text.h"
#include "foundation/text/text_utilities.h"
#include "ui/dialogs/text_editor_dialog.h"

namespace mesaform {
namespace {

constexpr int longest_side = 32767;
constexpr std::string_view times = " x ";

// A size is a line such as "512 x 256 and a comment". "-" begins a separator, and "/" a comment.
void append_sizes(quorin::choices& entries, const quorin::pathspec& path) try {
    quorin::diskfile file(path, "rb");
    // Starts true so that each file's sizes are set off from what precedes them. The separator is
    // added only when a size follows, so repeated or trailing "-" lines leave no empty groups.
    bool separator_due = true;
    while (const auto raw_line = file.read_line()) {
        const std::string line = quorin::trim(*raw_line);
        if (line.starts_with('-')) separator_due = true;
        if (line.starts_with('-') || line.starts_with('/') || line.find(times) == line.npos) continue;
        if (std::exchange(separator_due, false)) entries.push_back(quorin::choice::separator());
        entries.emplace_back(line);
    }
} catch (const quorin::exception&) {
    quorin::report_error("could not read the common heightfield sizes file.");
}

}  // namespace

new_file_dialog::new_file_dialog(new_document_options& options)
    : CRuggedDialog(quorin::format_text("Create New %s Document", program_name().c_str()), "working/new.htm") {
    set_icon("newdoc");
    form().add_text("&Name:", options.name);

    presets_ = &form().add_choice("&Preset resolutions:", preset_, {"Custom"});
    plus_one_ = &presets_->beside().add_check("+&1", options.plus_one);
    presets_->on_change([this] { apply_preset(); });
    plus_one_->on_change([this] { apply_preset(); });
    fill_presets();

    auto& size = form().add_row("&Width, breadth:");
    width_ = &size.add_count("", options.width, {.min = 2, .max = longest_side}).named("Width");
    size.add_label("x");
    breadth_ =
        &size.add_count("", options.breadth, {.min = 2, .max = longest_side, .suffix = "pixels"}).named("Breadth");
    form().add_choice("&Coordinate system:", options.coordsys, {"Raster", "Local", "Geographic"});

    add_hf_size_readouts(form(), *width_, *breadth_, longest_side);
    add_button("P&resets...", [this] { edit_presets(); });
}

void new_file_dialog::fill_presets() {
    quorin::choices entries{"Custom"};
    append_sizes(entries, quorin::app_folder() / "common_hf_res.txt");
    const quorin::pathspec own_sizes = quorin::user_or_app_file("common_hf_res_user.txt");
    // The user's own file is optional, so its absence is passed over; without this test
    // append_sizes would report an error for it.
    if (own_sizes.exists()) append_sizes(entries, own_sizes);
    presets_->set_choices(entries);
    // Back to "Custom", since the old index may point to another size in the new list. Width and
    // breadth keep their values.
    presets_->set_index(0);
}

void new_file_dialog::apply_preset() {
    const std::string preset = presets_->text();
    const std::size_t middle = preset.find(times);
    // "Custom" contains no " x ", so choosing it leaves the size as the user set it.
    if (middle == preset.npos) return;
    const double extra = plus_one_->value() ? 1 : 0;
    // Computed from the preset's text and not from the field, so switching "+1" on and off does
    // not add up. "512 x 256" gives 513 and 257 with it, and 512 and 256 without.
    width_->set_value(quorin::parse_int(preset) + extra);
    breadth_->set_value(quorin::parse_int(preset.substr(middle + times.size())) + extra);
}

void new_file_dialog::edit_presets() {
    if (edit_app_text_file("common_hf_res_user", "Edit Document Sizes")) fill_presets();
}

}  // namespace mesaform
