// The texture placer: moving, turning and resizing the view's texture by its outline and handles.
#include <cmath>

#include "support/scratch_folder.h"
#include "support/tool_fixture.h"
#include "tools/view_tools/texture_placer.h"
#include "ui/cursors.h"
#include "views/map/map_pane.h"
#include "views/view.h"

namespace {

using namespace mesaform;
using quorin::int_point;

// A grey picture of 16 x 16.
std::string grey_targa() {
    // The length is passed because the bytes begin with a zero: read as a plain C string, the
    // header would be empty.
    std::string targa("\0\0\2\0\0\0\0\0\0\0\0\0\x10\0\x10\0\x18\x20", 18);
    targa.append(16 * 16 * 3, '\x80');
    return targa;
}

// The tests drag the texture over a flat heightfield of 64 x 64 and read its scale, offset and
// angle back from the view. At 1:1 it is 64 pixels wide, so a drag of 16 pixels is a quarter of
// its width.
class texture_placer : public test::tool_fixture {
protected:
    texture_placer() {
        quorin::heightfield flat;
        flat.reshape(64, 64);
        set_terrain(flat);
    }

    // The map at 1:1 with the texture over the whole heightfield.
    tx_placer_tool& start_with_texture() {
        auto& placer = static_cast<tx_placer_tool&>(start(tool_id::texture_placer));
        view->hf_vis.texture.load(quorin::image_input_ref(folder.write("grey.tga", grey_targa())));
        view->map().set_overlay_option(overlay_option::texture, true);
        test::settle();
        return placer;
    }

    // This is the view's own texture, not a copy. A test that sets the scale by hand calls
    // update_transform() before it asks for handles or hits.
    quorin::texdrape& texture() const { return view->hf_vis.texture; }
    // Handles run row by row from 0 at the top left to 7 at the bottom right, leaving out the
    // middle. hit_test() counts the middle too, so handle 4 answers 5.
    int_point handle(int index) const { return view->map().texture_handle_point(index); }
    int_point centre() const { return view->map().texture_point({0.5f, 0.5f}); }

    // Straight there, in one move.
    void drag_pixels(int_point from, int_point to, Qt::KeyboardModifiers keys = {}) {
        // Takes the pane's pixels, in which the handles are given, where drag() takes heixels.
        QWidget& map = view->map().surface();
        test::send_press(map, {from.x, from.y}, Qt::LeftButton, keys);
        test::send_move(map, {to.x, to.y}, Qt::LeftButton, keys);
        test::send_release(map, {to.x, to.y}, Qt::LeftButton, keys);
    }

    const test::scratch_folder folder;
};

TEST_F(texture_placer, a_drag_inside_moves_the_texture_by_fractions_of_the_heightfield_and_journals_nothing) {
    start_with_texture();
    drag({{32, 32}, {40, 32}, {48, 32}});
    EXPECT_FLOAT_EQ(texture().offset_x, 0.75f) << "16 of 64 heixels";
    EXPECT_FLOAT_EQ(texture().offset_z, 0.5f);
    EXPECT_EQ(edits_done(), 0);
    EXPECT_TRUE(view->modified()) << "the view keeps the placement";
}

TEST_F(texture_placer, a_handle_wins_over_the_inside_and_the_first_of_two_near_ones_wins) {
    tx_placer_tool& placer = start_with_texture();
    EXPECT_EQ(placer.hit_test(handle(4)), 5);
    EXPECT_EQ(placer.hit_test(centre()), tx_placer_tool::inside);
    EXPECT_EQ(placer.hit_test({handle(0).x - 20, handle(0).y - 20}), tx_placer_tool::outside);

    texture().scale_x = texture().scale_z = 0.2f;  // some 13 pixels across
    texture().update_transform();
    // The handles are now about 6 pixels apart, so neighbours are within reach of the same point
    // and the lower number wins.
    EXPECT_EQ(placer.hit_test(handle(1)), 0) << "along the first row first";
    EXPECT_EQ(placer.hit_test(handle(6)), 3) << "the middle of a side comes before the far corners";
}

TEST_F(texture_placer, a_corner_dragged_across_its_opposite_never_mirrors_the_texture) {
    start_with_texture();
    const int_point corner = handle(7);
    const int_point opposite = handle(0);
    drag_pixels(corner, {(corner.x + opposite.x) / 2, (corner.y + opposite.y) / 2});
    EXPECT_NEAR(texture().scale_x, 0.5, 0.04);
    EXPECT_NEAR(texture().scale_z, 0.5, 0.04);
    // The handle is asked for again because the first drag moved it; the opposite corner is the
    // anchor and has stayed in place.
    drag_pixels(handle(7), {opposite.x - 10, opposite.y - 10});
    EXPECT_GT(texture().scale_x, 0);
    EXPECT_GT(texture().scale_z, 0);
    EXPECT_NEAR(texture().scale_x, 0.5, 0.04) << "a drag past the anchor resizes nothing";
}

TEST_F(texture_placer, shift_scales_both_axes_alike_and_control_keeps_the_centre) {
    start_with_texture();
    const int_point side = handle(4);
    // Taking 16 of 64 pixels off the side leaves 48 / 64 = 0.75, and Shift gives the other axis
    // the same scale.
    drag_pixels(side, {side.x - 16, side.y + 5}, Qt::ShiftModifier);
    EXPECT_NEAR(texture().scale_x, 0.75, 0.02);
    EXPECT_FLOAT_EQ(texture().scale_x, texture().scale_z);

    const int_point middle = centre();
    const float offset = texture().offset_x;
    const int_point corner = handle(7);
    drag_pixels(corner, {corner.x + 8, corner.y + 8}, Qt::ControlModifier);
    EXPECT_NEAR(centre().x, middle.x, 1);
    EXPECT_NEAR(centre().y, middle.y, 1);
    EXPECT_GT(texture().scale_x, 0.75);
    EXPECT_FLOAT_EQ(texture().offset_x, offset);
}

TEST_F(texture_placer, a_drag_outside_turns_the_texture_about_its_centre) {
    start_with_texture();
    const int_point middle = centre();
    // The corners are about 45 pixels from the centre, so a press at 60 is outside and turns.
    // Screen y grows downwards, so y - 60 is above.
    drag_pixels({middle.x + 60, middle.y}, {middle.x, middle.y - 60});
    EXPECT_NEAR(texture().angle, 90, 1e-3) << "a quarter turn counterclockwise on screen";
    const int_point turned = centre();
    drag_pixels({turned.x + 60, turned.y}, {turned.x, turned.y + 60});
    EXPECT_NEAR(texture().angle, 0, 1e-3) << "reduced into [0, 360)";
}

TEST_F(texture_placer, a_handle_on_its_anchors_pixel_resizes_nothing) {
    start_with_texture();
    texture().scale_x = texture().scale_z = 0.02f;
    texture().update_transform();
    zoom_map({1, 12});
    // At a scale of 0.02 the texture is 1.28 heixels wide, so zoomed out its handles share a
    // pixel. With no distance between handle and anchor there is nothing to scale by; on separate
    // pixels the drags would test something else.
    ASSERT_EQ(handle(0), handle(7));
    for (const Qt::KeyboardModifiers keys : {Qt::KeyboardModifiers{}, Qt::KeyboardModifiers{Qt::ShiftModifier}}) {
        drag_pixels(handle(4), {handle(4).x + 30, handle(4).y + 30}, keys);
        EXPECT_FLOAT_EQ(texture().scale_x, 0.02f);
        EXPECT_FLOAT_EQ(texture().scale_z, 0.02f);
    }
}

TEST_F(texture_placer, without_a_texture_it_shows_the_arrow_and_ignores_presses) {
    start(tool_id::texture_placer);
    hover({32, 32});
    EXPECT_EQ(view->map().surface().cursor().shape(), Qt::ArrowCursor);
    drag({{32, 32}, {48, 32}});
    EXPECT_FLOAT_EQ(texture().offset_x, 0.5f);
    EXPECT_EQ(label_text(), "Drag to move or resize texture.");
}

TEST(texture_placer_cursors, turn_with_the_texture) {
    // handle, angle, step: 0 north-south, 1 north-west/south-east, 2 west-east, 3 north-east/south-west
    const struct {
        int handle;
        float angle;
        int step;
    } cases[] = {{0, 0, 1},   {8, 22.4f, 1}, {2, 0, 3},      {3, 0, 2},   {1, 0, 0},      {1, 22.5f, 1}, {1, 90, 2},
                 {1, 135, 3}, {1, 200, 0},   {1, 202.5f, 1}, {5, 300, 1}, {7, 337.5f, 3}, {7, 337.6f, 0}};
    for (const auto& each : cases) {
        EXPECT_EQ(sizing_cursor_step(each.handle, each.angle), each.step) << each.handle << " at " << each.angle;
    }
}

}  // namespace
