// Resize: stretches the selected area, or the whole heightfield, sideways and up or down into a floating piece that
// keeps the area's centre.
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "document/doc.h"
#include "document/edits/doc_edit.h"
#include "edits/macros/macro_args.h"
#include "edits/macros/macro_keywords.h"
#include "foundation/errors/exceptions.h"
#include "foundation/errors/message_box.h"
#include "foundation/text/format_text.h"
#include "settings/prefs.h"
#include "settings/prefs_file.h"
#include "ui/commands/command_table.h"
#include "ui/dialogs/rugged_dialog.h"

namespace mesaform {
namespace {

// Counted in pixel intervals, not posts: a side of 32767 intervals, the most that fits() lets
// through, makes a piece of 32768 posts.
constexpr int longest_side = 32767;

// The numbers are kept in the preferences, and the dialog's choices and the macro words follow the
// same order, so a new mode belongs at the end.
enum class vertical_sizing { above_floor = 0, below_peak = 1 };

// The request, and the area that it is measured against. Its measures are bound to a coordinate system of the area's
// own, so that percentages refer to the area.
struct resize_hf_user_params {
    ground_point_measure size;
    elev_measure span;
    quorin::scaling_mode style = quorin::scaling_mode::filtered;
    vertical_sizing mode = vertical_sizing::above_floor;

    quorin::int_size area_size;
    // Raw elevations of the area, the lowest and the highest.
    quorin::float_range area_range;
    quorin::float_range limits;  // of every post, raw
    std::unique_ptr<quorin::heightfield_coordsys> coordsys;
    ground_point_measure present_size;
    elev_measure present_span;

    // Starts from the remembered texts and choices.
    void init_from_document(const doc_state& state) {
        // Without a selection the whole heightfield stands in for the area, both for its bounds
        // and for its elevation range.
        const bool selected = state.selection.has_selection();
        const quorin::int_rect area = selected ? state.selection_bounds() : state.hf.extents();
        const selected_extent extent = state.selection_extent();
        area_size = area.size();
        area_range = selected ? quorin::float_range{extent.lowest, extent.highest} : state.hf.range();
        limits = state.hf.limits();

        // Working on a clone leaves the document's own coordinate system as it is. The raster size
        // is set before the crop, which then narrows the clone to the selected bounds.
        coordsys = state.coordsys()->clone();
        coordsys->set_raster_size(state.hf.size());
        if (selected) quorin::crop_heightfield_coordsys(*state.coordsys(), *coordsys, area);
        // The range is captured by value, so the function does not depend on where this struct
        // lives.
        coordsys->elevation()->raw_range_source = [range = area_range] {
            return quorin::raw_range{range.min, range.max};
        };

        present_size.bind(coordsys.get());
        // A side is measured between its first and last post, hence one less than the number of
        // posts: 257 posts are 256 intervals.
        present_size.set_from_pixel_size({area_size.width - 1, area_size.height - 1});
        present_span.mapping = coordsys->elevation();
        present_span.set_from_raw_span(area_range.max - area_range.min);

        const filter_settings::resize_values& remembered = preferences().filters.resize;
        size = remembered.size;
        // The remembered text is bound afresh to this area, so a percentage typed for an earlier
        // area now refers to the present one.
        size.bind(coordsys.get());
        span = elev_measure(remembered.span.text, coordsys->elevation());
        style = static_cast<quorin::scaling_mode>(remembered.resampling);
        mode = static_cast<vertical_sizing>(remembered.vertical_mode);
    }

    // The new size in pixel intervals. Throws the conversion's errors.
    quorin::int_size intervals() const { return size.to_pixel_size(); }
};

// One interval is the least, as a side needs two posts to have a length.
bool fits(quorin::int_size intervals) {
    return intervals.width >= 1 && intervals.height >= 1 && intervals.width <= longest_side &&
           intervals.height <= longest_side;
}

const char* mode_words(vertical_sizing mode) {
    return mode == vertical_sizing::below_peak ? "below peak" : "above floor";
}

// The dialog and the macro line both end in set_params, which turns the texts into post counts and
// raw elevations. Nothing in perform goes back to the measures, so the request and its coordinate
// system may be gone by then.
class resize_hf_edit : public doc_edit {
public:
    resize_hf_edit()
        : doc_edit({"Resize into Floating Selection", "", "Resizing into floating selection"},
                   {.changes_selection = true, .shows_progress = true}) {}

    // Expects a size that fits() accepts. The dialog checks it on saving and read_macro_args just
    // before the call.
    void set_params(const resize_hf_user_params& params) {
        style_ = params.style;
        const quorin::int_size intervals = params.intervals();
        // Back from intervals to posts: 256 intervals make 257 posts.
        width_ = intervals.width + 1;
        breadth_ = intervals.height + 1;
        const bool size_changed = width_ != params.area_size.width || breadth_ != params.area_size.height;

        const auto span = static_cast<float>(params.span.to_raw_span());
        // The mode says which end of the range stays put. With elevations from 100 to 300 and a
        // span of 400, above_floor gives 100 to 500 and below_peak gives -100 to 300.
        low_ = params.mode == vertical_sizing::below_peak ? params.area_range.max - span : params.area_range.min;
        high_ = low_ + span;
        // An exact comparison: a typed span that converts to a slightly different raw value counts
        // as a change.
        const bool span_changed = span != params.area_range.max - params.area_range.min;
        unchanged_ = !size_changed && !span_changed;

        const std::string& x = params.size.x.text;
        const std::string& z = params.size.z.text;
        // The wording names what changes and quotes the texts as they were entered, not the
        // converted numbers. The last branch also serves a macro line that changes nothing.
        if (size_changed && span_changed) {
            description = quorin::format_text("Resize into floating selection, width=%s, breadth=%s, span=%s %s",
                                              x.c_str(), z.c_str(), params.span.text.c_str(), mode_words(params.mode));
        } else if (span_changed) {
            description = quorin::format_text("Respan into floating selection to %s %s", params.span.text.c_str(),
                                              mode_words(params.mode));
        } else {
            description =
                quorin::format_text("Resize into floating selection, width=%s, breadth=%s", x.c_str(), z.c_str());
        }
    }

    bool unchanged() const { return unchanged_; }

    // Unlike the command, a macro line goes ahead when nothing changes.
    void read_macro_args(quorin::script_args& args, doc_state& state) override {
        resize_hf_user_params params;
        params.init_from_document(state);
        params.size = get_ground_point_measure(args, "to", state);
        // Percentages have to refer to the area, so the measure read from the macro is bound to
        // the area's own system before intervals() converts it. The span below is treated alike.
        params.size.bind(params.coordsys.get());
        params.style = get_resample_style(args, "resample");
        if (args.find_arg("span", false)) {
            params.span = read_measure(args, state);
            params.span.mapping = params.coordsys->elevation();
            // The result is cast straight to the enumeration, so these words must stay in the
            // order of vertical_sizing.
            params.mode = static_cast<vertical_sizing>(args.read_enum("above_floor below_peak"));
        }
        // Takes the place of the dialog's size check, which a macro line never passes through.
        if (!fits(params.intervals())) throw quorin::script_arg_rangecheck_error();
        set_params(params);
    }

    void perform(doc_state& state) override { state.selection.float_resized(width_, breadth_, low_, high_, style_); }

private:
    // Size of the piece in posts, then its elevation range in raw units.
    int width_ = 0;
    int breadth_ = 0;
    float low_ = 0;
    float high_ = 0;
    quorin::scaling_mode style_ = quorin::scaling_mode::filtered;
    bool unchanged_ = false;
};

// Edits the caller's params in place. The callbacks given to the form keep references to them and
// to the boxes, so params must outlive the dialog.
class resize_hf_dialog : public quorin::CRuggedDialog {
public:
    explicit resize_hf_dialog(resize_hf_user_params& params)
        : CRuggedDialog("Resize Selected Area", "modeling/altering/transforms/sizing/sizing.htm") {
        form().add_note(quorin::format_text("Selected area measures\n%s x %s x %s.", params.present_size.x.text.c_str(),
                                            params.present_size.z.text.c_str(), params.present_span.text.c_str()));
        const quorin::text_options box{.width = 14};
        auto& vertical = form().add_group("Vertical resizing:");
        auto& span = vertical.add_measure("&Y:", params.span, box);
        span.beside().add_choice("", params.mode, {"above floor", "below peak"}).named("Vertical mode");
        auto& horizontal = form().add_group("Horizontal resizing:");
        auto& x = horizontal.add_measure("&X:", params.size.x, box);
        auto& z = horizontal.add_measure("&Z:", params.size.z, box);
        form().add_choice("&Quality:", params.style, {"Plain (jagged)", "Bilinear (better)", "Bicubic (best)"});

        // The area's size goes into the log once: the first call finds opening true and clears it,
        // and later calls write the fields alone. The lambda is mutable for that reason.
        form().log_also([&params, opening = true]() mutable {
            std::string lines;
            if (std::exchange(opening, false)) {
                lines = quorin::format_text("\tm_size = %d x %d\n", params.area_size.width, params.area_size.height);
            }
            return lines + quorin::format_text("\tm_gpt = %s\n\tm_em = %s\n\tm_eVSM = %d\n\tm_eRS = %d\n",
                                               params.size.x.text.c_str(), params.span.text.c_str(),
                                               static_cast<int>(params.mode), static_cast<int>(params.style));
        });
        form().on_save([&params, &span, &x, &z] {
            // A span that no post can take would only flatten every elevation against the limits.
            const double raw_span = std::abs(params.span.to_raw_span());
            // Written as a negated comparison so that a span which is not a number fails too. With
            // limits of -1000 and 1000, the largest span accepted is 2000, in either sign.
            if (!(raw_span <= params.limits.max - params.limits.min)) {
                span.fail("Cannot vertically resize beyond the elevation limits.");
            }
            const quorin::int_size intervals = params.intervals();
            // Picks the box to mark before it is known whether anything is wrong. A width out of
            // range points to X; otherwise a fault can lie in the height alone, so Z is right.
            const auto& wrong = intervals.width < 1 || intervals.width > longest_side ? x : z;
            if (intervals.width < 1 || intervals.height < 1)
                wrong.fail("Cannot horizontally resize to zero pixels or less.");
            if (!fits(intervals)) wrong.fail("Cannot horizontally resize beyond maximum supported size.");
        });
    }
};

void on_filter_resize(doc& document) {
    if (!document.refuse_if_floating() || !document.is_valid()) return;
    resize_hf_user_params params;
    params.init_from_document(document);
    resize_hf_dialog(params).run();

    // Saved before the test for an unchanged request, so the entries come back next time even when
    // no edit follows.
    filter_settings::resize_values& remembered = preferences().filters.resize;
    // Texts are stored without their binding, since the coordinate system belongs to params and
    // ends with it. init_from_document binds them again.
    remembered.size.x.text = params.size.x.text;
    remembered.size.z.text = params.size.z.text;
    remembered.span.text = params.span.text;
    remembered.resampling = static_cast<std::int32_t>(params.style);
    remembered.vertical_mode = static_cast<std::int32_t>(params.mode);
    write_prefs_file();

    auto edit = std::make_unique<resize_hf_edit>();
    edit->set_params(params);
    // The edit is dropped here and never reaches the document.
    if (edit->unchanged()) return quorin::message_box("No change in size was requested, so nothing was done.");
    document.perform_edit(std::move(edit));
}

}  // namespace

void add_resize_commands(quorin::command_table& table) {
    table.add(
        {{"filter.resize", "Resi&ze...", "", "Stretch the heightfield sideways and/or up/down", on_filter_resize}});
    // A macro line makes an empty edit, which read_macro_args then fills.
    add_macro_keywords({{"resize", maker_of<resize_hf_edit>()}});
}

}  // namespace mesaform
