// Resample: gives the heightfield a new number of posts, interpolated from the old ones, over the same ground.
#include <array>
#include <string>
#include <vector>

#include "document/doc.h"
#include "document/edits/whole_hf_edit.h"
#include "document/hf_memory_size.h"
#include "edits/macros/macro_args.h"
#include "edits/macros/macro_keywords.h"
#include "edits/whole/hf_size_readouts.h"
#include "edits/whole/resample.h"
#include "foundation/errors/exceptions.h"
#include "foundation/errors/message_box.h"
#include "foundation/text/format_text.h"
#include "ui/commands/command_table.h"
#include "ui/dialogs/rugged_dialog.h"

namespace mesaform {
namespace {

using quorin::scaling_mode;

// With two posts a side still has one interval between its first post and its last. The macro and
// the dialog share both limits.
constexpr int smallest_side = 2;
constexpr int longest_side = 32767;

struct resample_settings {
    int width = 0;
    int breadth = 0;
    scaling_mode style = scaling_mode::filtered;
    bool scale_elevs = false;
};

// The words for the description. The default stands for filtered, and the dialog's quality list
// must keep the same meanings.
const char* style_word(scaling_mode style) {
    switch (style) {
        case scaling_mode::nearest: return "plain";
        case scaling_mode::area_average: return "bilinear";
        default: return "bicubic";
    }
}

class hf_resample_edit : public whole_hf_edit {
public:
    // The macro maker uses the default settings, whose size of 0 x 0 is not valid until
    // read_macro_args has replaced it.
    explicit hf_resample_edit(const resample_settings& settings = {})
        : whole_hf_edit({"Resample Heightfield", "Resample heightfield"}), settings_(settings) {}

    void read_macro_args(quorin::script_args& args, doc_state&) override {
        args.get_int_pair("to", settings_.width, settings_.breadth, true);
        // Both limits are themselves allowed: 2 and 32767 pass, while 1 and 32768 throw. The size
        // is checked here because a macro has no dialog fields to hold it within range.
        for (const int side : {settings_.width, settings_.breadth}) {
            if (side < smallest_side || side > longest_side) throw quorin::script_arg_rangecheck_error();
        }
        settings_.style = get_resample_style(args, "style");
        settings_.scale_elevs = get_boolean(args, "scale_elevs", false);
    }

    // The ground stays where it was: the fitted system is taken before the grid changes its size.
    void perform(doc_state& state) override {
        description = quorin::format_text("Resample heightfield to %d x %d pixels, quality = %s", settings_.width,
                                          settings_.breadth, style_word(settings_.style));
        const auto fitted = state.coordsys()->clone();
        // The clone is fitted to the new post count and installed after the resampling, so the
        // state keeps its old system while the posts are being interpolated.
        fitted->fit_to_raster(settings_.width, settings_.breadth);
        state.hf.resample(settings_.width, settings_.breadth, settings_.style, settings_.scale_elevs, progress);
        // The selection has to match the grid, so it is reset after the number of posts has
        // changed.
        state.selection.reset_to_heightfield();
        state.set_coordsys(*fitted);
    }

private:
    resample_settings settings_;
};

// Elevations in pixels or percent grow with the grid; those in a real unit keep their heights.
bool elevations_scale_with_size(const doc& document) {
    const quorin::measurement::unit& unit = document.elevation_mapping()->units();
    return !unit.is_length() && !unit.is_angle();
}

class resample_hf_dialog : public quorin::CRuggedDialog {
public:
    resample_hf_dialog(resample_settings& settings, bool offers_scaling)
        : CRuggedDialog("Resample <HFT>", "modeling/altering/resolution/resampling.htm") {
        set_icon("resample");
        form().add_note("Resampling changes the number of pixels in the <HF>; i.e., its resolution.");
        auto& size = form().add_row("&Width, breadth:");
        auto& width = size.add_count("", settings.width, {.min = smallest_side, .max = longest_side}).named("Width");
        size.add_label("x");
        auto& breadth =
            size.add_count("", settings.breadth, {.min = smallest_side, .max = longest_side, .suffix = "pixels"})
                .named("Breadth");
        // The labels are in the order plain, bilinear, bicubic, and the choice is stored as a
        // scaling_mode, so a change to either order must be made in both.
        form().add_choice("&Quality*:", settings.style, {"Plain (jagged)", "Bilinear (better)", "Bicubic (best)"});
        // The caller decides whether the check is shown. Hiding it does not clear it, so
        // run_resample_hf_dialog does that.
        form().add_check("&Keep elevations proportional", settings.scale_elevs).visible_when([offers_scaling] {
            return offers_scaling;
        });

        // The readouts keep references to the two fields, so the fields must be added first.
        add_hf_size_readouts(form(), width, breadth, longest_side);
        form().add_note(
            "* Bicubic interpolation is best when upsampling.\n"
            "Bilinear interpolation should be used when downsampling.");
        form().log_also([&settings] {
            return quorin::format_text(
                "\tm_nBreadth = %d\n\tm_nWidth = %d\n\tm_bScaleElevs = %d\n"
                "\tm_eResampleStyle = %d\n",
                settings.breadth, settings.width, settings.scale_elevs ? 1 : 0, static_cast<int>(settings.style));
        });
    }
};

// False on Cancel, and when the size stays.
bool run_resample_hf_dialog(resample_settings& settings, const doc& document) {
    const bool offers_scaling = elevations_scale_with_size(document);
    resample_settings chosen = settings;
    // The fields start at the document's present size, whatever size the settings came with.
    chosen.width = document.hf.width();
    chosen.breadth = document.hf.breadth();
    if (!resample_hf_dialog(chosen, offers_scaling).confirmed()) return false;
    // A hidden check could still carry a true value from the settings, which would scale
    // elevations that are meant to keep their heights.
    if (!offers_scaling) chosen.scale_elevs = false;
    settings = chosen;
    // The settings are stored even when the size stays, but the false result keeps the caller from
    // performing an edit that would change nothing.
    return settings.width != document.hf.width() || settings.breadth != document.hf.breadth();
}

void on_resample_custom(doc& document) {
    if (!document.refuse_if_selection("resample")) return;
    resample_settings settings;
    if (run_resample_hf_dialog(settings, document)) {
        document.perform_edit(std::make_unique<hf_resample_edit>(settings));
    }
}

// Runs a preset without the dialog, so it makes the choices that the dialog would offer: the
// quality from the direction of the change, and the elevation scaling from the document's unit.
void resample_to_square(doc& document, int side) {
    if (!document.refuse_if_selection("resample")) return;
    const hf_memory_size cost = format_hf_memory_size(side, side);
    // The question is asked only when the cost is too large, and any answer but yes leaves the
    // document as it was.
    if (cost.too_large &&
        quorin::ask_question(quorin::format_text("You are attempting to resample the heightfield to a resolution\n"
                                                 "that will use between %s.\n\nContinue resampling anyway?",
                                                 cost.in_memory.c_str()),
                             quorin::question_kind::yes_no) != quorin::answer::yes) {
        return;
    }
    // One growing side is enough. A grid of 1000 x 300 taken to 512 grows in breadth and gets the
    // bicubic filter, while at 256 both sides shrink and it gets the area average.
    const bool grows = side > document.hf.width() || side > document.hf.breadth();
    document.perform_edit(std::make_unique<hf_resample_edit>(
        resample_settings{side, side, grows ? scaling_mode::filtered : scaling_mode::area_average,
                          elevations_scale_with_size(document)}));
}

// In the order of the menu.
constexpr std::array preset_sides{32, 33, 64, 65, 128, 129, 256, 257, 512, 513, 1024, 1025, 2048, 2049};

bool is_square_of(const doc& document, int side) {
    return document.hf.width() == side && document.hf.breadth() == side;
}

// The Custom row is marked when this is false. As the presets are all different, the menu shows
// one mark at any size.
bool has_preset_size(const doc& document) {
    for (const int side : preset_sides) {
        if (is_square_of(document, side)) return true;
    }
    return false;
}

}  // namespace

// The ids of the Resample menu, presets first.
std::vector<std::string> resample_command_ids() {
    std::vector<std::string> ids;
    // These ids must match the ones that add_resample_commands registers. Both loops use the same
    // list and the same format, so a new preset appears in both.
    for (const int side : preset_sides) ids.push_back(quorin::format_text("edit.resample_%d", side));
    ids.emplace_back("edit.resample");
    return ids;
}

void add_resample_commands(quorin::command_table& table) {
    std::vector<quorin::command> rows;
    for (const int side : preset_sides) {
        const std::string size = quorin::format_text("%d x %d", side, side);
        rows.push_back({quorin::format_text("edit.resample_%d", side),
                        size,
                        "",
                        "Resample the heightfield to " + size + " pixels",
                        [side](doc& document) { resample_to_square(document, side); },
                        {.enabled = [side](const doc& document) { return !is_square_of(document, side); },
                         .checked = [side](const doc& document) { return is_square_of(document, side); },
                         .radio = true}});
    }
    rows.push_back({"edit.resample",
                    "Cu&stom...",
                    "Shift+S",
                    "Set the heightfield's grid size to specific values",
                    on_resample_custom,
                    {.checked = [](const doc& document) { return !has_preset_size(document); }, .radio = true}});
    table.add(std::move(rows));
    add_macro_keywords({{"resample", maker_of<hf_resample_edit>()}});
}

}  // namespace mesaform
