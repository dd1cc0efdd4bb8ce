// Slide: moves the selected posts across the ground by whole posts.
#include <cstdint>
#include <cstdlib>

#include "document/doc.h"
#include "document/edits/hf_edit.h"
#include "edits/bound_measures.h"
#include "edits/macros/macro_args.h"
#include "edits/macros/macro_keywords.h"
#include "foundation/errors/message_box.h"
#include "foundation/text/format_text.h"
#include "heightfield/operations/slide.h"
#include "settings/prefs.h"
#include "ui/commands/command_table.h"
#include "ui/dialogs/rugged_dialog.h"

namespace mesaform {
namespace {

using quorin::slide_mode;

// Carries a slide in whole posts, with the way to treat the ground left behind. Both the menu
// command and read_macro_args convert their measures first, so set_values stores plain numbers and
// checks nothing.
class slide_hf_edit : public hf_edit {
public:
    slide_hf_edit() : hf_edit({"", "", "Sliding"}, {.shows_progress = true}) {}

    // The offset is in posts, and has the signs that the ground spacing gives it.
    void set_values(quorin::int_point offset, slide_mode mode, float fill_elevation) {
        offset_ = offset;
        mode_ = mode;
        fill_elevation_ = fill_elevation;
    }

    void read_macro_args(quorin::script_args& args, doc_state& state) override {
        const quorin::int_point offset = get_ground_point_measure(args, "by", state).to_pixel_offset_point();
        // The position of the word is cast straight to slide_mode, so the words must stay in the
        // order of its enumerators.
        const auto mode = static_cast<slide_mode>(args.read_enum("preserve wrap flatten"));
        // An elevation is read only when the mode needs one; otherwise 0 is passed as a filler.
        // The mode therefore has to be read first.
        const float fill = mode == slide_mode::fill ? static_cast<float>(read_measure(args, state).to_raw()) : 0;
        set_values(offset, mode, fill);
    }

    void perform(doc_state& state) override {
        title = "Slide Heightfield";
        slide(state.hf, quorin::whole_grid, offset_.x, offset_.y, mode_, fill_elevation_, progress);
    }

private:
    quorin::int_point offset_;
    slide_mode mode_ = slide_mode::keep;
    float fill_elevation_ = 0;
};

class slide_hf_dialog : public quorin::CRuggedDialog {
public:
    explicit slide_hf_dialog(filter_settings::slide_values& values)
        : CRuggedDialog("Slide", "modeling/altering/transforms/moving/horz.htm") {
        form().add_note("Choose a direction by which to slide the current selection along the groundplane.");
        form().add_measure("&Slide:", values.offset.x, {.width = 14, .suffix = "horizontally and"});
        form().add_measure(" ", values.offset.z, {.width = 14, .suffix = "breadthwise"}).named("Breadthwise");
        // The list position is stored as the mode, so these entries too must follow the order of
        // slide_mode.
        auto& how = form().add_choice("The &original area should be", values.mode,
                                      {"preserved", "wrapped around", "flattened to"});
        how.beside()
            .add_measure("", values.fill_elevation, {.width = 14})
            .named("Flatten elevation")
            .visible_when(how.is(slide_mode::fill));
        // These fields were added without log names, so their values are written out together
        // here.
        form().log_also([&values] {
            return quorin::format_text("\tm_emFlattenElev = %s\n\tm_eSlideHow = %d\n\tm_gmDX = %s\n\tm_gmDZ = %s\n",
                                       values.fill_elevation.text.c_str(), static_cast<int>(values.mode),
                                       values.offset.x.text.c_str(), values.offset.z.text.c_str());
        });
    }
};

void on_filter_slide(doc& document) {
    if (!document.refuse_if_floating()) return;
    // A copy, so that a distance refused below does not get into the preferences.
    auto values = preferences().filters.slide;
    slide_hf_dialog(values).run();

    const ground_point_measure offset = bound_to(document, values.offset);
    // A distance far to the west or north comes as the least int, whose absolute value needs more bits.
    const quorin::int_size distance = offset.to_pixel_size();
    // Taking the distance as 64 bits widens it before std::abs, so the least int, -2147483648,
    // becomes 2147483648 instead of overflowing. The limit itself is refused: with an extent of
    // 513 posts, 512 passes and 513 does not.
    const auto too_far = [](std::int64_t posts, int extent) { return std::abs(posts) >= extent; };
    // Each axis is checked against its own extent, and one that is too long is enough to refuse
    // the slide. The breadthwise distance is the height here.
    if (too_far(distance.width, document.hf.width()) || too_far(distance.height, document.hf.breadth())) {
        quorin::message_box("The sliding distance must be less than the heightfield's extents",
                            quorin::message_kind::warning);
        return;
    }
    preferences().filters.slide = values;

    auto edit = std::make_unique<slide_hf_edit>();
    // Uses the text as the user typed it, not the number of posts it was rounded to.
    edit->description = "Slide heightfield by " + values.offset.x.text + " x " + values.offset.z.text;
    // The check above needed only sizes; the edit needs the offset with its signs, so the same
    // bound measure is converted again.
    edit->set_values(offset.to_pixel_offset_point(), values.mode,
                     static_cast<float>(bound_to(document, values.fill_elevation).to_raw()));
    document.perform_edit(std::move(edit));
}

}  // namespace

void add_slide_commands(quorin::command_table& table) {
    table.add(
        {{"filter.slide", "Sli&de...", "", "Move (offset) the selected pixels along the XZ plane", on_filter_slide}});
    add_macro_keywords({{"slide", maker_of<slide_hf_edit>(), while_floating::refused}});
}

}  // namespace mesaform
