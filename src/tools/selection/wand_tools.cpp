// The wands: a click selects the connected region around the heixel whose elevation, or whose colour in the view's
// texture, is near enough to that heixel's own.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "document/doc.h"
#include "document/edits/sel_edit.h"
#include "document/selection/auto_select.h"
#include "edits/bound_measures.h"
#include "edits/selection/wand_settings.h"
#include "foundation/errors/exceptions.h"
#include "foundation/logging/command_log.h"
#include "foundation/text/format_text.h"
#include "foundation/text/number_text.h"
#include "images/textures/texdrape.h"
#include "tools/selection/selection_tool.h"
#include "tools/selection/selection_tools.h"
#include "tools/tool_settings_panel.h"
#include "ui/cursors.h"
#include "views/map/map_pane.h"
#include "views/view.h"

namespace mesaform {
namespace {

using quorin::int_point;

// Both wands cut the typed tolerance to this many characters before it is read.
constexpr std::size_t longest_setting = 50;

// Gives a string of its own, because "%s" needs a terminated text. The temporary lasts until the
// format_text call that uses its c_str() is over.
std::string mode_word(quorin::selection_mode mode) {
    return std::string(quorin::selection_mode_name(mode));
}

// The tool converts the tolerance and reads the search direction before it builds this, so perform
// works from plain numbers and never goes back to the settings.
class wand_selection_edit : public sel_edit {
public:
    wand_selection_edit(quorin::selection_mode mode, int_point seed, double magnitude, bool above, bool below)
        : sel_edit({"Magic Wand Select", "Magic Wand select", "Selecting matching elevations"},
                   {.shows_progress = true, .repaint_now = true}),
          mode_(mode),
          seed_(seed),
          magnitude_(magnitude),
          above_(above),
          below_(below) {}

    // The mode goes into the selection first, since auto_select is not given one. The specializer
    // is a local that compares against this state's own heightfield and has to last only for the
    // one call.
    void perform(doc_state& state) override {
        const char* where = above_ && below_ ? "above and below" : above_ ? "above" : "below";
        description =
            quorin::format_text("Magic wand select, mode = %s, where = (%d, %d), magnitude = %.3f, search = %s",
                                mode_word(mode_).c_str(), seed_.x, seed_.y, magnitude_, where);
        state.selection.set_mode(mode_);
        hf_auto_select_specializer by_elevation(state.hf);
        state.selection.auto_select({seed_, by_elevation, {magnitude_, above_, below_}});
    }

private:
    quorin::selection_mode mode_;
    int_point seed_;
    double magnitude_;  // in raw elevations
    bool above_;
    bool below_;
};

// Compares the colours that the texture shows on the heixels. Where it shows none, nothing matches.
class texture_auto_select_specializer final : public auto_select_specializer {
public:
    // The raster is the heightfield's size. The lookup is opened with it, so that heixel
    // coordinates can be passed on without scaling them here.
    texture_auto_select_specializer(quorin::texdrape& image, quorin::int_size raster)
        : image_(image), raster_(raster) {}
    // Closes the lookup however auto_select ends, by an exception too. A specializer that never
    // began has nothing to close.
    ~texture_auto_select_specializer() override {
        if (begun_) image_.end_lookup();
    }
    // A copy would carry begun_ with it and end the same lookup twice.
    texture_auto_select_specializer(const texture_auto_select_specializer&) = delete;
    texture_auto_select_specializer& operator=(const texture_auto_select_specializer&) = delete;

    // Has to run before accept, which compares with the reference taken here. The lookup opens
    // before the seed's colour is read, and begun_ is set only once it has opened. If the texture
    // shows nothing at the seed, the reference stays empty and accept refuses every heixel, the
    // seed included.
    void begin(int_point seed) override {
        image_.begin_lookup(raster_.width, raster_.height);
        begun_ = true;
        reference_ = colour_at(seed);
    }

    // Straight-line distance over channels 0 to 2, on a scale where a tolerance of 255 allows a
    // distance of 1. With tolerance 51 the limit is 0.2: a difference of 0.1 in all three channels
    // gives about 0.173 and matches, while 0.15 in two of them gives about 0.212 and does not. The
    // search kind is ignored, as a colour distance has no above or below.
    bool accept(int_point post, search_kind, double tolerance) const override {
        if (!reference_) return false;
        const auto colour = colour_at(post);
        if (!colour) return false;
        double squares = 0;
        for (std::size_t channel = 0; channel < 3; ++channel) {
            const double difference = colour->channels[channel] - reference_->channels[channel];
            squares += difference * difference;
        }
        return std::sqrt(squares) <= tolerance * 0.00392156862745098;
    }

private:
    std::optional<quorin::pixel4f> colour_at(int_point post) const {
        return image_.lookup_pixel(static_cast<float>(post.x), static_cast<float>(post.y));
    }

    // Not owned: the texture has to outlive the specializer, whose destructor still calls it.
    quorin::texdrape& image_;
    quorin::int_size raster_;
    std::optional<quorin::pixel4f> reference_;
    bool begun_ = false;
};

// It reads the view's texture, which is no part of the document, so the journal starts afresh after it.
class texture_selection_edit : public sel_edit {
public:
    texture_selection_edit(int_point seed, quorin::selection_mode mode, int tolerance, quorin::texdrape& image)
        : sel_edit({"Texture Auto-Select", "Texture auto-select"},
                   {.resets_journal = true, .shows_progress = true, .repaint_now = true}),
          seed_(seed),
          mode_(mode),
          tolerance_(tolerance),
          image_(&image) {}

    // Both directions are switched on, since accept takes no notice of them. Leaving this method
    // destroys by_colour and so closes the lookup on the view's texture.
    void perform(doc_state& state) override {
        description = quorin::format_text("Texture auto-select, mode = %s, where = (%d, %d), tolerance = %d",
                                          mode_word(mode_).c_str(), seed_.x, seed_.y, tolerance_);
        state.selection.set_mode(mode_);
        texture_auto_select_specializer by_colour(*image_, state.hf.size());
        state.selection.auto_select({seed_, by_colour, {static_cast<double>(tolerance_), true, true}});
    }

private:
    int_point seed_;
    quorin::selection_mode mode_;
    int tolerance_;            // 0 to 255
    quorin::texdrape* image_;  // the view's; the edit is performed once, while the view is there
};

// The wands act at the release alone. A press is taken without starting anything, a drag behaves
// like hovering, and the right button is declined, so the derived tools supply just on_left_up and
// their settings.
class wand_tool_base : public selection_tool {
public:
    using selection_tool::selection_tool;

protected:
    bool on_left_down(tool_event&) override { return true; }
    bool on_left_drag(tool_event& event) override { return on_hover(event); }
    bool on_right_down(tool_event&) override { return false; }
    bool on_right_drag(tool_event&) override { return false; }
    bool on_right_up(tool_event&) override { return false; }

    // The base goes first, so that the cursor chosen here is the one that stays.
    bool on_hover(tool_event& event) override {
        selection_tool::on_hover(event);
        set_cursor_resource(pointer_over_heightfield() ? cursor_id::crosshair : cursor_id::off_heightfield);
        return true;
    }
};

class wand_sel_tool : public wand_tool_base {
public:
    wand_sel_tool() : wand_tool_base(tool_id::magic_wand, "Magic Wand") {}

    // The position in this list is cast to wand_search and back, so the entries have to keep the
    // order of that enum.
    void build_settings_panel(tool_settings_panel& panel) override {
        tool::build_settings_panel(panel);
        panel.add_list("Search:", {"above", "below", "up/down"});
        panel.add_field("Tolerance:", elevation_reading());
    }

    // Lists and fields are numbered separately, hence index 0 for both. The values come from
    // magic_wand_settings(), not from members of this tool.
    void show_settings(tool_settings_panel& panel) override {
        panel.select(0, static_cast<int>(magic_wand_settings().search));
        panel.set_text(0, magic_wand_settings().tolerance.text);
    }

    // The text is stored before it is checked, because tolerance_in_raw reads the stored setting.
    // A text that reads as 0 or more stays just as typed; any other becomes "0 px" and is shown in
    // the panel. With nothing chosen in the list the search stays as it was.
    void settings_text_changed(tool_settings_panel& panel) override {
        wand_settings& settings = magic_wand_settings();
        if (const int chosen = panel.selection(0); chosen >= 0) settings.search = static_cast<wand_search>(chosen);
        settings.tolerance.text = panel.text(0).substr(0, longest_setting);
        if (tolerance_in_raw().has_value()) return;
        settings.tolerance.text = "0 px";
        show_settings(panel);
    }

protected:
    // The keys set the selection's mode first, and the edit takes its copy from there. This
    // happens even when the pointer is off the heightfield and nothing is selected.
    bool on_left_up(tool_event& event) override {
        set_mode_from_keys(event);
        if (!pointer_over_heightfield()) return false;
        // Converted anew at each click, since the text is read through the document. An error here
        // leaves before the log line and the edit.
        const double magnitude = bound_to(document(), magic_wand_settings().tolerance).to_raw_span();
        const int_point seed = heixel_of(event.position);
        quorin::command_log().write_message("Wand selection at (%d, %d)\n", seed.x, seed.y);
        const wand_settings& settings = magic_wand_settings();
        document().perform_edit(std::make_unique<wand_selection_edit>(
            selection().mode(), seed, magnitude, settings.searches_above(), settings.searches_below()));
        return true;
    }

private:
    // None when the text does not read as a difference of 0 or more.
    std::optional<double> tolerance_in_raw() const {
        // A negative span falls through to the same empty result as a text that does not read.
        // Exceptions of other types pass on to the caller.
        try {
            const double raw = bound_to(document(), magic_wand_settings().tolerance).to_raw_span();
            if (raw >= 0) return raw;
        } catch (const quorin::text_error&) {
        }
        return std::nullopt;
    }
};

class wand_sel_tool_tx : public wand_tool_base {
public:
    static constexpr int most_tolerance = 255;

    wand_sel_tool_tx() : wand_tool_base(tool_id::texture_wand, "Texture Auto-select") {}

    void build_settings_panel(tool_settings_panel& panel) override {
        tool::build_settings_panel(panel);
        panel.add_field("Tolerance:", whole_number_reading(0, most_tolerance));
    }

    void show_settings(tool_settings_panel& panel) override {
        panel.set_text(0, quorin::format_text("%d", tolerance_));
    }

    // Typing 300 gives 255 and rewrites the field. A number already in range leaves the panel
    // alone.
    void settings_text_changed(tool_settings_panel& panel) override {
        const int typed = quorin::parse_int(panel.text(0).substr(0, longest_setting));
        tolerance_ = std::clamp(typed, 0, most_tolerance);
        if (tolerance_ != typed) show_settings(panel);
    }

protected:
    // Goes ahead only if the pointer is over the heightfield, the view has a texture image and the
    // pane's texture overlay is switched on. The edit keeps the address of the view's texture, so
    // it has to be performed while that view exists, as it is here.
    bool on_left_up(tool_event& event) override {
        set_mode_from_keys(event);
        quorin::texdrape& texture = attached_view()->hf_vis.texture;
        if (!pointer_over_heightfield() || !texture.image() || !pane().button_state(overlay_option::texture)) {
            return false;
        }
        const int_point seed = heixel_of(event.position);
        quorin::command_log().write_message("Texture auto-select at (%d, %d)\n", seed.x, seed.y);
        document().perform_edit(
            std::make_unique<texture_selection_edit>(seed, selection().mode(), tolerance_, texture));
        return true;
    }

private:
    // Kept in the tool itself, unlike the magic wand's settings. At 0 only colours equal to the
    // seed's match.
    int tolerance_ = 0;
};

}  // namespace

// Both wand classes are local to this source, so the rest of the program handles them through the
// tool interface.
std::unique_ptr<tool> make_magic_wand_tool() {
    return std::make_unique<wand_sel_tool>();
}

std::unique_ptr<tool> make_texture_wand_tool() {
    return std::make_unique<wand_sel_tool_tx>();
}

}  // namespace mesaform
