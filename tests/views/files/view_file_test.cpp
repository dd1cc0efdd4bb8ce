// View files: saving, defaults, and files that are refused.
#include "views/files/view_file.h"

#include <array>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "foundation/archive/chunkfile.h"
#include "foundation/errors/exceptions.h"
#include "foundation/files/folders.h"
#include "scene/shapes/hf_scene_object.h"
#include "support/chunk_items.h"
#include "support/expect_vector.h"
#include "support/grids.h"
#include "support/scratch_folder.h"
#include "support/view_fixture.h"
#include "views/files/view_settings.h"
#include "views/layout/pane_layout.h"
#include "views/map/map_pane.h"
#include "views/scene/scene_pane.h"

namespace {

using namespace mesaform;
using quorin::chunkfile;
using quorin::FVector;

struct view_files : test::view_fixture {
    test::scratch_folder folder;

    // Puts down the header and then just what fill adds. No endmarked item is written here, so the
    // reader does not ask for an end item. The file is closed before its path goes back, so a
    // reader finds the bytes on disk and not in a buffer.
    std::string make_file(const quorin::pathspec& path, int version, const std::function<void(chunkfile&)>& fill) {
        chunkfile file(path, "wb");
        file.write_header("mvvw", version);
        fill(file);
        file.close();
        return path.str();
    }

    // Needs an open view. The settings are taken back out of the view after reading, so they show
    // what the view made of the file, defaults included, and not the file's own values.
    view_settings read(int version, const std::function<void(chunkfile&)>& fill) {
        read_view_file(*view, make_file(folder.path("made.mvw"), version, fill));
        view_settings settings;
        settings.take_from(*view);
        return settings;
    }
};

TEST_F(view_files, a_view_saved_beside_its_document_returns) {
    // The document needs a place on disk first, as its view file is looked for beside it under the
    // same name: hills.mvw for hills.ter. At this first opening there is none, so view.revert is
    // still disabled below.
    document.save_as(folder.path("hills.ter"));
    open_view();
    view->camera.position = FVector{1, 2, 3};
    view->light_color = {1, 0.5f, 0};
    // The first number is saved as map_zoomD and the second as map_zoomN; 3 over 1 is the 300% in
    // the title later.
    view->map().set_zoom({3, 1});
    view->map().set_grid_do(true, display_change::repaint);
    view->scene().set_water_do(true, display_change::recolour);
    view->scene().set_base_shape(quorin::make_hf_uv_map(quorin::uv_map_kind::sphere));
    test::run_command("window.rotate_split");
    EXPECT_FALSE(quorin::commands().state("view.revert").enabled);

    user.expect_file(folder.path("hills.mvw"));
    test::run_command("view.save");
    EXPECT_TRUE(folder.read("hills.mvw").starts_with("mvvw\2"));
    chunkfile file(folder.path("hills.mvw"), "rb");
    file.read_header("mvvw");
    EXPECT_EQ(file.get_int32("map_zoomD"), 3);
    EXPECT_EQ(file.get_int32("map_zoomN"), 1);
    EXPECT_TRUE(file.seek_item("scn_light_pos", 12));
    file.close();

    open_view();
    EXPECT_TRUE(view->windowTitle().endsWith(" : hills @ 300%")) << qPrintable(view->windowTitle());
    EXPECT_TRUE(is_near(view->camera.position, {1, 2, 3}));
    EXPECT_EQ(view->light_color, (quorin::_RGBcolor{1, 0.5f, 0}));
    EXPECT_TRUE(view->map().grid_do());
    EXPECT_TRUE(view->scene().water_do());
    EXPECT_EQ(view->scene().base_shape().kind(), quorin::uv_map_kind::sphere);
    EXPECT_FALSE(view->panes().arrangement().horzlayout);

    // Moved away without saving, so that a second reading of the file has to bring the camera
    // back.
    view->camera.position = FVector{};
    test::run_command("view.revert");
    EXPECT_TRUE(is_near(view->camera.position, {1, 2, 3}));
}

TEST_F(view_files, the_default_file_does_not_name_the_view_and_a_bad_one_does_not_stop_it) {
    const quorin::pathspec path = quorin::user_file("default.mvw");
    // The unsaved document has no file beside it, so the view starts from the default file. It
    // lends its values, here unlinked lights, but does not become the view's own file, or the view
    // would not be "Untitled".
    make_file(path, 2, [](chunkfile& file) { file.put_bool("lights_linked", false); });
    open_view();
    EXPECT_FALSE(view->lights_linked);
    EXPECT_EQ(view->name(), "Untitled");
    path.remove();

    document.save_as(folder.path("hills.ter"));
    // These bytes lack the mvvw header. One message is shown, the view opens all the same, and
    // view_file() stays empty because the view does not adopt a file it could not read.
    folder.write("hills.mvw", "something else");
    open_view();
    EXPECT_EQ(user.messages().size(), 1u);
    EXPECT_TRUE(view->view_file().empty());
}

TEST_F(view_files, a_refused_file_changes_nothing) {
    open_view();
    view->camera.position = FVector{1, 2, 3};
    write_view_file(*view, folder.path("own.mvw"));
    std::string whole = folder.read("own.mvw");
    // The name has 13 letters, so 20 bytes from its start leave 7 behind it, and the cut falls
    // inside the item.
    folder.write("cut.mvw", whole.substr(0, whole.find("map_light_pos") + 20));
    folder.write("foreign.mvw", "rsty" + whole.substr(4));
    // replace alters whole itself, so this file is made after the two that need the true version.
    // The byte at 4 is the version, right after the four letters.
    folder.write("newer.mvw", whole.replace(4, 1, "\3"));

    view->camera.position = FVector{4, 5, 6};
    for (const char* name : {"cut.mvw", "foreign.mvw", "newer.mvw"}) {
        SCOPED_TRACE(name);
        // Emptied in each round, so the count is that of this file alone, and the text looked at
        // after the loop belongs to newer.mvw, the last one.
        user.clear();
        user.expect_file(folder.path(name));
        test::run_command("view.set_to");
        ASSERT_EQ(user.messages().size(), 1u);
        EXPECT_EQ(view->name(), "own");
        EXPECT_TRUE(is_near(view->camera.position, {4, 5, 6}));
    }
    EXPECT_TRUE(user.texts()[0].ends_with("a version of Mesaform more recent than the one you are using."));
}

// Any item may be missing, so only the one written last, announced by the first, shows that a file was cut between two
// items. Cut there, before the first item or inside any item, it is refused. A file without the announcement, as older
// builds wrote it, opens.
TEST_F(view_files, a_file_cut_between_two_items_or_inside_one_is_refused) {
    open_view();
    view->camera.position = FVector{1, 2, 3};
    write_view_file(*view, folder.path("own.mvw"));
    const std::string whole = folder.read("own.mvw");
    const auto starts = test::item_starts(whole);
    constexpr std::size_t header_size = 5;
    // Each of the two marks takes one byte, its name and four bytes more: 1 + 9 + 4 = 14 for
    // endmarked and 1 + 3 + 4 = 8 for end.
    const std::size_t announcement_size = 1 + std::string("endmarked").size() + 4;
    const std::size_t last_item_size = 1 + std::string("end").size() + 4;
    ASSERT_EQ(starts.front(), std::pair(std::string("endmarked"), header_size));
    ASSERT_EQ(starts.back(), std::pair(std::string("end"), whole.size() - last_item_size));
    ASSERT_GT(starts.size(), 20u);

    const auto set_to = [&](const std::string& bytes) {
        folder.write("made.mvw", bytes);
        user.clear();
        user.expect_file(folder.path("made.mvw"));
        test::run_command("view.set_to");
    };
    view->camera.position = FVector{4, 5, 6};
    set_to(whole.substr(0, starts.back().second));
    EXPECT_THAT(user.texts(), testing::ElementsAre("Error occurred: unexpected end of file encountered"));
    for (const std::size_t cut : test::cuts_of_items(whole)) {
        // Read directly, since the command turns the exception into a message and its type could
        // not be checked.
        EXPECT_THROW(read_view_file(*view, folder.write("cut.mvw", whole.substr(0, cut))), quorin::unexpected_eof)
            << cut;
        EXPECT_TRUE(is_near(view->camera.position, {4, 5, 6})) << cut;
    }

    // The 5 bytes of the header stay; the 14 of the announcement and the last 8 go. In a file of
    // 500 bytes the second piece starts at 19 and is 500 - 5 - 14 - 8 = 473 long, up to 492, where
    // end began.
    const std::string unannounced =
        whole.substr(0, header_size) +
        whole.substr(header_size + announcement_size, whole.size() - header_size - announcement_size - last_item_size);
    for (const std::string& bytes : {whole, unannounced}) {
        view->camera.position = FVector{4, 5, 6};
        set_to(bytes);
        EXPECT_THAT(user.texts(), testing::IsEmpty());
        EXPECT_TRUE(is_near(view->camera.position, {1, 2, 3}));
    }
}

// A texture placement that cannot be inverted is damage in the file, in this version and in the one before it. So is
// one whose inverse cannot be inverted again in floats, as placing the texture by hand would need, and one with an
// offset or angle that is no finite number.
TEST_F(view_files, a_texture_placement_without_a_size_is_refused) {
    // The length has to be given: the literal starts with a zero byte, and without the 22 the
    // string would be empty.
    quorin::pathspec image =
        folder.write("black.tga", std::string("\0\0\3\0\0\0\0\0\0\0\0\0\2\0\2\0\x08\0\0\0\0\0", 22));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const float denormal = std::numeric_limits<float>::denorm_min();
    // The placements of the heightfield and of the water go by other item names in version 1 than
    // in version 2, so each is tried under both.
    const struct {
        int version;
        const char* prefix;
    } placements[] = {{2, "hf_tx_"}, {2, "wtr_tx_"}, {1, "hf_"}, {1, "waterimap_"}};
    const char* const not_finite = "its angle, an offset or a scale is not a finite number";
    const char* const zero = "a scale is 0";
    const char* const out_of_floats = "a scale is too small or too large to place an image by";
    // Each row writes one value under one or two item names. Two scales of 1e20 multiply to 1e40,
    // beyond the largest float of about 3.4e38, and two of 1e-20 to 1e-40, below the smallest
    // normal one of about 1.2e-38. Two of 1e15 give 1e30 and are used, and so is a negative scale.
    const struct {
        std::vector<std::string> items;
        float scale;
        const char* fault;  // none when it is used
    } scales[] = {{{"sx"}, 0, zero},
                  {{"sy"}, 0, zero},
                  {{"sx"}, nan, not_finite},
                  {{"sy"}, nan, not_finite},
                  {{"sx"}, infinity, not_finite},
                  {{"sy"}, -infinity, not_finite},
                  {{"sx"}, denormal, out_of_floats},
                  {{"sx", "sy"}, 1e20f, out_of_floats},
                  {{"sx", "sy"}, 1e-20f, out_of_floats},
                  {{"ox"}, nan, not_finite},
                  {{"oy"}, infinity, not_finite},
                  {{"ox"}, -infinity, not_finite},
                  {{"angle"}, nan, not_finite},
                  {{"angle"}, infinity, not_finite},
                  {{"sx"}, 2, nullptr},
                  {{"sy"}, 2, nullptr},
                  {{"sx", "sy"}, 1e15f, nullptr},
                  {{"sy"}, -3e38f, nullptr}};
    for (const auto& [version, prefix] : placements) {
        for (const auto& [items, scale, fault] : scales) {
            SCOPED_TRACE(std::string(prefix) + items.front() + (items.size() > 1 ? " and sy" : "") + " = " +
                         std::to_string(scale));
            make_file(folder.path("placed.mvw"), version, [&](chunkfile& file) {
                const quorin::archiver placement = quorin::archiver(true, file).nested(prefix);
                bool exists = true;
                placement.exchange_bool("exists", exists);
                placement.exchange_path("fid", image);
                // Put in as raw bytes under names such as hf_tx_sx, so a nan or an infinity
                // reaches the file unchanged.
                for (const std::string& item : items) file.put_item(prefix + item, sizeof scale, &scale);
            });
            // A fresh view in each round, so a texture accepted in an earlier row cannot pass for
            // this one's.
            open_view();
            view->camera.position = FVector{4, 5, 6};
            user.clear();
            user.expect_file(folder.path("placed.mvw"));
            test::run_command("view.set_to");
            if (!fault) {
                EXPECT_THAT(user.texts(), testing::IsEmpty());
                const quorin::texdrape& texture =
                    std::string(prefix).starts_with("hf") ? view->hf_vis.texture : view->water_vis.texture;
                // The file's sy ends up in scale_z. Of a row with both items, sx is the one
                // compared.
                EXPECT_EQ(items.front() == "sx" ? texture.scale_x : texture.scale_z, scale);
                EXPECT_NO_THROW(static_cast<void>(texture.inverse_transform_uv({0, 0})));
            } else {
                // The file is named, and what is wrong with it.
                EXPECT_THAT(user.texts(),
                            testing::ElementsAre("Error occurred: The texture placement in \"" +
                                                 folder.path("placed.mvw") + "\" cannot be used: " + fault + "."));
                EXPECT_TRUE(is_near(view->camera.position, {4, 5, 6}));
            }
        }
    }
}

TEST_F(view_files, unusable_values_are_passed_over) {
    open_view();
    // Set to tell what is kept from what is reset. The zoom stays at 200%, because an N of 0
    // spoils the pair and the 5 is not taken alone, while the unknown class 42 turns the sphere
    // into the flat shape.
    view->map().set_zoom({2, 1});
    view->scene().set_base_shape(quorin::make_hf_uv_map(quorin::uv_map_kind::sphere));
    const view_settings now = read(2, [&](chunkfile& file) {
        file.put_int32("map_zoomN", 0);
        file.put_int32("map_zoomD", 5);
        file.put_int32("scn_uvmap_class", 42);
        quorin::pathspec missing = folder.path("missing.msl");
        quorin::archiver(true, file).exchange_path("shapelist_fid", missing);
    });
    EXPECT_EQ(view->map().zoom_text(), "200%");
    EXPECT_EQ(now.scene.base_shape->kind(), quorin::uv_map_kind::flat);
    EXPECT_TRUE(now.shapes_file.empty());
    EXPECT_TRUE(user.messages().empty());
}

TEST_F(view_files, shapes_stand_on_the_ground) {
    // With the ground at 7 throughout, the height does not depend on where the mesh stands. A
    // vertex at 7.02 was raised from the ground and not from 0.
    set_terrain(test::grid(16, 16, [](int, int) { return 7.0f; }));
    open_view();
    folder.write("black.tga", std::string("\0\0\3\0\0\0\0\0\0\0\0\0\2\0\2\0\x08\0\0\0\0\0", 22));
    read(2, [&](chunkfile& file) {
        quorin::pathspec list = folder.write("mesh.msl", "heightfield { size 1 1 data \"black.tga\" }\n");
        quorin::archiver(true, file).exchange_path("shapelist_fid", list);
    });
    ASSERT_EQ(view->shapes.count(), 1);
    const auto& mesh = dynamic_cast<quorin::hf_scene_object&>(*view->shapes.all()[0]);
    ASSERT_EQ(mesh.vertices().size(), 4u);
    EXPECT_TRUE(is_near(mesh.vertices()[3], {7.5f, 7.02f, -7.5f}));
}

TEST_F(view_files, old_files_have_flat_keys) {
    open_view();
    // Marked first, so that the unmodified view further down is the work of the reading.
    view->mark_modified();
    const quorin::camera before = view->camera;
    const view_settings now = read(1, [](chunkfile& file) {
        file.put_int32("horzlayout", 0);
        // Flags are whole numbers in this version, and -1, 7 and 2 count as set.
        file.put_int32("scene_blendwater", -1);
        file.put_int32("scene_showlight", 7);
        // No map_zoomD is given, and the zoom comes out as 1 over 4, or 25%.
        file.put_int32("map_zoomN", 4);
        file.put_int32("map_showgrid", 2);
        file.put_int32("map_trackcam", 2);
        file.put_int32("map_quickshade", 0);
    });
    EXPECT_EQ(now.camera, before);
    EXPECT_FALSE(now.horzlayout);
    EXPECT_GT(view->scene().height(), 200);
    EXPECT_TRUE(view->scene().water_do_o() && view->scene().light_do());
    EXPECT_TRUE(view->map().grid_do() && now.map.style.objects.camera.track);
    EXPECT_EQ(view->map().lighting(), lighting_level::none);
    EXPECT_EQ(view->map().zoom_text(), "25%");
    EXPECT_FALSE(view->modified());

    read(0, [](chunkfile& file) {
        // Version 0 holds the camera in whole numbers, with 65536 for 1. The first three are the
        // position: 98304 / 65536 = 1.5, then 0, then -1. The other nine hold the orientation.
        constexpr int one = 65536;
        const std::array<std::int32_t, 12> camera{98304, 0, -one, 0, 0, -one, 0, one, 0, one, 0, 0};
        file.put_item("cam", sizeof camera, camera.data());
    });
    EXPECT_TRUE(is_near(view->camera.position, {1.5f, 0, -1}));
    EXPECT_TRUE(is_near(view->camera.orientation.forward, {-1, 0, 0}));
}

}  // namespace
