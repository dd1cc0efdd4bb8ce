// The scanline renderer draws its cells in parts of the picture's columns at once, and leaves out rocks that a ball
// around them shows to lie below the level of detail: neither may change a byte of the picture, the cache or the
// statistics.
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>

#include "foundation/drawing/dib.h"
#include "foundation/geometry/matrix.h"
#include "foundation/system/processors.h"
#include "foundation/system/strips.h"
#include "render/raytracer/render_masks.h"
#include "render/scanline/flat_posts.h"
#include "render/scanline/scanline_rasterizer.h"
#include "render/scanline/scanline_renderer.h"
#include "render/scanline/scanline_scene.h"
#include "render/scanline/scanline_settings.h"
#include "scene/base_shapes/hf_uv_map.h"
#include "support/expect_vector.h"
#include "support/grids.h"
#include "support/view_fixture.h"
#include "views/layout/pane_layout.h"
#include "views/scene/geometry/scene_projection.h"
#include "views/scene/scanline_cache.h"
#include "views/scene/scene_pane.h"
#include "views/shading/hf_shading_context.h"
#include "views/view.h"

namespace {

using namespace mesaform;
using namespace quorin;

// What a rendering leaves behind.
struct rendering {
    std::vector<std::uint8_t> picture;
    std::vector<std::uint8_t> cache;
    std::string statistics;

    friend bool operator==(const rendering&, const rendering&) = default;
};

struct scene_case {
    const char* name;
    int width;
    int breadth;
    FVector eye;
    FVector target;
    bool bumps;
    bool rocks;
    bool waves;
    bool antialias;
    bool deferred;
    unsigned detail;
};

// Hills with single-post roughness, and water that floods their valleys.
float hilly(int column, int row) {
    return static_cast<float>(40 + 15 * std::sin(column / 9.0) * std::cos(row / 7.0)) +
           test::rough(column, row) * 0.03f;
}

class scanline_parts : public test::view_fixture {
protected:
    scanline_parts() {
        add_scanline_commands(quorin::commands());
        open_view();
        view->panes().resize_scene_to({397, 301});
        QTest::qWait(250);
    }

    scene_pane& pane() { return view->scene(); }

    void set_scene(const scene_case& scene) {
        heightfield terrain;
        test::set_posts(terrain, scene.width, scene.breadth, hilly);
        set_terrain(terrain);
        pane().aspects.objects.shown.water = true;
        pane().aspects.objects.shown.fog = true;
        pane().aspects.objects.fog.dist = 300;
        document.set_water_level(40);
        view->camera.position = scene.eye;
        view->camera.look_at(scene.target);
    }

    // Hills of the given size without water, seen from `eye`.
    void show_dry_hills(int width, int breadth, const FVector& eye, const FVector& target) {
        heightfield terrain;
        test::set_posts(terrain, width, breadth, hilly);
        set_terrain(terrain);
        pane().aspects.objects.shown.water = false;
        view->camera.position = eye;
        view->camera.look_at(target);
    }

    rendering render(const scene_case& scene) {
        scanline_render_settings settings;
        settings.bumpy_terrain = scene.bumps;
        settings.rocks = scene.rocks;
        settings.water_waves = scene.waves;
        settings.antialias = scene.antialias;
        settings.defer_lighting = scene.deferred;
        settings.level_of_detail = scene.detail;
        settings.shore_depth = 2;
        settings.report_statistics = true;
        rendering result;
        result.statistics = render_scanline_picture(pane(), settings).statistics;
        const dib& picture = pane().scene_dib();
        for (int y = 0; y < picture.height(); ++y) {
            result.picture.insert(result.picture.end(), picture.picture_row(y),
                                  picture.picture_row(y) + picture.width() * 3);
        }
        const scanline_cache& cache = pane().scanline_cache();
        for (int y = 0; y < cache.height(); ++y) {
            for (int x = 0; x < cache.width(); ++x) {
                if (const auto sample = cache.fetch(x, y)) {
                    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&*sample);
                    result.cache.insert(result.cache.end(), bytes, bytes + sizeof *sample);
                }
            }
        }
        return result;
    }
};

// Far views whose cells are smaller than a pixel, near ones with micro-grids and rocks that cross the parts' seams.
constexpr scene_case scenes[] = {
    {"far", 301, 257, {0, 300, -500}, {0, 0, 0}, true, true, true, false, false, 4},
    {"far, antialiased", 301, 257, {0, 300, -500}, {0, 0, 0}, true, true, true, true, false, 4},
    {"near", 67, 53, {5, 180, -160}, {0, 20, 0}, true, true, true, false, false, 3},
    {"near, deferred", 67, 53, {5, 180, -160}, {0, 20, 0}, true, true, true, true, true, 3},
    {"low, without waves", 129, 129, {0, 15, -70}, {0, 30, 40}, false, true, false, false, false, 12},
    {"bumps", 33, 29, {5, 75, -30}, {0, 40, 0}, true, true, true, false, false, 6},
};

TEST_F(scanline_parts, any_number_of_parts_renders_the_same_bytes) {
    for (const scene_case& scene : scenes) {
        set_scene(scene);
        const auto rendered_in = [&](int parts) {
            const forced_strip_count forced(parts);
            return render(scene);
        };
        const rendering whole = rendered_in(1);
        ASSERT_FALSE(whole.cache.empty()) << scene.name;
        for (const int parts : {2, 5, 13}) EXPECT_TRUE(rendered_in(parts) == whole) << scene.name << ", " << parts;
    }
}

// While the parts draw one band of rows, the next one's draws are made and the one after it is worked out on the
// cores that are free: the bytes stay those of one core for a grid of one and of two rows of cells, of exactly one
// band, of one band and a row, and of three bands and some rows, which passes the bands through every turn; seen from
// above the water, and from below it, where the water hides the terrain above it.
TEST_F(scanline_parts, the_bands_render_the_same_bytes_on_any_number_of_cores) {
    view->panes().resize_scene_to({161, 121});
    QTest::qWait(250);
    pane().aspects.objects.hf.wcull = true;
    for (const int breadth : {2, 3, 129, 130, 400}) {
        const float near_edge = -static_cast<float>(breadth) / 2 - 60;
        for (const bool under_water : {false, true}) {
            const scene_case scene{
                "bands", 41,    breadth, {3, 75, near_edge}, {0, 36, static_cast<float>(breadth) / 4}, true, true, true,
                true,    false, 3};
            set_scene(scene);
            if (under_water) document.set_water_level(80);
            const auto rendered_in = [&](int cores) {
                const forced_strip_count forced(cores);
                return render(scene);
            };
            const rendering one = rendered_in(1);
            ASSERT_FALSE(one.cache.empty()) << breadth << ", under water " << under_water;
            for (const int cores : {2, 3, std::min(active_processor_count(), max_strips)}) {
                EXPECT_TRUE(rendered_in(cores) == one) << breadth << ", under water " << under_water << ", " << cores;
            }
        }
    }
}

// Bumps and rocks beside the eye reach across many parts' columns, each part drawing only those of their triangles that
// reach its own; on an odd picture size the parts' seams fall anywhere.
TEST_F(scanline_parts, bumps_and_rocks_near_the_eye_render_the_same_bytes_in_any_number_of_parts) {
    view->panes().resize_scene_to({251, 163});
    QTest::qWait(250);
    constexpr scene_case near_scenes[] = {
        {"along the ground", 25, 21, {2, 52, -22}, {1, 40, 20}, true, true, true, false, false, 12},
        {"along the ground, antialiased", 25, 21, {2, 52, -22}, {1, 40, 20}, true, true, true, true, false, 16},
        {"over a hill, deferred", 19, 23, {-3, 75, -20}, {4, 35, 8}, true, true, true, false, true, 10},
    };
    for (const scene_case& scene : near_scenes) {
        set_scene(scene);
        const auto rendered_in = [&](int parts) {
            const forced_strip_count forced(parts);
            return render(scene);
        };
        const rendering whole = rendered_in(1);
        ASSERT_FALSE(whole.cache.empty()) << scene.name;
        for (const int parts : {2, 3, 7, 16}) EXPECT_TRUE(rendered_in(parts) == whole) << scene.name << ", " << parts;
    }
}

// The parts share out the columns that the cells cover, but every column of the picture belongs to one of them: rocks
// on a small terrain's edge cells stick out beyond its leftmost and rightmost pixels, in columns that no cell covers,
// and are drawn there whatever the number of parts, with and without antialias.
TEST_F(scanline_parts, rocks_beyond_the_columns_of_the_cells_are_drawn_in_any_number_of_parts) {
    set_terrain(heightfield(9, 9));
    pane().aspects.objects.shown.water = false;
    pane().aspects.objects.shown.fog = false;
    view->camera.position = {0, 14, -3};
    view->camera.look_at({0, 0, 0});
    hf_uv_map shape;
    shape.set_size(9, 9);

    scanline_render_settings settings;
    settings.bumpy_terrain = false;
    settings.rocks = true;
    settings.rock_strength = 100;
    settings.level_of_detail = 10;
    for (const bool antialias : {false, true}) {
        settings.antialias = antialias;
        const int scale = antialias ? 2 : 1;
        const int_size size = pane().picture_size();
        const scene_projection projection = project_scene(pane(), view->camera, size);
        const scanline_view seen(projection.transform, projection.near_plane, size, scale, scanline_eye(pane()));
        // The columns of the cells' corners, as the renderer projects them.
        int leftmost = std::numeric_limits<int>::max();
        int rightmost = std::numeric_limits<int>::min();
        for (int row = 0; row < 9; ++row) {
            for (int column = 0; column < 9; ++column) {
                const int x = seen.project(shape.map_scene_point(column, 0, row)).point().x;
                leftmost = std::min(leftmost, x);
                rightmost = std::max(rightmost, x);
            }
        }
        ASSERT_GT(leftmost, 0);
        ASSERT_LT(rightmost, size.width * scale - 1);

        std::vector<std::uint8_t> one_part;
        for (const int parts : {1, 3}) {
            const forced_strip_count forced(parts);
            render_scanline_picture(pane(), settings);
            const scanline_cache& cache = pane().scanline_cache();
            ASSERT_EQ(cache.size(), (int_size{size.width * scale, size.height * scale}));
            int left_of_cells = 0;
            int right_of_cells = 0;
            for (int y = 0; y < cache.height(); ++y) {
                for (int x = 0; x < cache.width(); ++x) {
                    if (!cache.fetch(x, y)) continue;
                    left_of_cells += x < leftmost;
                    right_of_cells += x > rightmost;
                }
            }
            EXPECT_GT(left_of_cells, 20) << parts << " parts, antialias " << antialias;
            EXPECT_GT(right_of_cells, 20) << parts << " parts, antialias " << antialias;

            const dib& picture = pane().scene_dib();
            std::vector<std::uint8_t> bytes;
            for (int y = 0; y < picture.height(); ++y) {
                bytes.insert(bytes.end(), picture.picture_row(y), picture.picture_row(y) + picture.width() * 3);
            }
            if (parts == 1) {
                one_part = bytes;
            } else {
                EXPECT_TRUE(bytes == one_part) << parts << " parts, antialias " << antialias;
            }
        }
    }
}

// Where the ball is said to be below the level of detail, no box within it may project wider or higher than that.
TEST_F(scanline_parts, a_ball_below_the_level_of_detail_holds_only_boxes_below_it) {
    view->camera.position = {10, 60, -90};
    view->camera.look_at({0, 0, 0});
    const int_size size{397, 301};
    const scene_projection projection = project_scene(pane(), view->camera, size);
    const FVector eye{view->camera.position.x, view->camera.position.y, -view->camera.position.z};
    const scanline_view seen(projection.transform, projection.near_plane, size, 1, eye);

    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-400, 400);
    std::uniform_real_distribution<float> measure(0.05f, 4);
    std::uniform_real_distribution<float> turn(0, 180);
    int below = 0;
    int above = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        const FVector centre{place(random), place(random) * 0.3f, place(random)};
        const FVector box{measure(random), measure(random), measure(random)};
        const double side = 4;
        if (!seen.ball_projects_below(centre, 0.5f * box.length() * 1.0001f, side)) {
            ++above;
            continue;
        }
        ++below;
        CFMatrix rotation;
        rotation.set_axis_rotation(FVector{place(random), 100, place(random)}.normalized(), turn(random));
        double low_x = 1e30, high_x = -1e30, low_y = 1e30, high_y = -1e30;
        for (const float x : {-0.5f, 0.5f}) {
            for (const float y : {-0.5f, 0.5f}) {
                for (const float z : {-0.5f, 0.5f}) {
                    const projected_point at =
                        seen.project_unscaled(rotation.rotate_vector({x * box.x, y * box.y, z * box.z}) + centre);
                    ASSERT_TRUE(at.projected && at.in_front);
                    low_x = std::min(low_x, at.x);
                    high_x = std::max(high_x, at.x);
                    low_y = std::min(low_y, at.y);
                    high_y = std::max(high_y, at.y);
                }
            }
        }
        ASSERT_LE(high_x - low_x, side) << trial;
        ASSERT_LE(high_y - low_y, side) << trial;
    }
    // Both answers come up, or the test shows nothing.
    EXPECT_GT(below, 1000);
    EXPECT_GT(above, 1000);
}

// Rows of posts are projected four at a time: the same bits as one by one, also for points at, beside and behind the
// eye, not a number, or so far that the square of their distance overflows.
TEST_F(scanline_parts, points_projected_together_are_projected_as_each_alone) {
    view->camera.position = {3, 40, -60};
    view->camera.look_at({0, 0, 0});
    const int_size size{397, 301};
    const scene_projection projection = project_scene(pane(), view->camera, size);
    const FVector eye{view->camera.position.x, view->camera.position.y, -view->camera.position.z};
    std::mt19937 random(9);
    std::uniform_real_distribution<float> offset(-1, 1);
    std::uniform_real_distribution<float> place(-300, 300);
    std::vector<FVector> points;
    for (int i = 0; i < 1001; ++i) {
        points.push_back(i % 3 == 0 ? eye + FVector{offset(random), offset(random), offset(random)}
                                    : FVector{place(random), place(random) * 0.2f, place(random)});
    }
    points[5] = eye;
    points[6] = {std::numeric_limits<float>::quiet_NaN(), 0, 0};
    points[7] = {3e19f, 0, 0};
    points[8] = {-2e38f, 1e38f, 3e38f};
    points[9] = {std::numeric_limits<float>::infinity(), 0, 0};
    const auto same_bits = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (const int scale : {1, 2}) {
        const scanline_view seen(projection.transform, projection.near_plane, size, scale, eye);
        for (const bool plain : {false, true}) {
            std::optional<plain_vectors_only> only_plain;
            if (plain) only_plain.emplace();
            std::vector<projected_point> together(points.size());
            std::vector<float> distances(points.size());
            seen.project_all(points, together, distances);
            for (std::size_t i = 0; i < points.size(); ++i) {
                const projected_point alone = seen.project(points[i]);
                ASSERT_TRUE(same_bits(together[i].x, alone.x) && same_bits(together[i].y, alone.y) &&
                            same_bits(together[i].depth, alone.depth) && together[i].in_front == alone.in_front &&
                            together[i].projected == alone.projected)
                    << i << ", scale " << scale << (plain ? ", plain" : "");
                ASSERT_TRUE(same_bits(distances[i], (points[i] - eye).length()))
                    << i << ", scale " << scale << (plain ? ", plain" : "");
            }
        }
    }
}

// A cell's box is taken from its corners' pixels rather than from their projections: the same boxes, also for corners
// beside and behind the eye, whose pixels saturate.
TEST_F(scanline_parts, a_cells_box_from_its_pixels_is_the_box_from_its_projected_corners) {
    view->camera.position = {3, 40, -60};
    view->camera.look_at({0, 0, 0});
    const int_size size{397, 301};
    const scene_projection projection = project_scene(pane(), view->camera, size);
    const FVector eye{view->camera.position.x, view->camera.position.y, -view->camera.position.z};
    for (const int scale : {1, 2}) {
        const scanline_view seen(projection.transform, projection.near_plane, size, scale, eye);
        std::mt19937 random(5);
        std::uniform_real_distribution<float> offset(-1, 1);
        std::uniform_real_distribution<float> place(-300, 300);
        int drawn = 0;
        for (int trial = 0; trial < 50000; ++trial) {
            // Cells of every size, a third of them around the eye.
            const FVector corner = trial % 3 == 0 ? eye + FVector{offset(random), offset(random), offset(random)}
                                                  : FVector{place(random), place(random) * 0.2f, place(random)};
            const float side = std::pow(10.0f, offset(random) * 2);
            std::array<projected_point, 4> projected;
            for (std::size_t i = 0; i < 4; ++i) {
                projected[i] = seen.project(corner + FVector{offset(random), offset(random), offset(random)} * side);
            }
            const std::optional<cell_box> box = cell_box_of(projected, size.width * scale, size.height * scale);
            EXPECT_EQ(box, cell_box_of(projected[0].point(), projected[1].point(), projected[2].point(),
                                       projected[3].point(), size.width * scale, size.height * scale))
                << trial;
            drawn += box.has_value();
        }
        EXPECT_GT(drawn, 2000);
    }
}

// A run of cells may be shown at once to have its rocks below the level of detail, by a ball that must hold the first
// box of every rock that any of its cells may place: anywhere within half a cell of its corner, at its middle height,
// of any width and depth from 0.5 to 1.5 and any turn.
TEST(rock_ball_along, holds_every_first_box_that_the_cells_may_place) {
    heightfield hf;
    test::set_posts(hf, 301, 37, [](int column, int row) {
        return test::rough(column, row) * (column % 7 == 0 ? 60.0f : 2.0f) + static_cast<float>(row) * 3;
    });
    hf_uv_map shape;
    shape.set_size(301, 37);
    const flat_posts posts(hf, shape);

    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(0, 1);
    std::uniform_real_distribution<float> turn(0, 180);
    for (int trial = 0; trial < 400; ++trial) {
        const int row = static_cast<int>(unit(random) * 35.99f);
        const int first = static_cast<int>(unit(random) * 290);
        const int last = std::min(first + static_cast<int>(unit(random) * 16), 299);
        const std::optional<scene_ball> ball = rock_ball_along(posts, row, hf.row(row), hf.row(row + 1), first, last);
        ASSERT_TRUE(ball);
        for (int c = first; c <= last; ++c) {
            const std::array<float, 4> corners{hf.elevation(c, row), hf.elevation(c + 1, row), hf.elevation(c, row + 1),
                                               hf.elevation(c + 1, row + 1)};
            const auto [low, high] = std::ranges::minmax(corners);
            for (int rock = 0; rock < 20; ++rock) {
                // The extremes of the place and the measures, and values between.
                const auto pick = [&] { return rock < 8 ? static_cast<float>(rock % 2) : unit(random); };
                const float x = std::max(static_cast<float>(c) + pick() - 0.5f, 0.0f);
                const float z = std::max(static_cast<float>(row) + pick() - 0.5f, 0.0f);
                const FVector centre = shape.map_scene_point(x, (high + low) / 2, z);
                const FVector size{pick() + 0.5f, std::max(high - low, 0.25f), pick() + 0.5f};
                CFMatrix rotation;
                rotation.set_axis_rotation(FVector{unit(random), 1, unit(random)}.normalized(), turn(random));
                for (const float i : {-0.5f, 0.5f}) {
                    for (const float j : {-0.5f, 0.5f}) {
                        for (const float k : {-0.5f, 0.5f}) {
                            const FVector corner =
                                rotation.rotate_vector({i * size.x, j * size.y, k * size.z}) + centre;
                            ASSERT_LE((corner - ball->centre).length(), ball->radius)
                                << "row " << row << ", cells " << first << " to " << last << ", cell " << c;
                        }
                    }
                }
            }
        }
    }
}

// The larger side decides a cell's micro-grid; beside the eye a corner's pixel saturates, and the side is then larger
// than any grid.
TEST(cell_box, extent_is_the_larger_side_also_where_it_passes_int) {
    constexpr int lowest = std::numeric_limits<int>::min();
    constexpr int highest = std::numeric_limits<int>::max();
    const struct {
        cell_box box;
        int extent;
    } cases[] = {
        {{0, 0, 10, 4}, 10},          {{-5, 3, 3, 203}, 200},       {{lowest, 0, 200, 5}, 65535},
        {{0, lowest, 5, 300}, 65535}, {{10, 0, highest, 5}, 65535}, {{0, -70000, 5, -4465}, 65535},
    };
    for (const auto& [box, extent] : cases) EXPECT_EQ(box.extent(), extent) << box.min_x << ", " << box.min_y;
}

// What the passes hand over, in order: the triangles, and what each row says it covered.
class recording_target : public scanline_target, public scanline_part {
public:
    bool wants_colors() const override { return true; }
    void draw_parts(const scanline_part_drawing& draw, const scanline_load&,
                    const std::function<void()>& beside) override {
        draw(*this, {});
        if (beside) beside();
    }
    void draw_triangle(const std::array<scanline_vertex, 3>& corners, bool) override { triangles.push_back(corners); }
    void draw_box(const scanline_box&) override {}
    void row_finished(int, const std::optional<int_rect>& drawn) override {
        if (drawn) areas.push_back(*drawn);
    }
    void progress(float) override {}

    std::vector<std::array<scanline_vertex, 3>> triangles;
    std::vector<int_rect> areas;
};

// The scene of the pane, passed to a target as the renderer would.
void pass(scene_pane& pane, scanline_render_settings& settings, scanline_target& target, int scale = 1) {
    view& shown = pane.owner();
    const int_size size = pane.picture_size();
    const scene_projection projection = project_scene(pane, shown.camera, size);
    const scanline_view seen(projection.transform, projection.near_plane, size, scale, scanline_eye(pane));
    hf_shading_context shading(shown);
    begin_scanline_shading(shading, pane);
    rendermask_usage bumps(settings.bump_mask, pane.document().selection);
    rendermask_usage rocks(settings.rock_mask, pane.document().selection);
    bumps.begin();
    rocks.begin();
    scanline_scene scene(pane, settings, seen, shading, {bumps, rocks}, target);
    ASSERT_TRUE(scene.run());
}

// Counts the boxes that it is given, and drops every micropolygon, or none.
class box_counting_target : public scanline_target, public scanline_part {
public:
    explicit box_counting_target(bool drops) : drops_(drops) {}

    bool wants_colors() const override { return true; }
    void draw_parts(const scanline_part_drawing& draw, const scanline_load&,
                    const std::function<void()>& beside) override {
        draw(*this, {});
        if (beside) beside();
    }
    void draw_triangle(const std::array<scanline_vertex, 3>&, bool) override {}
    bool drops_micropolygon(int_point, float, float, bool) override { return drops_; }
    void draw_box(const scanline_box&) override { ++boxes; }
    void row_finished(int, const std::optional<int_rect>&) override {}
    void progress(float) override {}

    int boxes = 0;

private:
    bool drops_;
};

// A cell's rocks stand on it whatever became of its two triangles: where a far cell falls on one pixel and both its
// micropolygons are dropped, as behind nearer ground or in another part's columns, its rocks are drawn all the same.
TEST_F(scanline_parts, rocks_are_drawn_whatever_became_of_their_cells_micropolygons) {
    show_dry_hills(65, 65, {0, 450, -450}, {0, 0, 0});
    scanline_render_settings settings;
    settings.bumpy_terrain = false;
    settings.rocks = true;
    settings.rock_strength = 100;
    settings.level_of_detail = 1;
    const auto boxes_drawn = [&](bool drops) {
        box_counting_target target(drops);
        pass(pane(), settings, target);
        return target.boxes;
    };
    const int kept = boxes_drawn(false);
    EXPECT_GT(kept, 100);
    EXPECT_EQ(boxes_drawn(true), kept);
}

// Draws every triangle that it is given with one rasterizer over the whole picture, as the renderer's parts do; it may
// say that it ignores the triangles that the rasterizer neither draws nor counts, and is then spared them.
class rasterizing_target : public scanline_target, public scanline_part {
public:
    rasterizing_target(int_size picture_size, bool spared, const FVector& eye)
        : rasterizer(int_rect::of_size(picture_size), 1e6f), spared_(spared) {
        picture.create(picture_size.width, picture_size.height, 24);
        rasterizer.target = &picture;
        rasterizer.eye = eye;
        rasterizer.light = eye + FVector{30, 200, 10};
    }

    bool wants_colors() const override { return true; }
    bool ignores_unseen_triangles() const override { return spared_; }
    void draw_parts(const scanline_part_drawing& draw, const scanline_load&,
                    const std::function<void()>& beside) override {
        draw(*this, {});
        rasterizer.finish_pixels();
        if (beside) beside();
    }
    void draw_triangle(const std::array<scanline_vertex, 3>& corners, bool in_front) override {
        if (!in_front) return;
        for (std::size_t i = 0; i < 3; ++i) {
            rasterizer.vertex_normals[i] = corners[i].normal;
            rasterizer.vertex_colors[i] = corners[i].color;
            rasterizer.vertex_positions[i] = corners[i].position;
            rasterizer.vertex_depths[i] = corners[i].distance;
        }
        rasterizer.draw({corners[0].point, corners[1].point, corners[2].point});
    }
    bool drops_micropolygon(int_point point, float from, float to, bool in_front) override {
        return !in_front || rasterizer.drops_micropolygon(point, from, to);
    }
    void draw_box(const scanline_box&) override { ADD_FAILURE() << "no rocks here"; }
    void row_finished(int, const std::optional<int_rect>&) override {}
    void progress(float) override {}

    my_triangle_rasterizer rasterizer;
    dib picture;

private:
    bool spared_;
};

// A micro-triangle that the rasterizer would neither draw nor count need not be made, and one that it would must be:
// bumps that cross the top and the bottom of the picture, where rows are clamped to the first row and to the one after
// the last, come out the same in every pixel and every count whether the target is spared them or not, also at twice
// the size.
TEST_F(scanline_parts, micro_triangles_left_out_are_those_that_the_rasterizer_drops) {
    show_dry_hills(33, 29, {5, 62, -30}, {0, 40, 0});
    scanline_render_settings settings;
    settings.level_of_detail = 6;
    for (const int scale : {1, 2}) {
        const int_size size{pane().picture_size().width * scale, pane().picture_size().height * scale};
        const auto drawn = [&](bool spared) {
            auto target = std::make_unique<rasterizing_target>(size, spared, scanline_eye(pane()));
            pass(pane(), settings, *target, scale);
            return target;
        };
        const auto all = drawn(false);
        const auto spared = drawn(true);
        const triangle_counters& counted = all->rasterizer.counters();
        // The bumpy ground runs across the first and the last row.
        for (const int y : {0, size.height - 1}) {
            int covered = 0;
            for (int x = 0; x < size.width; ++x) covered += all->rasterizer.depth_at(x, y) < 1e6f;
            EXPECT_GT(covered, size.width / 2) << "row " << y << ", scale " << scale;
        }
        EXPECT_EQ(spared->rasterizer.counters().triangles_drawn, counted.triangles_drawn) << scale;
        EXPECT_EQ(spared->rasterizer.counters().micropolygons_generated, counted.micropolygons_generated) << scale;
        EXPECT_EQ(spared->rasterizer.counters().micropolygons_accepted, counted.micropolygons_accepted) << scale;
        bool same = true;
        for (int y = 0; y < size.height; ++y) {
            same = same && std::equal(all->picture.picture_row(y), all->picture.picture_row(y) + size.width * 3,
                                      spared->picture.picture_row(y));
        }
        EXPECT_TRUE(same) << scale;
    }
}

// A row of posts a billionth in front of the eye projects past int on either side, while the row behind it lies in the
// picture: the cells between them are drawn, and what their rows cover is told within the picture.
TEST_F(scanline_parts, rows_beside_the_eye_tell_what_they_cover_within_the_picture) {
    set_terrain(heightfield(65, 65));
    pane().aspects.objects.shown.water = false;
    view->camera.position = {0, 0.3f, -1e-9f};
    view->camera.orientation = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    view->camera.fov = 60;
    const int_size size = pane().picture_size();
    const scene_projection projection = project_scene(pane(), view->camera, size);
    const scanline_view seen(projection.transform, projection.near_plane, size, 1, scanline_eye(pane()));
    // Posts of row 32 lie at z = 0, those of row 31 at z = -1.
    ASSERT_EQ(seen.project({-1, 0, 0}).point().x, std::numeric_limits<int>::min());
    ASSERT_EQ(seen.project({1, 0, 0}).point().x, std::numeric_limits<int>::max());
    ASSERT_TRUE(seen.project({-1, 0, -1}).in_depth());

    scanline_render_settings settings;
    settings.bumpy_terrain = false;
    recording_target target;
    pass(pane(), settings, target);
    ASSERT_FALSE(target.areas.empty());
    const int_rect picture = int_rect::of_size(size);
    for (const int_rect& area : target.areas) {
        EXPECT_TRUE(picture.contains(area))
            << area.left << ", " << area.top << ", " << area.right << ", " << area.bottom;
    }
}

// The generator of the renderings: state x 214013 + 2531011 in 32 bits, 15 bits of it as the draw.
class classic_draws {
public:
    float jitter() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<float>((state_ >> 16) & 0x7FFF) / 32767 * 0.2f + 0.8f;
    }

private:
    std::uint32_t state_ = 0;
};

// Water of three bands of rows, seen slanting so that fewer of its cells lie in the picture in the nearer rows, with an
// island whose cells the waves leave out: each cell drawn takes the next four draws for its corners, in order, and no
// cell left out or beside the picture takes any.
TEST_F(scanline_parts, each_wavy_water_cell_drawn_takes_the_next_four_draws) {
    heightfield terrain;
    test::set_posts(terrain, 161, 161, [](int column, int row) {
        return column > 70 && column < 90 && row > 60 && row < 100 ? 3.0f : -5.0f;
    });
    set_terrain(terrain);
    pane().aspects.objects.shown.water = true;
    pane().aspects.objects.water.c = {1, 1, 1};
    document.set_water_level(0);
    view->camera.position = {10, 40, 95};
    view->camera.look_at({0, 0, -20});
    scanline_render_settings settings;
    settings.bumpy_terrain = false;
    settings.water_waves = true;
    recording_target target;
    pass(pane(), settings, target);

    classic_draws draws;
    std::size_t cells = 0;
    for (std::size_t i = 0; i + 1 < target.triangles.size(); i += 2) {
        const auto& first = target.triangles[i];
        const auto& second = target.triangles[i + 1];
        // Water lies at the level; the land comes after it.
        if (first[0].position.y != 0) break;
        const float corner[4] = {draws.jitter(), draws.jitter(), draws.jitter(), draws.jitter()};
        const auto shade = [](const scanline_vertex& vertex) { return vertex.color.r; };
        ASSERT_EQ(shade(first[0]), corner[0]) << cells;
        ASSERT_EQ(shade(first[1]), corner[1]) << cells;
        ASSERT_EQ(shade(first[2]), corner[2]) << cells;
        ASSERT_EQ(shade(second[0]), corner[1]) << cells;
        ASSERT_EQ(shade(second[1]), corner[3]) << cells;
        ASSERT_EQ(shade(second[2]), corner[2]) << cells;
        ++cells;
    }
    // Some of the 25,600 cells lie beside the picture or under the island's 741.
    EXPECT_GT(cells, 5000u);
    EXPECT_LT(cells, 25600u - 741u);
}

// Without waves a cell's first triangle has the normals that the cell before left, across the bands of rows too: on a
// sphere each cell's corner (c + 1, r + 1) hands on its own, which points from the centre.
TEST_F(scanline_parts, still_water_carries_the_normals_from_cell_to_cell) {
    set_terrain(heightfield(161, 161));
    pane().set_base_shape(make_hf_uv_map(uv_map_kind::sphere));
    pane().aspects.objects.shown.water = true;
    document.set_water_level(1);
    view->camera.position = {0, 20, 140};
    view->camera.look_at({0, 0, 0});
    scanline_render_settings settings;
    settings.bumpy_terrain = false;
    recording_target target;
    pass(pane(), settings, target);

    std::array<FVector, 3> left{FVector::unit_y(), FVector::unit_y(), FVector::unit_y()};
    std::size_t cells = 0;
    for (std::size_t i = 0; i + 1 < target.triangles.size(); i += 2) {
        const auto& first = target.triangles[i];
        const auto& second = target.triangles[i + 1];
        // The water's points lie 51 from the centre, the land's 50.
        if (std::abs(first[0].position.length() - 51) > 0.01f) break;
        for (std::size_t k = 0; k < 3; ++k) ASSERT_EQ(first[k].normal, left[k]) << cells << ", " << k;
        ASSERT_EQ(second[0].normal, first[1].normal) << cells;
        ASSERT_TRUE(is_near(second[1].normal, second[1].position.normalized(), 1e-5f)) << cells;
        ASSERT_EQ(second[2].normal, FVector::unit_y()) << cells;
        left = {second[0].normal, second[1].normal, second[2].normal};
        ++cells;
    }
    EXPECT_GT(cells, 5000u);
}

}  // namespace
