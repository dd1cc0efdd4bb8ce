/*
 * Fills one command table by calling the add function of each edit feature in turn, grouped by the
 * folder that holds the feature. ADD declares the function inside the calling block, which makes
 * it a member of the enclosing namespace, mesaform. A feature must therefore define its function
 * there and outside any unnamed namespace. A misspelt name still compiles and fails only when the
 * program is linked.
 */
#include "edits/edit_commands.h"

// Declares a feature's function and calls it, which spares each feature a header.
#define ADD(function)                      \
    void function(quorin::command_table&); \
    function(table)

namespace mesaform {

// The parameter has to be called `table`, because ADD passes it on by that name. ADD also expands
// to two statements, so it can't serve as the body of an `if` without braces.
void add_edit_commands(quorin::command_table& table) {
    ADD(add_macro_commands);
    ADD(add_undo_commands);
    ADD(add_water_level_commands);
    ADD(add_work_area_commands);

    // filters/
    ADD(add_clip_commands);
    ADD(add_combine_commands);
    ADD(add_elevate_commands);
    ADD(add_elevation_limits_commands);
    ADD(add_flip_commands);
    ADD(add_gaussian_blur_commands);
    ADD(add_interpolate_commands);
    ADD(add_invert_commands);
    ADD(add_motion_blur_commands);
    ADD(add_radial_blur_commands);
    ADD(add_sharpen_commands);
    ADD(add_slide_commands);
    ADD(add_smooth_commands);
    ADD(add_terrace_commands);
    ADD(add_unsharp_mask_commands);
    ADD(add_zoom_blur_commands);

    // georef/
    ADD(add_coordsys_commands);
    ADD(add_elevation_mapping_commands);

    // selection/
    ADD(add_clear_commands);
    ADD(add_feather_selection_commands);
    ADD(add_flip_floating_selection_commands);
    ADD(add_float_options_commands);
    ADD(add_float_selection_commands);
    ADD(add_grow_selection_commands);
    ADD(add_mask_operation_commands);
    ADD(add_move_selection_commands);
    ADD(add_select_all_commands);
    ADD(add_select_area_commands);
    ADD(add_select_elevations_commands);
    ADD(add_select_visible_commands);
    ADD(add_selection_file_commands);
    ADD(add_selection_opacity_commands);
    ADD(add_step_and_repeat_commands);
    ADD(add_stroke_selection_commands);

    // shapes/
    ADD(add_shape_draw_commands);
    ADD(add_text_selection_commands);

    // whole/
    ADD(add_crop_commands);
    ADD(add_pad_commands);
    ADD(add_replace_commands);
    ADD(add_resample_commands);
    ADD(add_resize_commands);
    ADD(add_rotate_commands);
    ADD(add_span_commands);
}

}  // namespace mesaform
