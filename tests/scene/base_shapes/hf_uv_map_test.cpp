// The base shapes onto which the grid is mapped.
#include "scene/base_shapes/hf_uv_map.h"

#include <gmock/gmock.h>

#include <array>
#include <map>

#include "foundation/archive/chunkfile.h"
#include "georef/coordsys/dem_coordsys.h"
#include "georef/coordsys/simple_coordsys.h"
#include "platform/opengl/gl_context.h"
#include "platform/opengl/gl_helpers.h"
#include "scene/base_shapes/curved_maps.h"
#include "scene/base_shapes/lathe_map.h"
#include "scene/base_shapes/plane_map.h"
#include "support/dialog_user.h"
#include "support/expect_vector.h"
#include "support/scratch_folder.h"
#include "ui/dialogs/rugged_dialog.h"

namespace quorin {
namespace {

using testing::ElementsAre;
using enum uv_map_kind;

constexpr std::string_view tube_spline = "%!PS-Adobe-3.0\n%%EndSetup\n10 40 m\n10 -40 L\nS\n";

// What each kind stores, in the order of its panel.
const std::map<uv_map_kind, std::vector<std::string>> item_names{
    {flat, {}},
    {plane, {"sx", "sy", "sz"}},
    {sphere, {"rx", "ry", "rz", "arc"}},
    {sphere_section, {"rx", "ry", "rz", "arc"}},
    {cylinder, {"rx", "sy", "rz", "arc"}},
    {horz_cylinder, {"sx", "ry", "rz", "arc"}},
    {cone, {"rx", "sy", "rz", "arc"}},
    {horz_cone, {"sx", "ry", "rz", "arc"}},
    {disc, {"rx", "sy", "rz", "arc"}},
    {lathe, {"sx", "sy", "sz", "arc"}},
};

class base_shapes : public testing::Test {
protected:
    void write(const std::function<void(chunkfile&)>& items) {
        file.open(folder.path("view"), "wb");
        file.write_header("demo", 1);
        items(file);
        file.open(folder.path("view"), "rb");
    }

    std::unique_ptr<hf_uv_map> loaded(uv_map_kind kind, std::array<float, 4> values) {
        write([&](chunkfile& out) {
            for (int i = 0; const std::string& name : item_names.at(kind)) out.put_item(name, 4, &values[i++]);
            pathspec path = spline;
            archiver(true, out).exchange_path("fid", path);
        });
        auto map = make_hf_uv_map(kind);
        map->load(file);
        map->set_size(101, 41);
        return map;
    }

    void run_panel(hf_uv_map& map, test::dialog_user::script steps) {
        CRuggedDialog dialog(map.display_name(), "preferences/folders.htm");  // any page will do
        map.build_panel(dialog.form().add_group("Details"));
        user.expect(std::string(map.display_name()), std::move(steps));
        dialog.DoModal();
    }

    test::dialog_user user;
    test::scratch_folder folder;
    const std::string spline = folder.write("tube.ai", tube_spline);
    chunkfile file;
};

TEST_F(base_shapes, map_the_grid_by_their_stored_measures_also_after_cloning_and_storing) {
    const struct {
        uv_map_kind kind;
        FVector grid_point, scene_point;
    } cases[] = {
        {flat, {0, 2, 0}, {-50, 2, -20}},
        {plane, {51, 2, 0}, {3, 8, -100}},
        {sphere, {7, 2, 0}, {0, 6, 0}},
        {sphere, {0, 2, 20}, {-5, 0, 0}},
        {sphere, {50, 2, 20}, {0, 0, 7}},
        {sphere_section, {100, 2, 20}, {5, 0, 0}},
        {cylinder, {50, 2, 0}, {0, 2, 7}},
        {cylinder, {150, 2, 90}, {5, -2, 0}},  // beyond the last post
        {horz_cylinder, {0, 2, 0}, {-1.5f, 6, 0}},
        {horz_cylinder, {100, 2, 20}, {1.5f, 0, 7}},
        {cone, {50, 0, 20}, {0, 0, 2.5f}},
        {cone, {0, 5, 40}, {-7, 1, 0}},  // outwards, at right angles to a 3-4-5 slope
        {horz_cone, {50, 0, 20}, {0, 0, 2.5f}},
        {horz_cone, {0, 5, 0}, {2.5f, 7, 0}},
        {disc, {50, 2, 20}, {0, 8, 2.5f}},
        {lathe, {0, 2, 0}, {-32, 160, 0}},
        {lathe, {50, 2, 40}, {0, -160, 52}},
    };
    for (const auto& [kind, at, expected] : cases) {
        const auto first = loaded(kind, {3, 4, 5, pi});
        SCOPED_TRACE(first->display_name());
        write([&](chunkfile& out) { first->clone()->store(out, "uv_"); });
        const auto map = make_hf_uv_map_by_class(file.get_int32_required("uv_class"));
        map->load(file, "uv_");
        map->set_size(101, 41);

        // A cone's normal is that of a chord, which leans a little along the arc.
        const float tolerance = (kind == cone || kind == horz_cone) && at.y != 0 ? 0.08f : 1e-3f;
        EXPECT_TRUE(is_near(map->map_scene_point(at.x, at.y, at.z), expected, tolerance));
        EXPECT_EQ(map->uses_slabs(), kind > plane);
        EXPECT_EQ(map->supports_coordsys(), kind == plane || kind == sphere_section);

        std::array<FVector, 2> row;
        map->map_model_row(10, 3, 7, std::array{1.0f, 2.0f}, row);
        EXPECT_THAT(row, ElementsAre(map->map_model_point(10, 1, 7), map->map_model_point(13, 2, 7)));
    }
    EXPECT_FALSE(make_hf_uv_map_by_class(-1));
    EXPECT_FALSE(make_hf_uv_map_by_class(10));
}

TEST_F(base_shapes, without_size_leave_points_undisplaced) {
    for (const uv_map_kind kind : {sphere, sphere_section, cylinder, horz_cylinder, cone, horz_cone, disc, lathe}) {
        const auto map = loaded(kind, {0, 0, 0, 0});
        EXPECT_TRUE(is_near(map->map_scene_point(30, 5, 10), {0, 0, 0})) << map->display_name();
        EXPECT_EQ(map->displacement_direction(30, 10), FVector::unit_y()) << map->display_name();
        EXPECT_FALSE(map->grid_position({1, 2, 3})) << map->display_name();
    }
}

// A scene point goes back to the grid position that maps onto it, also above and below the shape, on partial arcs and
// whole turns. The lathe's rows follow its samples, a hundred of them to a row here.
TEST_F(base_shapes, take_a_scene_point_back_to_its_grid_position) {
    auto small_section = std::make_unique<sphere_section_hf_uv_map>();
    small_section->radius = {30, 40, 50};
    small_section->arc = 1;
    small_section->north_colatitude = 0.5f;
    small_section->south_colatitude = 1.5f;
    small_section->set_size(101, 41);
    ASSERT_TRUE(small_section->is_small_section());
    const struct {
        std::unique_ptr<hf_uv_map> map;
        float row_tolerance = 1e-3f;
    } shapes[] = {
        {loaded(flat, {})},
        {loaded(plane, {3, 4, 5})},
        {loaded(sphere, {3, 4, 5, pi})},
        {loaded(sphere, {30, 40, 50, two_pi})},
        {loaded(sphere_section, {3, 4, 5, pi})},
        {std::move(small_section)},
        {loaded(cylinder, {3, 4, 5, pi})},
        {loaded(cylinder, {30, 40, 50, two_pi})},
        {loaded(horz_cylinder, {30, 40, 50, two_pi})},
        {loaded(cone, {30, 40, 50, pi})},
        {loaded(horz_cone, {30, 40, 50, two_pi})},
        {loaded(disc, {3, 4, 5, pi})},
        {loaded(lathe, {3, 4, 3, two_pi}), 0.01f},
    };
    for (const auto& [map, row_tolerance] : shapes) {
        SCOPED_TRACE(map->display_name());
        // The last two near a cone's apex, where the elevation reaches well beyond the cone's radius.
        for (const FVector at : {FVector{30, 2, 10}, FVector{70.5f, -1, 33.25f}, FVector{95, 0.5f, 39},
                                 FVector{5, 0, 2}, FVector{41.7f, 5.5f, 2.8f}, FVector{92.1f, 4, 14.3f}}) {
            const std::optional<DVector> back = map->grid_position(map->map_scene_point(at.x, at.y, at.z));
            ASSERT_TRUE(back) << at.x << ", " << at.y << ", " << at.z;
            EXPECT_NEAR(back->x, at.x, 1e-3) << at.x << ", " << at.y << ", " << at.z;
            EXPECT_NEAR(back->y, at.y, 1e-3) << at.x << ", " << at.y << ", " << at.z;
            EXPECT_NEAR(back->z, at.z, row_tolerance) << at.x << ", " << at.y << ", " << at.z;
        }
    }
}

// A cone moves a point by its elevation along a direction that leans with the shape, most of all on an oval cone near
// its apex; the point is still found, also on a short arc and inside out. One measure below zero turns a cone inside
// out, and its elevations then point inwards, so those below zero here stand clear of it as the others do.
TEST_F(base_shapes, cones_find_the_grid_position_of_points_above_and_below_them_whatever_their_proportions) {
    for (const uv_map_kind kind : {cone, horz_cone}) {
        for (const std::array<float, 4> measures : std::initializer_list<std::array<float, 4>>{
                 {20, 100, 80, two_pi}, {100, 20, 80, pi}, {-50, 100, 50, two_pi}, {50, -100, 50, half_pi}}) {
            const auto map = loaded(kind, measures);
            SCOPED_TRACE(testing::Message() << map->display_name() << " " << measures[0] << ", " << measures[1]);
            const float outwards = measures[0] < 0 || measures[1] < 0 ? -1 : 1;
            for (const FVector at : {FVector{16, 5, 0}, FVector{18, -5, 28}, FVector{20, -5, 30}, FVector{22, 20, 3},
                                     FVector{80, 0.5f, 17}, FVector{50, -1, 40}}) {
                // The horizontal cone's apex is its last column.
                const FVector grid = kind == cone ? FVector{at.x, at.y * outwards, at.z}
                                                  : FVector{100 - at.z * 2.5f, at.y * outwards, at.x * 0.4f};
                const std::optional<DVector> back = map->grid_position(map->map_scene_point(grid.x, grid.y, grid.z));
                ASSERT_TRUE(back) << grid.x << ", " << grid.y << ", " << grid.z;
                EXPECT_TRUE(is_near(back->as<float>(), grid, 1e-3f)) << grid.x << ", " << grid.y << ", " << grid.z;
            }
        }
    }
}

// Every column of the first row of a sphere maps onto its pole, and every column of the first row of a disc onto its
// centre: such a point comes back on that row and within the arc, however short.
TEST_F(base_shapes, a_point_on_the_axis_comes_back_within_the_arc) {
    for (const uv_map_kind kind : {sphere, disc}) {
        const auto map = loaded(kind, {30, 1, 40, half_pi});
        const std::optional<DVector> back = map->grid_position(map->map_scene_point(30, 2, 0));
        ASSERT_TRUE(back) << map->display_name();
        EXPECT_THAT(back->x, testing::AllOf(testing::Ge(0), testing::Le(100))) << map->display_name();
        EXPECT_NEAR(back->y, 2, 1e-6) << map->display_name();
        EXPECT_NEAR(back->z, 0, 1e-6) << map->display_name();
    }
}

TEST_F(base_shapes, the_plane_takes_its_proportions_from_the_ground_and_centres_itself_in_OpenGL) {
    local_hf_coordsys ground;
    ground.set_raster_size({11, 21});
    ground.set_spacing_x(30);
    ground.set_spacing_z(-10);
    const raster_hf_coordsys pixels;
    plane_hf_uv_map map;
    map.scale = {2, 2, 2};
    map.set_size(11, 21, &ground);
    map.use_coordsys = true;
    map.set_size(11, 21, &pixels);
    EXPECT_TRUE(is_near(map.scale, {2, 2, 2}));
    map.set_size(11, 21, &ground);
    EXPECT_TRUE(is_near(map.scale, {1, 1, 3}));

    const gl_context context;
    map.apply_gl_offset();
    EXPECT_THAT(OpenGL_saved_context_state().modelview, ElementsAre(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -5, 0, -30, 1));
}

TEST_F(base_shapes, a_small_section_of_the_earth_lies_face_up_with_posts_a_unit_apart) {
    dem_coordsys ground;  // UTM zone 1, whose central meridian is at 500 km
    ground.set_raster_size({101, 101});
    ground.set_geotransform({500000 - 1500, 30, 0, 5000000, 0, -30});
    sphere_section_hf_uv_map map;
    map.use_coordsys = true;
    map.set_size(101, 101, &ground);

    EXPECT_NEAR(map.radius.y, 40041455 / (2 * 3.1415925 * 30), 1);
    EXPECT_NEAR(to_degrees(map.north_colatitude), 90 - 45.153, 0.001);
    EXPECT_TRUE(is_near(map.map_scene_point(50, 7, 50), {0, 7, 0}, 0.05f));
    EXPECT_TRUE(is_near(map.map_scene_point(0, 0, 0), {-50, 0, -50}, 0.3f));
    EXPECT_TRUE(is_near(map.displacement_direction(50, 50), {0, 1, 0}));

    write([&](chunkfile& out) { map.store(out); });
    float stored = 0;
    file.get_item("latN", 4, &stored);
    EXPECT_EQ(stored, map.south_colatitude);
}

TEST_F(base_shapes, the_lathe_samples_by_the_breadth_and_keeps_its_normals_on_a_large_grid) {
    lathe_hf_uv_map map;
    map.load_profile(spline);
    for (const auto& [breadth, samples] : {std::pair{100, 4000}, {97, 4074}, {1, 4096}, {2049, 4098}, {4097, 8194}}) {
        map.set_size(4097, breadth);
        EXPECT_EQ(map.sample_count(), samples);
    }
    EXPECT_TRUE(is_near(map.displacement_direction(2048, 1000), {1, 0, 0}));
    EXPECT_TRUE(is_near(map.displacement_direction(3072, 4096), {0, 0, -1}));

    map.profile.move_to({20, 0});
    map.profile.line_to({0, 0});
    const auto copy = map.clone();
    copy->set_size(4097, 4097);
    EXPECT_TRUE(is_near(copy->map_scene_point(0, 0, 0), {-20, 0, 0}));
}

// The tube's profile is straight, so the triangles drawn between two posts of a column lie on it: a point a fraction of
// the way from one post to the next is that fraction of a row further on, though the samples are a hundredth of a row
// apart here and the posts fall on the samples nearest to them.
TEST_F(base_shapes, the_lathe_finds_the_row_of_a_point_between_its_samples) {
    const auto map = loaded(lathe, {1, 2, 1, two_pi});
    for (const float way : {0.0f, 0.3f, 0.55f, 0.97f}) {
        const FVector from = map->map_scene_point(30, 0, 17);
        const FVector point = from + (map->map_scene_point(30, 0, 18) - from) * way;
        const std::optional<DVector> back = map->grid_position(point);
        ASSERT_TRUE(back);
        EXPECT_NEAR(back->z, 17 + way, 1e-4) << way;
        EXPECT_NEAR(back->x, 30, 1e-4) << way;
    }
}

// Out along the top to a radius of 20.5 and down from there: 40 long, so that rows 20 and 21 lie 20 and about 20.996
// along it, either side of the corner, with their normals up and outwards. Raised by 2, the two posts stand apart and
// the cell between them runs straight over the corner: a point a fraction of the way along it lies as far between the
// rows, at the posts' elevation.
TEST_F(base_shapes, the_lathe_takes_a_point_over_a_corner_to_the_cell_drawn_over_it) {
    lathe_hf_uv_map map;
    map.load_profile(folder.write("step.ai", "%!PS-Adobe-3.0\n%%EndSetup\n0 0 m\n20.5 0 L\n20.5 -19.5 L\nS\n"));
    map.set_size(101, 41);
    EXPECT_TRUE(is_near(map.displacement_direction(0, 20), {0, 1, 0}, 1e-4f));
    EXPECT_TRUE(is_near(map.displacement_direction(0, 21), {-1, 0, 0}, 1e-4f));
    for (const float column : {0.0f, 30.0f}) {
        for (const float way : {0.1f, 0.2f, 0.5f, 0.8f, 0.95f}) {
            const FVector from = map.map_scene_point(column, 2, 20);
            const FVector point = from + (map.map_scene_point(column, 2, 21) - from) * way;
            const std::optional<DVector> back = map.grid_position(point);
            ASSERT_TRUE(back);
            EXPECT_NEAR(back->x, column, 1e-3) << way;
            EXPECT_NEAR(back->y, 2, 1e-3) << way;
            EXPECT_NEAR(back->z, 20 + way, 1e-3) << way;
        }
    }
}

TEST_F(base_shapes, the_lathe_reports_a_spline_that_it_cannot_load_and_goes_on) {
    write([&](chunkfile& out) {
        std::string path = spline;
        archiver(true, out).exchange_text("path", path, 260);
    });
    lathe_hf_uv_map map;
    map.load(file);
    EXPECT_EQ(map.validate(), "");

    map.load_profile(folder.path("missing.ai"));
    EXPECT_EQ(map.profile_file.str(), spline);
    EXPECT_EQ(map.profile.count(), 2);

    map.load_profile(folder.write("empty.ai", "%!PS-Adobe-3.0\n"));
    EXPECT_EQ(map.profile_file.file_name(), "empty.ai");
    EXPECT_THAT(user.texts(), ElementsAre(testing::EndsWith("could not access spline file."),
                                          testing::EndsWith("could not load spline file")));
    map.arc = -1;
    EXPECT_EQ(map.validate(), "Spline data not loaded");
    map.set_size(11, 11);
    EXPECT_TRUE(is_near(map.map_scene_point(0, 3, 10), {-5, 3, 5}));
}

TEST_F(base_shapes, panels_show_each_measure_under_its_label) {
    const std::map<uv_map_kind, std::array<const char*, 3>> labels{
        {plane, {"X scale", "Y scale", "Z scale"}},          {sphere, {"X radius", "Y radius", "Z radius"}},
        {cylinder, {"X radius", "Y size", "Z radius"}},      {cone, {"X radius", "Y size", "Z radius"}},
        {horz_cylinder, {"X size", "Y radius", "Z radius"}}, {horz_cone, {"X size", "Y radius", "Z radius"}},
        {disc, {"X radius", "Y scale", "Z radius"}},         {lathe, {"X scale", "Y scale", "Z scale"}},
    };
    for (const auto& entry : labels) {
        run_panel(*loaded(entry.first, {1234.5f, 4, 0.123456f, pi}), [&](test::dialog_driver& panel) {
            EXPECT_EQ(panel.text(entry.second[0]), "1234.5");
            EXPECT_EQ(panel.text(entry.second[1]), "4");
            EXPECT_EQ(panel.text(entry.second[2]), "0.1235");
            if (entry.first == plane) return;
            EXPECT_EQ(panel.text("Arc"), "180");
        });
    }
}

TEST_F(base_shapes, a_section_is_typed_in_degrees_and_checked_afterwards) {
    const struct {
        const char *arc, *north, *south;
        std::string_view problem;
        bool is_small;
    } cases[] = {
        {"90", "90", "0", "", true},
        {"90", "90", "-1", "", false},
        {"360.01", "91", "-91", "Arc must be between 0 and 360 degrees", false},
        {"360", "91", "-91", "Northern latitude must be between southern latitude and 90 degrees", false},
        {"360", "90", "-91", "Southern latitude must be between -90 degrees and northern latitude", false},
        {"none", "10", "10", "Southern latitude must be between -90 degrees and northern latitude", true},
        {"360", "90", "-90", "", false},
    };
    sphere_section_hf_uv_map map;
    run_panel(map, [](test::dialog_driver& panel) {
        EXPECT_EQ(panel.text("North"), "90");
        EXPECT_EQ(panel.text("South"), "-90");
    });
    for (const auto& typed : cases) {
        run_panel(map, [&](test::dialog_driver& panel) {
            panel.set("Arc", typed.arc).set("North", typed.north).set("South", typed.south).ok();
        });
        EXPECT_EQ(map.validate(), typed.problem);
        EXPECT_EQ(map.is_small_section(), typed.is_small) << typed.north;
    }
}

TEST_F(base_shapes, the_lathe_panel_loads_the_chosen_spline) {
    lathe_hf_uv_map map;
    run_panel(map, [&](test::dialog_driver& panel) {
        user.expect("", [](test::dialog_driver& chooser) {
            EXPECT_EQ(chooser.text("fileNameEdit"), "*.vec") << "the pattern of the first type, to pick from";
            chooser.cancel();
        });
        panel.press("Load Spline");
        EXPECT_TRUE(map.profile.empty());
        user.expect_file(spline);
        panel.set("Y scale", 3).press("Load Spline");
        EXPECT_THAT(panel.text("Spline file"), testing::EndsWith("tube.ai"));
        panel.ok();
    });
    EXPECT_EQ(map.profile.count(), 2);
    EXPECT_EQ(map.scale.y, 3);
}

}  // namespace
}  // namespace quorin
