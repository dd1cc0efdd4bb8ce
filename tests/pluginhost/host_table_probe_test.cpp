// probe.mtf, a plain C filter, calls every entry of the host service table with good and bad arguments. Its answers
// are held against the codes that the table promises, in the order in which each entry checks its arguments.
#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "foundation/errors/exceptions.h"
#include "foundation/progress_reporter.h"
#include "pluginhost/plugin.h"
#include "pluginhost/plugin_manager.h"
#include "pluginhost/services/host_binding.h"
#include "probe_fixture.h"
#include "support/message_recorder.h"

namespace {

using expectations = std::vector<std::pair<std::string, double>>;

// Whatever the view: codes, and what the entries gave back.
const expectations everywhere = {
    // Memory: plug-in blocks are the caller's alone; the host's are refused.
    {"alloc_block/good", 1},
    {"alloc_block/empty tag", 1},
    {"free_block/empty tag", 0},
    {"alloc_block/null tag", 0},
    {"alloc_block/marked tag", 0},
    {"alloc_zeroed_block/good", 1},
    {"alloc_zeroed_block/zeros", 1},
    {"alloc_zeroed_block/null tag", 0},
    {"realloc_block/good", 1},
    {"realloc_block/null block", 0},
    {"realloc_block/null tag", 0},
    {"create_settings_block/first", 1},
    {"create_settings_block/second", 0},
    {"get_settings_block/same", 1},
    {"realloc_block/host block", 0},
    {"free_block/good", 0},
    {"free_block/again", 5},
    {"free_block/null", 19},
    {"free_block/host block", 5},
    {"free_block/zeroed", 0},
    // Scratch heightfields: 49 slots, then 0; sizes outside 1 to the largest grid also give 0.
    {"new_scratch_heightfield/zero width", 0},
    {"new_scratch_heightfield/negative", 0},
    {"new_scratch_heightfield/huge", 0},
    {"new_scratch_heightfield/taken", 49},
    {"new_scratch_heightfield/first", 2},
    {"new_scratch_heightfield/full", 0},
    {"free_scratch_heightfield/good", 0},
    {"new_scratch_heightfield/after freeing 7", 7},
    {"get_heightfield_size/scratch", 0},
    {"get_heightfield_size/scratch width", 3},
    {"free_scratch_heightfield/again", 2},
    {"free_scratch_heightfield/document", 2},
    {"free_scratch_heightfield/bad", 2},
    {"new_scratch_heightfield/5 x 4", 2},
    // The document's heightfield. An elevation that is no number or no float is refused and leaves it as it was.
    {"get_heightfield_size/null", 19},
    {"get_heightfield_size/bad slot", 2},
    {"get_heightfield_size/good", 0},
    {"get_heightfield_size/width", 64},
    {"get_heightfield_size/breadth", 64},
    {"set_elevation/not modifying", 16},
    {"end_modify/not modifying", 16},
    {"fill_rect/not modifying", 16},
    {"begin_modify/bad slot", 2},
    {"end_modify/bad slot", 2},
    {"begin_modify/good", 0},
    {"fill_rect/bad slot", 2},
    {"fill_rect/reversed", 10},
    {"fill_rect/good", 0},
    {"set_elevation/bad slot", 2},
    {"set_elevation/outside", 15},
    {"set_elevation/good", 0},
    {"set_elevation/not a number", 10},
    {"set_elevation/infinite", 10},
    {"fill_rect/not a number", 10},
    {"fill_rect/infinite", 10},
    {"end_modify/good", 0},
    {"get_elevation/bad slot and null", 2},
    {"get_elevation/null", 19},
    {"get_elevation/negative", 15},
    {"get_elevation/beyond", 15},
    {"get_elevation/good", 0},
    {"get_elevation/value", 7},
    {"fill_rect/value", 2},
    {"get_elevation_range/null", 19},
    {"get_elevation_range/bad slot", 2},
    {"get_elevation_range/missed", 15},
    {"get_elevation_range/good", 0},
    {"get_elevation_range/high", 7},
    {"get_elevation_range/rect", 0},
    {"get_elevation_range/rect high", 2},
    {"set_range_low/bad slot", 2},
    {"set_range_high/bad slot", 2},
    {"set_range_low/good", 0},
    {"set_range_high/good", 0},
    {"set_range_low/not a number", 10},
    {"set_range_high/infinite", 10},
    {"set_range_high/beyond a float", 10},
    {"set_range_low/low", -3},
    {"set_range_high/high", 30},
    {"get_extent/bad slot", 2},
    {"get_extent/null", 10},
    {"get_extent/good", 0},
    {"get_extent/right", 63},
    {"get_extent/bottom", 63},
    {"get_heightfield_info/bad slot", 2},
    {"get_heightfield_info/null info", 19},
    {"get_heightfield_info/null data", 19},
    {"get_heightfield_info/good", 0},
    {"get_heightfield_info/width", 64},
    {"get_heightfield_info/stride", 256},
    {"get_heightfield_info/bytes", 4},
    {"get_heightfield_info/format", 1},
    {"get_heightfield_info/reserved untouched", 1},
    {"get_heightfield_info/post", 7},
    {"get_heightfield_info/brush", 0},
    // On 5 x 4, grid (4, 9, 3) is scene (2, 9, -1) and centred (2, 9, 1).
    {"convert_coordinates/null", 19},
    {"convert_coordinates/bad slot", 2},
    {"convert_coordinates/scene to grid", 14},
    {"convert_coordinates/grid to scene", 0},
    {"convert_coordinates/scene x", 2},
    {"convert_coordinates/scene y", 9},
    {"convert_coordinates/scene z", -1},
    {"convert_coordinates/grid to centred", 0},
    {"convert_coordinates/centred z", 1},
    {"convert_coordinates/centred to grid", 0},
    {"convert_coordinates/back", 1},
    {"convert_coordinates/copy", 0},
    // New 3 onto old 5, by each merge function.
    {"copy_region/not modifying", 16},
    {"copy_region/replace", 3},
    {"copy_region/add", 8},
    {"copy_region/subtract", 2},
    {"copy_region/union", 5},
    {"copy_region/intersect", 3},
    {"copy_region/difference", 0},
    {"copy_region/average", 4},
    {"copy_region/bad merge", 10},
    {"copy_region/bad resampling", 10},
    {"copy_region/bad source", 2},
    {"copy_region/bad destination", 2},
    // Rows (0, 2) and (4, 10): each triangle of the cell is a plane.
    {"get_interpolated_elevation/bad slot", 2},
    {"get_interpolated_elevation/outside", 15},
    {"get_interpolated_elevation/no outputs", 0},
    {"get_interpolated_elevation/upper", 0},
    {"get_interpolated_elevation/upper value", 3.5},
    {"get_interpolated_elevation/upper precise", 3.5},
    {"get_interpolated_elevation/lower value", 4.5},
    {"get_normal/null", 19},
    {"get_normal/bad slot", 2},
    {"get_normal/outside", 15},
    {"get_normal/good", 0},
    {"get_normal/y", 1},
    {"set_normal_mode/bad slot", 2},
    {"set_normal_mode/good", 0},
    {"set_normal_mode/unknown", 10},
    {"set_smooth_normals/bad slot", 2},
    {"set_smooth_normals/good", 0},
    // Flat ground 12 above the origin: a target 10 away is short of it.
    {"intersect_ray/slot 0", 18},
    {"intersect_ray/null origin", 19},
    {"intersect_ray/bad slot", 2},
    {"intersect_ray/bad slot flag", 0},
    {"intersect_ray/short", 0},
    {"intersect_ray/short flag", 0},
    {"intersect_ray/long", 0},
    {"intersect_ray/long flag", 1},
    {"intersect_ray/long hit y", 0},
    {"intersect_ray/ray", 0},
    {"intersect_ray/ray flag", 1},
    // The selection, which a filter may only read.
    {"get_selection_weight/null", 19},
    {"get_selection_weight/scratch", 2},
    {"get_selection_weight/outside", 15},
    {"get_selection_weight/good", 0},
    {"get_selection_weight/weight", 1},
    {"set_selection_weight/filter", 17},
    {"begin_selection_change/filter", 17},
    {"end_selection_change/filter", 17},
    {"get_selection_bounds/bad slot", 2},
    {"get_selection_bounds/scratch", 14},
    {"get_selection_bounds/null", 10},
    {"get_selection_bounds/good", 0},
    {"has_selection/bad slot", 2},
    {"has_selection/scratch", 14},
    {"has_selection/null", 10},
    {"has_selection/good", 0},
    {"has_selection/answer", 0},
    // Progress and help.
    {"set_progress/bound", 1},
    {"set_progress/good", 0},
    {"set_progress/above", 10},
    {"set_progress/below", 10},
    {"set_progress/nan", 10},
    {"open_help/unknown", 10},
    {"open_help/web page", 1},  // it names neither
    {"open_help/documentation", 1},
    // What needs no view to be refused.
    {"preview/null", 19},
    {"draw_map/null", 19},
    {"draw_map/nothing to draw on", 1},
    {"draw_map/version 2", 14},
    {"draw_map/disabled", 14},
    {"get_map_dc/not 0", 14},
    {"get_map_dc/null", 19},
    {"release_map_dc/not 0", 14},
    {"release_map_dc/good", 0},
    {"show_status_text/text", 0},
    {"show_status_text/null", 0},
    {"transform_point/null", 19},
    {"get_elevation_axis/null", 19},
    {"get_vertex_normal/null", 19},
    {"get_surface_normal/null", 19},
    {"refresh_document/document", 0},
    {"refresh_document/scratch", 6},
    {"mark_changed/scratch", 6},
    {"mark_changed/document", 0},
    {"tool_panel_control/null context", 19},
    {"tool_panel_control/null request", 19},
    {"tool_panel_control/no panel", 19},
    {"tool_panel_control/not lent", 19},
    {"trace_sample/bound", 0},
    {"reserved_query/answer", 0},
    {"present_render/filter", 17},
    // Pictures: the third pixel of the top row is red; u = 0.5 on 4 pixels reads x = 2.
    {"load_picture/null", 0},
    {"load_picture/missing", 0},
    {"load_picture/good", 1},
    {"get_picture_size/good", 0},
    {"get_picture_size/width", 4},
    {"get_picture_size/height", 2},
    {"get_picture_size/null", 2},
    {"get_picture_size/not ours", 2},
    {"get_pixel/good", 0},
    {"get_pixel/red", 1},
    {"get_pixel/outside", 2},
    {"get_pixel/null colour", 2},
    {"get_pixel_f/half", 0},
    {"get_pixel_f/same as x 2", 1},
    {"get_pixel_f/nan", 2},
    {"unload_picture/good", 0},
    {"unload_picture/again", 2},
    // Intensity maps: 3 bits make 4, 17 make 32; the row 0 0 1 1 1 0 1 1 1 is outlined at 2, 4, 6 and 8.
    {"create_intensity_map/good", 1},
    {"describe_intensity_map/good", 0},
    {"describe_intensity_map/bits 3", 4},
    {"describe_intensity_map/bits 17", 32},
    {"describe_intensity_map/null", 19},
    {"describe_intensity_map/not ours", 1},
    {"resize_intensity_map/good", 0},
    {"resize_intensity_map/not ours", 1},
    {"get_intensity_map_size/good", 0},
    {"get_intensity_map_size/width", 9},
    {"get_intensity_map_size/null", 1},
    {"intensity_map_has_data/empty", 0},
    {"intensity_map_has_data/empty answer", 0},
    {"set_intensity/outside", 1},
    {"set_intensity/nan", 0},
    {"get_intensity/good", 0},
    {"get_intensity/value", 1},
    {"get_intensity/outside", 1},
    {"set_intensity/nan value", 0},
    {"intensity_map_has_data/good", 0},
    {"intensity_map_has_data/answer", 1},
    {"outline_intensity_map/good", 0},
    {"outline_intensity_map/marks", (1 << 2) | (1 << 4) | (1 << 6) | (1 << 8)},
    {"outline_intensity_map/not ours", 10},
    {"copy_intensity_map/other size", 1},
    {"copy_intensity_map/good", 0},
    {"copy_intensity_map/value", 1},
    {"fill_intensity_map/good", 0},
    {"fill_intensity_map/value", 1},
    {"invert_intensity_map/good", 0},
    {"intensity_map_has_data/inverted", 0},
    {"intensity_map_has_data/inverted answer", 0},
    {"fill_intensity_map/not ours", 1},
    {"invert_intensity_map/not ours", 1},
    {"load_intensity_map/null", 0},
    {"save_intensity_map/null path", 1},
    {"save_intensity_map/good", 0},
    {"load_intensity_map/good", 1},
    {"load_intensity_map/value", 1},
    {"delete_intensity_map/null", 18},
    {"delete_intensity_map/good", 0},
    {"delete_intensity_map/again", 1},
    // The object tree: absolute paths without an object, relative ones from it.
    {"find_object/absolute", 1},
    {"find_object/relative without object", 0},
    {"find_object/root alone", 0},
    {"find_object/null path", 0},
    {"find_object/from object", 1},
    {"find_object/unknown", 0},
    {"get_int_property/good", 0},
    {"get_int_property/value", 7},
    {"get_int_property/absolute from object", 10},
    {"get_int_property/relative without object", 10},
    {"get_int_property/of a double", 10},
    {"get_int_property/null", 10},
    {"get_double_property/good", 0},
    {"get_double_property/value", 0.25},
    {"get_double_property/of an integer", 10},
    {"get_double_property/null path", 10},
    {"get_property/text", 0},
    {"get_property/text pointer", 1},
    {"get_property/missing", 1},
    {"get_property/missing pointer", 0},
    {"convert_measurement/axis 3", 18},
    {"convert_measurement/no system", 18},
    {"convert_measurement/null text", 19},
    {"convert_measurement/unreadable", 15},
    {"convert_measurement/to text", 0},
    {"convert_measurement/from text", 0},
    {"convert_measurement/round trip", 5},
    {"convert_measurement/elevation", 0},
    {"convert_measurement/elevation round trip", 7},
    // Units: 10 ft is 3.048 m; an empty abbreviation has the size 1.
    {"convert_units/good", 0},
    {"convert_units/value", 3.048},
    {"convert_units/null", 10},
    {"convert_units/unknown", 10},
    {"get_unit_name/good", 0},
    {"get_unit_name/named", 1},
    {"get_unit_name/unknown", 10},
    {"convert_units_by_name/empty", 0},
    {"convert_units_by_name/empty value", 2.5},
    {"convert_units_by_name/value", 3.048},
    {"convert_units_by_name/null", 19},
    {"convert_units_by_name/unknown", 1},
    {"set_error_text/1023", 0},
    {"set_error_text/1024", 18},
    {"set_error_text/null", 19},
    {"get_unit_name/null text", 1},
};

// The entries that need a view, without one: 19, or 12 where the view record is asked for.
const expectations without_view = {
    {"view/preview small", 19},
    {"view/preview bad slot", 19},
    {"view/get_view_record small", 12},
    {"view/get_view_record null", 12},
    {"view/get_view_record good", 12},
    {"view/preview good", 19},
    {"view/draw_map source outside", 19},
    {"view/draw_map empty destination", 19},
    {"view/draw_map good", 19},
    {"view/draw_map calls", 0},
    {"view/draw_map stopped", 19},
    {"view/get_map_dc good", 19},
    {"view/get_map_dc painter", 0},
    {"view/transform_point good", 12},
    {"view/get_elevation_axis outside", 19},
    {"view/get_elevation_axis good", 19},
    {"view/get_vertex_normal outside", 19},
    {"view/get_vertex_normal good", 19},
    {"view/get_surface_normal outside", 19},
    {"view/get_surface_normal good", 19},
};

// With the document's view open: 10 x 10 heixels drawn on 20 x 20 pixels are 400 calls, each heixel twice across and
// down.
const expectations with_view = {
    {"view/preview small", 3},
    {"view/preview bad slot", 2},
    {"view/get_view_record small", 3},
    {"view/get_view_record null", 18},
    {"view/get_view_record good", 0},
    {"view/get_view_record slot", 1},
    {"view/get_view_record flags", 3},
    {"view/preview good", 0},
    {"view/preview callback", 1},
    {"view/draw_map source outside", 10},
    {"view/draw_map empty destination", 10},
    {"view/draw_map good", 0},
    {"view/draw_map calls", 400},
    {"view/draw_map sampling", 1},
    {"view/draw_map stopped", 1},
    {"view/get_map_dc good", 0},
    {"view/get_map_dc painter", 1},
    {"view/transform_point good", 0},
    {"view/get_elevation_axis outside", 15},
    {"view/get_elevation_axis good", 0},
    {"view/get_elevation_axis y", 1},
    {"view/get_vertex_normal outside", 15},
    {"view/get_vertex_normal good", 0},
    {"view/get_vertex_normal y", 1},
    {"view/get_surface_normal outside", 15},
    {"view/get_surface_normal good", 0},
    {"view/get_surface_normal y", 1},
};

// Holds the probe's notes against one of the tables above. Codes, flags and values are all kept as
// doubles under an "entry/case" name, so one comparison serves for a code such as 19 and for a
// measurement such as 3.048.
void expect_answers(const expectations& cases) {
    // A table may leave out cases that the probe notes, but a name listed here is looked up
    // exactly as written. Renaming a case means changing it in the probe and in the table
    // together.
    for (const auto& [name, expected] : cases) {
        // The notes are read through a static function, so this free function needs no fixture.
        // They come from the last run of the probe, which must have taken place before.
        const double noted = test::probe_fixture::answer(name);
        // The tolerance is for values that went through floating point, such as 10 ft as 3.048 m;
        // whole-number codes differ by at least 1 and cannot slip through. As an EXPECT it goes on
        // after a mismatch, and the name tells which of the many cases failed, since all share
        // this line.
        EXPECT_NEAR(noted, expected, 1e-6) << name;
    }
}

// Runs the probe module once per test, with or without a view, and then checks its notes and what
// the host has left behind.
class host_table_probe : public test::probe_fixture {
protected:
    // A member and not a local variable, so it is in place before the test body runs the probe and
    // records what the user is told during the run.
    test::message_recorder messages;
};

// No view is opened, so the entries that work on one must refuse with a code. The second half
// looks at the state after the run, which ends in failure by design.
TEST_F(host_table_probe, answers_every_entry_as_the_table_promises_without_a_view) {
    // The probe calls the entries inside one run of the plug-in, and the comparisons come
    // afterwards. A case can thus depend on those before it, such as "free_block/again" on
    // "free_block/good".
    run_probe();
    // Where a call is wrong in two ways, the expected code fixes the order of the checks:
    // "get_elevation/bad slot and null" must give 2 for the slot and not 19 for the pointer.
    // Reordering the checks in an entry can break this table without changing what good calls do.
    expect_answers(everywhere);
    // The view is looked for before the record: small, null and good records all give 12 for
    // get_view_record here, while with a view they give 3, 18 and 0. A refused draw_map has not
    // called its callback either, hence the count of 0.
    expect_answers(without_view);

    // The refused null text failed the run after all the cases: nothing of it is kept, and the user reads the last
    // error text, the 1023 characters that stayed when the longer one was refused.
    EXPECT_EQ(document.hf.elevation(3, 2), 0);
    // The run did change the document, as "get_elevation/value" read back 7, but a failed run is
    // taken back whole and must not leave a step that the user could undo.
    EXPECT_FALSE(document.journal.can_undo());
    // Contains and not ElementsAre, because the run tells the user other things as well, among
    // them the two picture messages checked at the end.
    EXPECT_THAT(messages.texts(), testing::Contains("Error occurred: " + std::string(1023, 'e')));
    // Every block it allocated it freed; the settings block is the plug-in's, and nothing is left open.
    EXPECT_TRUE(mesaform::host().blocks.empty());
    // The first plug-in in the manager's list is taken to be the probe. If the fixture came to
    // load another module ahead of it, the checks on the settings block would look at the wrong
    // plug-in.
    const mesaform::plugin& probe = *mesaform::plugins()->plugin_at(0);
    // The settings block outlives the run and is not in the list of blocks, which is why that list
    // can be empty while this pointer is set. The probe may neither free nor resize it: the cases
    // "free_block/host block" and "realloc_block/host block" expect 5 and 0.
    EXPECT_NE(probe.settings_block, nullptr);
    // The size of the first create_settings_block. The second call gives 0 and must leave both the
    // block and its size alone.
    EXPECT_EQ(probe.settings_block_size, 12u);
    // Slot 1 is the document's heightfield. A count above 0 would mean that a bracket of the
    // failed run is still open, and a later plug-in could write without opening its own.
    EXPECT_EQ(mesaform::host().hf_slots[1].modify_count, 0);
    // Loading a picture gives the module nothing but 0 when it fails, so the reason reaches the
    // user as a message. The same goes for unloading a picture for the second time, which the
    // module sees as the code 2.
    EXPECT_THAT(messages.texts(), testing::Contains("LoadPicture() failed."));
    EXPECT_THAT(messages.texts(), testing::Contains("UnloadPicture() failed."));
}

// The same probe with the document's view open: the view entries now get past the check for a
// view, so their checks of slots, sizes and positions come into play, and the good calls give
// results.
TEST_F(host_table_probe, reaches_the_view_and_draws_the_map_when_one_is_open) {
    // Must come before the run, because the probe asks for the view while it runs. Opened
    // afterwards, the entries would have answered as in the test above.
    open_view();
    run_probe();
    // The same table as without a view: opening one must not change the answer of an entry that
    // has no need of it, for instance through a painter or a record that the view makes available.
    expect_answers(everywhere);
    // The case names largely match those of the table without a view, with other codes:
    // "view/preview small" is 3 here and 19 there. The results that just a view can give come in
    // addition, such as the y of the normals and the 400 calls of draw_map.
    expect_answers(with_view);
}

}  // namespace
