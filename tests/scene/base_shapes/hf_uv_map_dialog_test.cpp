// The dialog of the base shapes.
#include "scene/base_shapes/dialogs/hf_uv_map_dialog.h"

#include <gmock/gmock.h>

#include <QLabel>
#include <array>
#include <cstdio>

#include "foundation/files/folders.h"
#include "images/io/picture_loading.h"
#include "scene/base_shapes/curved_maps.h"
#include "scene/base_shapes/lathe_map.h"
#include "scene/base_shapes/plane_map.h"
#include "support/dialog_user.h"
#include "support/scratch_folder.h"

namespace quorin {
namespace {

using testing::ElementsAre;
using enum uv_map_kind;

// Plays scripted sessions in the modal dialog and then checks the shape that the caller is left
// with. Each test gives `run` a script, which works the controls by label and ends the session
// with ok() or cancel(). Expectations inside a script look at the open dialog, while those after
// `run` look at `shape`, which ok() may have replaced with an object of another class. Reading a
// refusal leaves the dialog open, so one script can be turned down several times before it
// succeeds.
class base_shape_dialog : public testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the loader is installed before a dialog
    // opens, and each test starts with a flat shape of its own.
    base_shape_dialog() { install_picture_loader(); }

    // Runs the dialog on `shape`, as the user would work it.
    bool run(test::dialog_user::script steps) {
        // The script has to be registered first, because DoModal returns only after the dialog has
        // been closed.
        user.expect("Base Heightfield Shape", std::move(steps));
        // The dialog gets the owning pointer itself, so it can put another kind of shape in its
        // place. The result is true for OK alone; a cancelled session gives false.
        return hf_uv_map_dialog(shape).DoModal() == dialog_ok;
    }

    // A QLabel without a picture returns a null pixmap, which is how a picture that failed to load
    // shows up here.
    static bool shows_picture(test::dialog_driver& dialog) {
        const auto* picture = qobject_cast<QLabel*>(&dialog.control("Diagram"));
        return !picture->pixmap().isNull();
    }

    test::dialog_user user;
    std::unique_ptr<hf_uv_map> shape = make_hf_uv_map(flat);
};

TEST_F(base_shape_dialog, offers_every_kind_and_the_coordinate_system_only_to_the_plane_and_the_section) {
    // The address is kept to prove that cancelling leaves the very same object, not merely an
    // equal one.
    const hf_uv_map* given = shape.get();
    EXPECT_FALSE(run([](test::dialog_driver& dialog) {
        EXPECT_THAT(
            dialog.entries("Shape"),
            ElementsAre("Default", "Plane", "Sphere", "Sphere section", "Cylinder (vertical)", "Cylinder (horizontal)",
                        "Cone (vertical)", "Cone (horizontal)", "Disc", "Lathe (vertical)"));
        EXPECT_EQ(dialog.text("Shape"), "Default");
        EXPECT_FALSE(dialog.visible("Plane/X scale"));  // the default shape has nothing to set
        // A number picks the entry by its position in the list above, so 1 is "Plane" and 3 is
        // "Sphere section". Reordering the kinds would shift both.
        for (int kind = 0; kind < uv_map_kind_count; ++kind) {
            dialog.set("Shape", kind);
            const bool has_coordsys = kind == 1 || kind == 3;
            EXPECT_EQ(dialog.visible("Define from heightfield's coordinate system"), has_coordsys) << kind;
            EXPECT_TRUE(shows_picture(dialog)) << kind;
        }
        // Another kind is chosen and edited before cancelling, so that the checks after the run
        // have a change to find if one leaked out.
        dialog.set("Shape", "Cylinder (vertical)").set("Cylinder (vertical)/X radius", "20").cancel();
    }));
    EXPECT_EQ(shape.get(), given);
    EXPECT_EQ(shape->kind(), flat);
}

// Also run where the screen scales by 2 (CMakeLists.txt), which shows pictures of twice the size at the same size.
TEST_F(base_shape_dialog, its_pictures_keep_their_size_and_stay_sharp_on_a_screen_that_scales) {
    // Any scale above 1, such as 1.5, calls for the pictures of ratio 2.
    const double ratio = qApp->devicePixelRatio() > 1 ? 2 : 1;
    run([&](test::dialog_driver& dialog) {
        for (int kind = 0; kind < uv_map_kind_count; ++kind) {
            dialog.set("Shape", kind);
            const QPixmap picture = qobject_cast<QLabel*>(&dialog.control("Diagram"))->pixmap();
            // The device-independent size is the pixel size divided by the ratio: at ratio 2, a
            // picture of 256 by 256 pixels counts as 128 by 128.
            EXPECT_EQ(picture.deviceIndependentSize(), QSizeF(128, 128)) << kind;
            EXPECT_EQ(picture.devicePixelRatio(), ratio) << kind;
        }
        dialog.cancel();
    });
}

TEST_F(base_shape_dialog, keeps_what_was_typed_for_each_kind_and_hands_back_the_chosen_one) {
    EXPECT_TRUE(run([](test::dialog_driver& dialog) {
        // An arc of 400 is beyond the limit of 360, yet the final OK succeeds: only the chosen
        // kind is checked, and the section is not chosen by then.
        dialog.set("Shape", "Sphere section")
            .set("Sphere section/Arc", "400")
            .set("Define from heightfield's coordinate system", true);
        dialog.set("Shape", "Cylinder (vertical)")
            .set("Cylinder (vertical)/Y size", "30");  // the section is left unchecked
        dialog.set("Shape", "Sphere section");
        EXPECT_EQ(dialog.text("Sphere section/Arc"), "400");
        EXPECT_TRUE(dialog.checked("Define from heightfield's coordinate system"));
        // The check box follows the kind as the typed values do: ticked for the section, it is
        // still clear for the plane.
        dialog.set("Shape", "Plane");
        EXPECT_FALSE(dialog.checked("Define from heightfield's coordinate system"));
        dialog.set("Shape", "Cylinder (vertical)");
        EXPECT_EQ(dialog.text("Cylinder (vertical)/Y size"), "30");
        dialog.set("Cylinder (vertical)/X radius", "20").ok();
    }));
    // ASSERT rather than EXPECT, since the static_cast below does not check the class and must not
    // be reached with another kind.
    ASSERT_EQ(shape->kind(), cylinder);
    const auto& tube = static_cast<const cylinder_hf_uv_map&>(*shape);
    EXPECT_EQ(tube.x_radius, 20);
    EXPECT_EQ(tube.height, 30);
    EXPECT_FALSE(tube.use_coordsys);
}

TEST_F(base_shape_dialog, refuses_unusable_settings_and_stays_open_with_them) {
    EXPECT_TRUE(run([&](test::dialog_driver& dialog) {
        // A newly made lathe has no profile, so it is refused whatever its scale.
        dialog.set("Shape", "Lathe (vertical)").set("Lathe (vertical)/X scale", "2");
        EXPECT_EQ(dialog.refusal(),
                  "Error occurred: The specified UV map settings are not usable.\n\nSpline data not loaded.");
        EXPECT_EQ(dialog.text("Lathe (vertical)/X scale"), "2");
        // The south starts at -90, so a north of -90 leaves no height between them. The north is
        // still within its own range, hence the message names the south.
        dialog.set("Shape", "Sphere section")
            .set("Sphere section/North", "-90")
            .set("Define from heightfield's coordinate system", true);
        EXPECT_EQ(dialog.refusal(),
                  "Error occurred: The specified UV map settings are not usable.\n\nSouthern "
                  "latitude must be between -90 degrees and northern latitude.");
        dialog.set("Sphere section/North", "10").ok();
    }));
    ASSERT_EQ(shape->kind(), sphere_section);
    // Latitudes are typed from the equator but stored as angles from the pole: 10 degrees north
    // becomes 90 - 10 = 80 degrees, in radians.
    EXPECT_NEAR(static_cast<const sphere_section_hf_uv_map&>(*shape).north_colatitude, to_radians(80.0f), 1e-6);
    EXPECT_TRUE(shape->use_coordsys);
}

TEST_F(base_shape_dialog, a_sphere_takes_an_arc_of_a_whole_turn_and_no_more) {
    EXPECT_TRUE(run([](test::dialog_driver& dialog) {
        // The upper limit is inclusive: 361 is refused and 360, a closed sphere, is accepted.
        dialog.set("Shape", "Sphere").set("Sphere/Arc", "361");
        EXPECT_EQ(dialog.refusal(),
                  "Error occurred: The specified UV map settings are not usable.\n\nArc must be between 0 and 360 "
                  "degrees.");
        dialog.set("Sphere/Arc", "360").ok();
    }));
    EXPECT_EQ(shape->kind(), sphere);
}

// A value that the shape cannot take keeps the dialog open on its box, whether the box or the whole shape refuses it.
TEST_F(base_shape_dialog, a_refused_value_keeps_the_focus_on_its_box_and_nothing_is_handed_back) {
    const std::string unusable = "Error occurred: The specified UV map settings are not usable.\n\n";
    // Numbers beyond about 3.4e38 do not fit a float, so the box itself refuses them with the
    // short message. The others are valid numbers that the check of the whole shape turns down,
    // hence the longer message.
    const struct {
        const char* shape;
        const char* box;
        const char* typed;
        std::string message;
    } cases[] = {
        {"Sphere", "X radius", "1e308", "Please enter a number."},  // beyond a float
        {"Cylinder (horizontal)", "X size", "-1e39", "Please enter a number."},
        {"Sphere section", "North", "1e308", "Please enter a number."},
        {"Sphere", "Arc", "-5", unusable + "Arc must be between 0 and 360 degrees."},
        {"Disc", "Arc", "1e308", "Please enter a number."},
        {"Sphere section", "North", "95",
         unusable + "Northern latitude must be between southern latitude and 90 degrees."},
        {"Sphere section", "South", "-95",
         unusable + "Southern latitude must be between -90 degrees and northern latitude."},
    };
    for (const auto& each : cases) {
        const std::string box = std::string(each.shape) + "/" + each.box;
        // Each case opens a dialog of its own and cancels it, so no typed value carries over to
        // the next.
        EXPECT_FALSE(run([&](test::dialog_driver& dialog) {
            dialog.set("Shape", each.shape).set(box, each.typed);
            EXPECT_EQ(dialog.refusal(), each.message) << box;
            EXPECT_TRUE(dialog.has_focus(box)) << box;
            EXPECT_EQ(dialog.text(box), each.typed) << box;
            dialog.cancel();
        })) << box;
        EXPECT_EQ(shape->kind(), flat) << box;
    }
    // The lathe's whole check is about its profile, which the first control of the shape loads.
    run([](test::dialog_driver& dialog) {
        // The arc is wrong too, but the missing profile is reported first, so the focus goes to
        // the button and not to the box just typed in.
        dialog.set("Shape", "Lathe (vertical)").set("Lathe (vertical)/Arc", "-5");
        EXPECT_EQ(dialog.refusal(),
                  "Error occurred: The specified UV map settings are not usable.\n\nSpline data not loaded.");
        EXPECT_TRUE(dialog.has_focus("Lathe (vertical)/Load Spline")) << "the first control of the shape";
        dialog.cancel();
    });
}

// The dialog shows them as they are: a picture with alpha would have no screen copy.
TEST_F(base_shape_dialog, the_shipped_pictures_are_24_bit) {
    for (const char* name : {"plane", "sphere", "spheresection", "cyl", "cylh", "cone", "coneh", "disc", "lathe"}) {
        const std::string file = (app_folder() / (std::string("_uv") + name + ".tga")).str();
        std::FILE* stream = std::fopen(file.c_str(), "rb");
        // Ends the test on a missing file, before the null stream could be read.
        ASSERT_NE(stream, nullptr) << file;
        std::array<unsigned char, 18> header{};
        EXPECT_EQ(std::fread(header.data(), 1, header.size(), stream), header.size());
        std::fclose(stream);
        EXPECT_EQ(header[2], 2) << name;          // true colour, uncompressed
        EXPECT_EQ(header[16], 24) << name;        // bits per pixel
        // Only the low four bits count alpha bits; the others, such as those for the picture's
        // orientation, may be set.
        EXPECT_EQ(header[17] & 0x0f, 0) << name;  // no alpha bits
    }
}

TEST_F(base_shape_dialog, opens_on_the_callers_shape_with_its_values) {
    const test::scratch_folder folder;
    auto spun = std::make_unique<lathe_hf_uv_map>();
    // The profile is a single straight line from (10, 40) to (10, -40), which makes the two points
    // counted at the end.
    spun->load_profile(folder.write("tube.ai", "%!PS-Adobe-3.0\n%%EndSetup\n10 40 m\n10 -40 L\nS\n"));
    spun->scale.y = 3;
    shape = std::move(spun);
    EXPECT_TRUE(run([](test::dialog_driver& dialog) {
        EXPECT_EQ(dialog.text("Shape"), "Lathe (vertical)");
        EXPECT_THAT(dialog.text("Spline file"), testing::EndsWith("tube.ai"));
        EXPECT_EQ(dialog.text("Lathe (vertical)/Y scale"), "3");
        dialog.set("Shape", "Sphere");
        EXPECT_EQ(dialog.text("Sphere/X radius"), "50");  // the other kinds start as they are made
        // Going to the sphere and back must not rebuild the lathe, or its scale and loaded profile
        // would be lost.
        dialog.set("Shape", "Lathe (vertical)").ok();
    }));
    ASSERT_EQ(shape->kind(), lathe);
    const auto& handed_back = static_cast<const lathe_hf_uv_map&>(*shape);
    EXPECT_EQ(handed_back.scale.y, 3);
    EXPECT_EQ(handed_back.profile.count(), 2);
}

}  // namespace
}  // namespace quorin
