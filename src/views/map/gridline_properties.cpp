// Navigate > Gridlines: the spacings that the map's gridlines may take, where they cross, how close they may come on
// the screen and how their captions are written. The settings are the document's; they are saved but not undone.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "document/doc.h"
#include "document/gridlines.h"
#include "foundation/errors/catch_ladder.h"
#include "foundation/errors/exceptions.h"
#include "foundation/text/format_text.h"
#include "foundation/text/text_utilities.h"
#include "georef/gridline_settings.h"
#include "georef/measures/ground_measure.h"
#include "ui/commands/command_table.h"
#include "ui/controls/significant_digits_wnd.h"
#include "ui/dialogs/rugged_dialog.h"
#include "views/map/map_commands.h"

namespace mesaform {
namespace {

// More would not fit the list that the map pane chooses from.
constexpr std::size_t max_spacings = 99;

// Asks for a single spacing and leaves it in the caller's string, which must outlive the dialog.
// The field itself refuses an empty text; the save step refuses what ground_measure cannot convert
// and what has more than one term.
class specify_spacing_dialog : public quorin::CRuggedDialog {
public:
    explicit specify_spacing_dialog(std::string& spacing)
        : CRuggedDialog("Add Allowable Gridline Spacing", "basics/docs.htm#gridlines_addspacing") {
        auto& field = form()
                          .add_measure<ground_measure>("&Spacing:", spacing, {.width = 16, .trimmed = true})
                          .must([](const std::string& text) { return !text.empty(); }, "Please specify a measurement.");
        // Reads the bound string and not the field, so it relies on the text having been stored by
        // the time it runs.
        form().on_save([&field, &spacing] {
            // Stays 0 when the conversion is refused, so that the complaint about several values
            // cannot follow the first one.
            std::size_t terms = 0;
            if (const auto refused = quorin::refusal_of([&] { terms = ground_measure(spacing).term_count(); })) {
                field.fail(*refused);
            }
            if (terms > 1) field.fail("Please specify only one value (e.g., \"1 km 500m\" is not allowed).");
        });
    }
};

// Edits the settings object that on_gridlines hands in. The origin, the minimum distance and the
// check boxes are bound to it directly; the spacings and the digit range are held apart and
// written back by check_and_take.
class gridline_properties_dialog : public quorin::CRuggedDialog {
public:
    gridline_properties_dialog(quorin::gridline_settings& settings, const doc& document)
        : CRuggedDialog("Gridline Properties", "viewing/window/map/appearance/gridlines.htm"),
          settings_(settings),
          document_(document),
          spacings_(settings.spacings) {
        // The list gets its own copy of the texts, so a change to spacings_ shows only after
        // show_spacings has passed them on again.
        list_ = &form().add_list("&Allowed spacings:", chosen_, choices(), {.lines = 6});
        auto& buttons = form().add_row();
        buttons.add_button("A&dd...", [this] { add_spacing(); }).enabled_when([this] {
            return spacings_.size() < max_spacings;
        });
        buttons.add_button("&Remove", [this] { remove_spacing(); }).enabled_when([this] { return !spacings_.empty(); });

        auto& origin = form().add_row("&Origin:");
        origin_x_ = &origin
                         .add_measure<ground_measure>("", settings.origin_x,
                                                      {.width = 16, .trimmed = true, .log_name = "m_strOriginX"})
                         .named("Origin X");
        origin_z_ = &origin
                         .add_measure<ground_measure>("", settings.origin_z,
                                                      {.width = 16, .trimmed = true, .log_name = "m_strOriginZ"})
                         .named("Origin Z");

        form()
            .add_count("Gridlines must be at &least", settings.min_device_spacing,
                       {.min = 1, .max = 2000, .suffix = "screen pixels apart", .log_name = "m_nMinDevSpacing"})
            .named("Minimum spacing");

        digits_ = new quorin::significant_digits_wnd;
        form()
            .add_check("&Enlarge caption digits:", settings.has_significant)
            .beside()
            .add_widget("", digits_)
            .named("Significant digits");
        form().add_check("Show &thousands separator", settings.thousands_separator);

        form().log_also([this] {
            return quorin::format_text("\tm_bHasSignificant = %s\n", quorin::yes_no_text(settings_.has_significant));
        });
        // The digits widget is not bound to the settings, so its two ends are copied in here and
        // back out in check_and_take. An empty list must start with no choice, as index 0 would
        // name nothing.
        form().on_load([this] {
            digits_->low = static_cast<int>(settings_.sig_low);
            digits_->high = static_cast<int>(settings_.sig_high);
            digits_->update();
            list_->set_index(spacings_.empty() ? quorin::choice_field::none : 0);
        });
        form().on_save([this] { check_and_take(); });
    }

private:
    quorin::choices choices() const {
        quorin::choices entries;
        for (const std::string& spacing : spacings_) entries.emplace_back(spacing);
        return entries;
    }

    void show_spacings(int chosen) {
        list_->set_choices(choices());
        list_->set_index(chosen);
        form().refresh_items();
    }

    void add_spacing() {
        std::string spacing;
        if (!specify_spacing_dialog(spacing).confirmed()) return;
        // The new spacing goes to the end and is chosen there, whatever its length; the order is
        // left to sort_spacings at save.
        spacings_.push_back(spacing);
        show_spacings(static_cast<int>(spacings_.size()) - 1);
    }

    void remove_spacing() {
        const int index = list_->index();
        // With nothing chosen the index can lie outside the vector, where erase would be
        // undefined.
        if (index < 0 || index >= static_cast<int>(spacings_.size())) return;
        spacings_.erase(spacings_.begin() + index);
        // The following spacing moves into the gap and becomes the choice. Removing the last of
        // three, at index 2, chooses index 1; removing the only one passes -1.
        show_spacings(std::min(index, static_cast<int>(spacings_.size()) - 1));
    }

    // Runs at save and expects the bound fields to be in settings_ already. It adds the spacings
    // and digits, then lets apply_gridline_settings judge the whole; a refusal is shown at an
    // origin field, and a moved origin is shown to the user before it is taken.
    void check_and_take() {
        // The Remove button works down to the last spacing, so an empty list is possible until
        // this point.
        if (spacings_.empty()) list_->fail("Define at least one spacing.");
        settings_.sig_low = static_cast<std::uint32_t>(digits_->low);
        settings_.sig_high = static_cast<std::uint32_t>(digits_->high);
        settings_.spacings = spacings_;
        // Looked up before the settings are applied: that may reset the origin, and the new values
        // would no longer tell which field was wrong.
        quorin::text_field& at_fault = origin_field_at_fault();
        bool moved = false;
        if (const auto refused = quorin::refusal_of([&] {
                settings_.sort_spacings();
                moved = apply_gridline_settings(document_, settings_);
            })) {
            at_fault.fail(*refused);
        }
        if (!moved) return;
        // Shown once, so that the user sees where the origin went; OK again takes it.
        origin_x_->set_value(settings_.origin_x);
        origin_z_->set_value(settings_.origin_z);
        at_fault.fail("The origin is not over the heightfield, so it was reset to the northwest corner.");
    }

    // The first origin field that does not convert or lies off the heightfield, for the focus.
    quorin::text_field& origin_field_at_fault() const {
        // Testing x is enough. If it converts and lies over the heightfield, a fault can only be
        // in z, so z is also the answer when neither is wrong. The empty catches let an x that
        // does not convert fall through to the last return.
        try {
            if (gridline_origin_is_over(document_, settings_.origin_x, quorin::ground_axis::x)) return *origin_z_;
        } catch (const quorin::text_error&) {
        } catch (const quorin::general_error&) {
        }
        return *origin_x_;
    }

    quorin::gridline_settings& settings_;
    const doc& document_;
    // Adding and removing work on this copy, so that settings_ keeps its old spacings until the
    // save.
    std::vector<std::string> spacings_;
    int chosen_ = 0;
    // The constructor sets these four while it builds the form, and the callbacks then use them
    // without a null check.
    quorin::choice_field* list_ = nullptr;
    quorin::text_field* origin_x_ = nullptr;
    quorin::text_field* origin_z_ = nullptr;
    quorin::significant_digits_wnd* digits_ = nullptr;
};

// The dialog gets a copy, and the comparison afterwards decides whether anything happened. Without
// it, merely opening the dialog would mark the document as changed.
void on_gridlines(doc& document) {
    quorin::gridline_settings settings = document.gridlines;
    gridline_properties_dialog(settings, document).run();
    if (settings == document.gridlines) return;
    document.set_gridline_settings(settings);
    document.mark_changed();
}

}  // namespace

void add_gridline_commands(quorin::command_table& table) {
    table.add({{"navigate.gridlines", "Grid&lines...", "",
                "View and/or change the active document's gridline properties", on_gridlines}});
}

}  // namespace mesaform
