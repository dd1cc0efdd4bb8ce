// The camera: stored items, axes, the modelview matrix and fixed frames.
#include "scene/camera/camera.h"

#include <gmock/gmock.h>

#include "foundation/archive/chunkfile.h"
#include "foundation/errors/exceptions.h"
#include "platform/opengl/gl_context.h"
#include "platform/opengl/gl_helpers.h"
#include "scene/camera/fixed_frame.h"
#include "support/expect_vector.h"
#include "support/scratch_folder.h"

namespace quorin {
namespace {

using testing::ElementsAre;

// Checks how objects and cameras aim, roll and level themselves, and how they are stored and
// converted for OpenGL and fixed-point frames. The orientation tests share this helper, which
// compares all three axes to within 1e-4. An object that has not been turned has its right along
// +x, up along +y and forward along +z, and the expected vectors build on that.
void expect_axes(const object_3D& object, FVector right, FVector up, FVector forward) {
    EXPECT_TRUE(is_near(object.orientation.right, right, 1e-4f));
    EXPECT_TRUE(is_near(object.orientation.up, up, 1e-4f));
    EXPECT_TRUE(is_near(object.orientation.forward, forward, 1e-4f));
}

TEST(object_3D, looks_at_a_target_with_its_right_axis_level) {
    object_3D object;
    object.position = {1, 2, 3};
    // Straight up and straight down leave no horizontal direction to derive the right axis from;
    // the expected result is +x in both cases.
    object.look_at({1, 9, 3});
    expect_axes(object, {1, 0, 0}, {0, 0, -1}, {0, 1, 0});
    object.look_at({1, -9, 3});
    expect_axes(object, {1, 0, 0}, {0, 0, 1}, {0, -1, 0});
    // The target is (4, 3, 0) away, a distance of 5, which gives the forward axis (0.8, 0.6, 0).
    object.look_at({5, 5, 3});
    expect_axes(object, {0, 0, -1}, {-0.6f, 0.8f, 0}, {0.8f, 0.6f, 0});

    const object_3D before = object;
    // An object's own position gives no direction, so the orientation must stay as it was.
    object.look_at(object.position);
    EXPECT_TRUE(object.equals(before));
}

TEST(object_3D, rolls_about_its_own_forward_axis) {
    object_3D object;
    // The angle is in degrees: cos 15 is 0.9659 and sin 15 is 0.2588. A positive roll lowers the
    // right axis.
    object.roll(15);
    expect_axes(object, {0.9659f, -0.2588f, 0}, {0.2588f, 0.9659f, 0}, {0, 0, 1});
    object.level_pitch();
    expect_axes(object, {0.9659f, -0.2588f, 0}, {0.2588f, 0.9659f, 0}, {0, 0, 1});

    // Aiming anew discards the earlier roll; otherwise the next one would add up to 30 degrees.
    object.look_at({1, 0, 0});
    object.roll(15);
    expect_axes(object, {0, -0.2588f, -0.9659f}, {0, 0.9659f, -0.2588f}, {1, 0, 0});
}

TEST(object_3D, straightens_pitch_and_roll_separately_even_far_from_the_origin) {
    object_3D aimed;
    aimed.look_at({3, -5, 4});
    // Moved only after aiming, so the direction stays (3, -5, 4). Floats near 1e7 are a whole unit
    // apart, so levelling by way of a target point would lose the direction.
    aimed.position = {1e7f, 0, 1e7f};
    object_3D rolled = aimed;
    rolled.roll(30);
    EXPECT_EQ(rolled.orientation.forward, aimed.orientation.forward);

    object_3D object = rolled;
    object.level();
    expect_axes(object, aimed.orientation.right, aimed.orientation.up, aimed.orientation.forward);

    object = rolled;
    // Takes out the pitch alone: the forward axis becomes horizontal while the right axis keeps
    // its roll.
    object.level_pitch();
    EXPECT_EQ(object.orientation.forward.y, 0);
    EXPECT_TRUE(is_near(object.orientation.right, rolled.orientation.right));
    EXPECT_GT(object.orientation.up.y, 0);

    object = rolled;
    object.level_pitch_and_roll();
    // Without its y, the direction (3, -5, 4) is (3, 0, 4), of length 5, hence (0.6, 0, 0.8).
    expect_axes(object, {0.8f, 0, -0.6f}, {0, 1, 0}, {0.6f, 0, 0.8f});
}

TEST(object_3D, is_read_by_path) {
    camera eye;
    eye.position.y = 7;
    eye.look_at({-4, 7, 0});
    EXPECT_EQ(eye.get_float_at("pos/y"), 7);
    EXPECT_EQ(eye.get_float_at("orientation/forward/x"), -1);
    // Names are case-sensitive, and an unknown one throws.
    EXPECT_THROW(eye.find_child("Pos"), unfindable_object);
    EXPECT_THROW(eye.get_property("fov"), unfindable_object);
}

TEST(camera, is_stored_as_five_optional_items) {
    camera stored;
    stored.position = {1, 2, 3};
    stored.look_at({9, 1, -4});
    stored.fov = 35;
    test::scratch_folder folder;
    chunkfile file(folder.path("view"), "wb");
    file.write_header("demo", 1);
    stored.store(file, "cam_");
    // Only the field of view exists under this prefix, so loading with it must leave position and
    // axes at their defaults.
    file.put_item("lens_fov", 4, &stored.fov);
    file.open(folder.path("view"), "rb");

    for (const char* name : {"cam_pos", "cam_o_r", "cam_o_u", "cam_o_f"}) EXPECT_TRUE(file.seek_item(name, 12)) << name;
    camera loaded;
    loaded.load(file, "lens_");
    EXPECT_EQ(loaded.fov, 35);
    EXPECT_TRUE(loaded.object_3D::equals(camera()));
    EXPECT_FALSE(loaded.equals(camera()));
    loaded.load(file, "cam_");
    EXPECT_TRUE(loaded.equals(stored));

    // The thrust is neither copied by assign nor compared by equals.
    stored.thrust = 9;
    camera assigned;
    assigned.assign(stored);
    EXPECT_TRUE(assigned.equals(stored));
    EXPECT_EQ(assigned.thrust, 0);
}

TEST(camera, hands_out_axes_at_right_angles) {
    camera eye;
    // A skewed right axis comes back at right angles to the other two, here exactly +x.
    eye.orientation.right = {1, 0.1f, 0.2f};
    EXPECT_EQ(eye.get_double_frame().orientation.right, DVector::unit_x());

    eye.orientation.forward = {0, 0, 3};
    const view_vectors vectors = camera::get_view_vectors(eye.orientation, 2);
    EXPECT_TRUE(is_near(vectors.right, {2, 0, 0}));
    EXPECT_TRUE(is_near(vectors.up, {0, 1, 0}));
    EXPECT_TRUE(is_near(vectors.forward, {0, 0, 1}));
}

TEST(camera, loads_the_modelview_matrix_with_z_negated) {
    const gl_context context;
    camera eye;
    eye.position = {0, 10, 5};
    eye.apply_to_OpenGL();
    // The last four numbers are the translation: the position with z negated is (0, 10, -5), and
    // moving the scene the opposite way gives (0, -10, 5).
    EXPECT_THAT(OpenGL_saved_context_state().modelview, ElementsAre(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -10, 5, 1));
}

TEST(fixed_frame, truncates_to_16_16_and_restores_unit_axes) {
    object_3D object;
    object.position = {1.5f, -1.5f, 0.00001f};
    fixed_frame frame;
    frame.set_from(object);
    // 1.5 * 65536 is 98304. The z gives 0.00001 * 65536 = 0.66, which truncates to 0 where
    // rounding would give 1.
    EXPECT_THAT(frame.position, ElementsAre(98304, -98304, 0));
    EXPECT_THAT(frame.up, ElementsAre(0, 65536, 0));

    // 60000 / 65536 is about 0.92, so the axis is too short until apply_to brings it back to
    // length 1.
    frame.forward[2] = 60000;
    frame.apply_to(object);
    EXPECT_TRUE(is_near(object.position, {1.5f, -1.5f, 0}, 0));
    expect_axes(object, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
}

}  // namespace
}  // namespace quorin
