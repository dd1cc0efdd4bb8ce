/*
 * Lifts selected ground into a floating piece and merges such a piece back, through two edits and
 * the commands and macro keywords that start them. The first edit takes two elevations from the
 * state before it is performed, at construction or when its macro arguments are read. The second
 * saves the floating selection and the ground it will land on while the piece still floats, and
 * puts both back on undo.
 */
#include "edits/selection/floating/float_selection.h"

#include "document/edits/hf_edit.h"
#include "edits/bound_measures.h"
#include "edits/macros/macro_args.h"
#include "edits/macros/macro_keywords.h"
#include "edits/selection/selection_rules.h"
#include "heightfield/grid/paste.h"
#include "heightfield/merge_function.h"
#include "ui/commands/command_table.h"

namespace mesaform {

using quorin::merge_mode;

// The default constructor leaves both values at 0, so an edit made for a macro depends on
// read_macro_args calling this before perform.
void float_selection_edit::capture(const doc_state& state) {
    secondary_elev_ = secondary_elevation_in(state);
    water_level_ = state.water_level();
}

void float_selection_edit::perform(doc_state& state) {
    // has_backing_store answers with the opposite of this flag. With method none, undo merely ends
    // the floating; with any other method the edit offers no backing store of its own.
    flags.changes_heightfield = state.float_options.method != float_method::none;
    description = flags.changes_heightfield ? "Float selection harshly" : "Float selection softly";
    state.selection.float_selection(state.float_options, secondary_elev_, water_level_);
}

defloat_selection_edit::defloat_selection_edit(merge_mode style)
    : doc_edit({"Defloat Selection"}, {.changes_heightfield = true, .changes_selection = true}) {
    set_style(style);
}

void defloat_selection_edit::set_style(merge_mode style) {
    style_ = style;
    description = "Defloat selection with style \"" + blend_mode_word(style) + '"';
}

// Passes replace as the fallback style, the same default as the constructor's.
void defloat_selection_edit::read_macro_args(quorin::script_args& args, doc_state&) {
    set_style(get_blend_mode(args, "style", merge_mode::replace));
}

// The piece is always kept: a soft mask, relative defloating or the limits make it impossible to read it back from
// where it landed.
void defloat_selection_edit::save_backing_store(doc_state& state, int budget_kb) {
    // The bounds are in the mask's own coordinates, so the offset turns them into heightfield
    // coordinates. Columns 10 to 19 with an offset of -15 become -5 to 4, and clipping leaves 0 to
    // 4.
    const quorin::int_point offset = state.selection.float_offset();
    landing_area_ = state.selection_bounds().translated(offset.x, offset.y).intersected(state.hf.extents());
    const std::size_t landing_bytes = landing_area_.has_cells() ? landing_area_.cell_count() * sizeof(float) : 0;
    if (landing_bytes > budget_in_bytes(budget_kb)) return;

    // The return above keeps this unsigned subtraction from wrapping. With 102400 bytes allowed
    // and 40000 taken by the ground, 62400 remain, passed on as 60 whole KB.
    saved_selection_.save(state.selection, static_cast<int>((budget_in_bytes(budget_kb) - landing_bytes) / 1024));
    // Without a saved selection has_backing_store is false, so a copy of the ground would be of no
    // use.
    if (!saved_selection_.has_saved() || landing_bytes == 0) return;
    saved_elevs_.allocate(landing_area_.width(), landing_area_.height());
    copy_rect_from(saved_elevs_, state.hf, landing_area_, {});
}

void defloat_selection_edit::restore_backing_store(doc_state& state) {
    if (saved_elevs_.has_elevations()) restore_hf_backing_store(state, saved_elevs_, landing_area_);
    saved_selection_.restore(state.selection);
}

// sizeof already counts the members themselves, so only their heap memory is added.
std::size_t defloat_selection_edit::memory_used() const {
    return sizeof *this + saved_selection_.heap_memory() + heap_memory_of(saved_elevs_);
}

namespace {

void on_float_selection(doc& document) {
    document.perform_edit(std::make_unique<float_selection_edit>(document));
}

// The lambda holds the style by value because the command outlives this call, and it makes a new
// edit each time it is run.
quorin::command defloat_command(merge_mode style, std::string text, std::string prompt) {
    const auto defloat = [style](doc& document) {
        document.perform_edit(std::make_unique<defloat_selection_edit>(style));
    };
    return {"selection.defloat." + blend_mode_word(style), text, "", prompt, defloat, {.enabled = has_floating_piece}};
}

}  // namespace

void add_float_selection_commands(quorin::command_table& table) {
    table.add({
        {"selection.float",
         "Fl&oat",
         "",
         "Make the selection float",
         on_float_selection,
         {.enabled = has_normal_selection}},
        defloat_command(merge_mode::replace, "&Replace",
                        "Merge the floater's contents with the heightfield by replacing height values"),
        defloat_command(merge_mode::add, "&Add", "Add the floater's height values to the heightfield's"),
        defloat_command(merge_mode::subtract, "&Subtract",
                        "Subtract the floater's height values from the heightfield's"),
        defloat_command(merge_mode::unite, "&Union", "Union the floater's height values with the heightfield's"),
        defloat_command(merge_mode::intersect, "&Intersect",
                        "Intersect the floater's height values with the heightfield's"),
        defloat_command(merge_mode::difference, "&Difference",
                        "Difference the floater's height values with the heightfield's"),
        defloat_command(merge_mode::average, "A&verage", "Average the floater's height values with the heightfield's"),
    });
    // One keyword serves all the defloat styles, since the macro names the style as an argument;
    // the menu needs a command for each.
    add_macro_keywords({
        {"selection_float", maker_of<float_selection_edit>()},
        {"selection_defloat", maker_of<defloat_selection_edit>()},
    });
}

}  // namespace mesaform
