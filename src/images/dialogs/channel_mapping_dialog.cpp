/*
 * Asks the user which channels of an image file stand for which components of a colour space. The
 * dialog edits its own copy of the mapping: each row holds one channel and its role, and the
 * chosen colour space decides which roles are offered and how many rows show. Saving gathers the
 * visible, ticked rows into that copy and checks it. The caller's mapping is replaced after
 * confirmation, while cancelling leaves it as it was and throws.
 */
#include "images/dialogs/channel_mapping_dialog.h"

#include <algorithm>
#include <array>
#include <string>

#include "foundation/errors/exceptions.h"
#include "ui/dialogs/rugged_dialog.h"

namespace quorin {
namespace {

// The place in the list is the component's number in a mapping entry, so the order matters. Alpha
// comes last in each space.
choices roles_of(color_space space) {
    switch (space) {
        using enum color_space;
        case grayscale: return {"Gray", "Alpha"};
        case rgb: return {"Red", "Green", "Blue", "Alpha"};
        case cmy: return {"Cyan", "Magenta", "Yellow", "Alpha"};
        case cmyk: return {"Cyan", "Magenta", "Yellow", "Black", "Alpha"};
        case hsl: return {"Hue", "Saturation", "Lightness", "Alpha"};
        case hsv: return {"Hue", "Saturation", "Value", "Alpha"};
        case ycbcr: return {"Y", "Cb", "Cr", "Alpha"};
    }
    // Reached by a value that is none of the enumerators.
    throw enum_error(static_cast<int>(space));
}

class channel_mapping_dialog : public CRuggedDialog {
public:
    channel_mapping_dialog(const channel_mapping& initial, int channel_count)
        : CRuggedDialog("Channel Mapping", "annotate/tx/channel.htm"), mapping(initial), channel_count_(channel_count) {
        form().add_note(
            "The image file contains unrecognized data. However, you can assign the available data channels to known "
            "channels.");
        choices spaces;
        for (int i = 0; i < color_space_count; ++i) spaces.emplace_back(std::string(color_space_name(color_space{i})));
        // The choices are listed in the order of the enumeration, so an index in the list is also
        // the value of the colour space. The field must exist before the rows, whose visibility
        // asks it for its value.
        space_ = &form().add_choice("Overall &interpretation:", mapping.colour_space, spaces);
        space_->on_change([this] { refill_roles(); });

        for (int i = 0; i < most_roles; ++i) add_row(i);
        form().on_refresh([this] { rows_.front().box->set_value(true); });
        form().on_save([this] { collect_entries(); });
    }

    channel_mapping mapping;

private:
    // Enough for the longest list of roles, CMYK with alpha.
    static constexpr int most_roles = 5;

    // What the fields of one line edit. The rows sit in an array inside the dialog, so they keep
    // their addresses while the fields use them.
    struct row {
        bool is_mapped = false;
        channel_mapping::entry entry;
        check_field* box = nullptr;
        choice_field* role = nullptr;
    };

    // A file of three channels shows three rows even for CMYK with alpha, which has five roles. A
    // file of four channels read as grey with alpha shows two.
    int rows_shown() const { return std::min(channel_count_, channel_count_with_alpha(space_->as<color_space>())); }

    void add_row(int i) {
        row& added = rows_[i];
        added.is_mapped = i < std::ssize(mapping.entries);
        // Channels count from 1 and components from 0, so a third row without an entry starts as
        // channel 3 with component 2.
        added.entry = added.is_mapped ? mapping.entries[i] : channel_mapping::entry{i + 1, i};

        const std::string number = std::to_string(i + 1);
        dialog_form& line = form().add_row().visible_when([this, i] { return i < rows_shown(); });
        added.box = &line.add_check("Map channel", added.is_mapped).named("Map " + number);
        const auto is_on = added.box->checked();
        line.add_count("", added.entry.channel, {.min = 1, .max = channel_count_})
            .named("Channel " + number)
            .enabled_when(is_on);
        line.add_label("to").enabled_when(is_on);
        added.role = &line.add_choice("", added.entry.component, roles_of(mapping.colour_space))
                          .named("Role " + number)
                          .enabled_when(is_on);
    }

    void refill_roles() {
        for (int i = 0; row & each : rows_) {
            each.role->set_choices(roles_of(space_->as<color_space>()));
            // Roles chosen for the former colour space mean nothing in the new one, so each row
            // goes back to the role of its own number.
            each.role->set_index(i++);
        }
    }

    void collect_entries() {
        mapping.entries.clear();
        // Rows that are hidden now are left out even if they are still ticked, for instance after
        // a change from CMYK to grey.
        for (int i = 0; i < rows_shown(); ++i) {
            if (rows_[i].is_mapped) mapping.entries.push_back(rows_[i].entry);
        }
        // Checked on the gathered entries as a whole, since a conflict between rows cannot be seen
        // in a single one.
        if (!mapping.is_valid(channel_count_)) space_->fail("Invalid channel assignments made");
    }

    int channel_count_;
    choice_field* space_;
    std::array<row, most_roles> rows_;
};

}  // namespace

void ask_channel_mapping(channel_mapping& mapping, int channel_count) {
    channel_mapping_dialog dialog(mapping, channel_count);
    if (!dialog.confirmed()) throw user_cancelled_process();
    mapping = dialog.mapping;
}

}  // namespace quorin
