// The heightfield: its solid surface with the side walls, its wireframe, and the outlines of its slabs.
#include <algorithm>
#include <array>

#include "document/doc.h"
#include "heightfield/surface/normals.h"
#include "views/scene/objects/gl_drawing.h"
#include "views/scene/objects/slab_drawing.h"
#include "views/scene/objects/surface_scene_object.h"
#include "views/scene/objects/wireframe.h"
#include "views/scene/scene_pane.h"
#include "views/shading/hf_shading_context.h"
#include "views/view.h"

namespace mesaform {

using namespace quorin;

namespace {

constexpr float always_drawn_within = 21;
constexpr _RGBcolor wall_color{0.5f, 0.5f, 0.5f};

// Draws the terrain slab by slab. slab_box() gives a slab's bounds or rejects it, is_plain() tells
// whether a single rectangle can stand for it, and draw_patch() draws the solid, the walls and the
// wires at the patch's steps.
class terrain_drawing : public slab_drawing {
public:
    terrain_drawing(view& shown, view_aspects& style, const std::optional<FVector>& target,
                    const hf_shading_context& shading)
        : slab_drawing(shown, style, style.objects.hf, target, always_drawn_within),
          terrain_(style.objects.hf),
          shading_(shading),
          water_level_(shown.document().water_level()),
          // OpenGL lights each post from where the light stands, which differs from post to post.
          one_color_for_one_elevation_(!style.gl_lighting && !shading.use_texture && !shading.show_mask &&
                                       !shading.shadows_on() &&
                                       !(shading.tint_under_water && shading.use_water_texture)) {}

private:
    std::optional<fbox> slab_box(const slab& which) override;
    void draw_patch(const patch& part) override;
    bool is_plain(const slab& which) const override;

    float_range elevations_of(const slab& which) const;
    bool hidden_by_water(float_range elevations) const;
    void fill_positions(const patch_mesh::row& row) const;
    void fill_colors(const patch_mesh::row& row) const { shading_.shade_patch(row.colors, row.posts, row.step, 1); }
    void draw_solid(const patch& part);
    void draw_walls(const patch& part) const;
    void draw_wall(const int_rect& edge, int step, const FVector& normal) const;
    void draw_wires(const patch& part);

    const hf_view_aspects& terrain_;
    // Held by reference, so the shading context must outlive the drawing.
    const hf_shading_context& shading_;
    float water_level_;
    bool one_color_for_one_elevation_;  // nothing but the elevation sets the colour of a post
};

// A solid slab on the plane whose posts all lie at one elevation, and so do those next to it that its normals take in,
// is one flat rectangle of one colour and one normal.
bool terrain_drawing::is_plain(const slab& which) const {
    // Wires would show the missing posts, and a curved shape would bend the rectangle.
    if (!one_color_for_one_elevation_ || !surface_.is_flat() || !style_.general.draws_solid() ||
        style_.general.draws_wireframe()) {
        return false;
    }
    const int_size slabs = hf_.slab_counts();
    float_range around = hf_.slab_range(which.place.x, which.place.y);
    // Takes in up to eight neighbours, cut off at the heightfield's border: the slab at 0, 0 looks
    // at three others.
    for (int down = std::max(which.place.y - 1, 0); down <= std::min(which.place.y + 1, slabs.height - 1); ++down) {
        for (int across = std::max(which.place.x - 1, 0); across <= std::min(which.place.x + 1, slabs.width - 1);
             ++across) {
            around.include(hf_.slab_range(across, down));
        }
    }
    return around.min == around.max;
}

// The heightfield knows the range of the slab's own posts, but the slab is drawn up to its neighbours'.
float_range terrain_drawing::elevations_of(const slab& which) const {
    float_range range = hf_.slab_range(which.place.x, which.place.y);
    const int_rect& posts = which.posts;
    // The bottom row includes the corner post, so the loop down the right column stops before it.
    for (const float elevation : hf_.row(posts.bottom, posts)) range.include(elevation);
    for (int row = posts.top; row < posts.bottom; ++row) range.include(hf_.elevation(posts.right, row));
    return range;
}

// True when the water surface lies between the eye and the whole slab. The comparisons are strict:
// a slab that touches the water level stays, and an eye exactly at that level hides nothing.
bool terrain_drawing::hidden_by_water(float_range elevations) const {
    return (eye_.y > water_level_ && elevations.max < water_level_) ||
           (eye_.y < water_level_ && elevations.min > water_level_);
}

std::optional<fbox> terrain_drawing::slab_box(const slab& which) {
    const float_range elevations = elevations_of(which);
    // Tested before the kind of shape matters, so that water culling works on curved shapes too.
    if (terrain_.wcull && hidden_by_water(elevations)) return std::nullopt;
    if (surface_.shape().uses_slabs()) return surface_.surface_slabs()[which.index];

    // Its wall may be in sight when the slab is not.
    const bool has_wall = terrain_.vol && !area_.inflated(-1).contains(which.posts);
    // Reaches down to the foot of the wall, or the slab would be culled with its wall still in
    // view.
    const float low = has_wall ? std::min(elevations.min, view_.document().elev_limit_for_scene()) : elevations.min;
    return surface_.flat_box(which.posts, low, elevations.max);
}

void terrain_drawing::draw_patch(const patch& part) {
    if (style_.general.draws_solid()) draw_solid(part);
    if (style_.general.draws_wireframe()) draw_wires(part);

    if (style_.objects.shown.bounding_box && style_.objects.bounding_box.incslabs) {
        const gl_line_scope scope(terrain_.wire, 1);
        const FVector offset = surface_.shape().offset().as<float>();
        // The box includes the shape's offset but the posts are drawn without it, so it is taken
        // off again to make the outline fit.
        gl_draw_box(part.box.min - offset, part.box.max - offset);
    }
}

// Gathers each step-th elevation of the row before mapping: with a step of 4, posts 0, 4, 8 and so
// on. The row may hold at most max_side positions, the size of the buffer.
void terrain_drawing::fill_positions(const patch_mesh::row& row) const {
    std::array<float, patch_mesh::max_side> buffer;
    const auto elevations = std::span(buffer).first(row.positions.size());
    const auto posts = hf_.row(row.posts.top, row.posts);
    for (std::size_t i = 0; i < elevations.size(); ++i) elevations[i] = posts[i * row.step];
    surface_.shape().map_model_row(row.posts.left, row.step, row.posts.top, elevations, row.positions);
}

void terrain_drawing::draw_solid(const patch& part) {
    const bool lit = style_.gl_lighting;
    // Flipped triangles wind the other way, so the opposite face is culled. The walls keep their
    // own winding, which is why GL_BACK is put back before they are drawn.
    glCullFace(terrain_.fliptris ? GL_FRONT : GL_BACK);
    draw_solid_patch(part, {.normals = lit, .colors = true}, terrain_.fliptris, [&](const patch_mesh::row& row) {
        fill_positions(row);
        fill_colors(row);
        if (lit) surface_.fill_vertex_normals(row.normals, row.posts, row.step, 1);
    });
    glCullFace(GL_BACK);
    if (terrain_.vol && !surface_.shape().uses_slabs()) draw_walls(part);
}

// Only edges on the border of the drawn area get a wall, so a slab in its corner draws two and one
// inside draws none. Each wall uses the step of the side it runs along, to match the surface above
// it.
void terrain_drawing::draw_walls(const patch& part) const {
    const auto [left, top, right, bottom] = part.posts;
    gl_paint(wall_color);
    if (right == area_.right) draw_wall({right, top, right, bottom}, part.step_z, {1, 0, 0});
    if (bottom == area_.bottom) draw_wall({left, bottom, right, bottom}, part.step_x, {0, 0, 1});
    if (left == area_.left) draw_wall({left, top, left, bottom}, part.step_z, {-1, 0, 0});
    if (top == area_.top) draw_wall({left, top, right, top}, part.step_x, {0, 0, -1});
}

// `edge` is one column or one row.
void terrain_drawing::draw_wall(const int_rect& edge, int step, const FVector& normal) const {
    const bool along_z = normal.x != 0;
    // For the normal 1, 0, 0 the strip goes up from base to ground and then along z; y cross z is
    // x, which points out. The opposite wall swaps the two vertices and so turns round.
    const bool base_first = normal.x > 0 || normal.z < 0;  // so that it faces outwards
    const float base = view_.document().elev_limit_for_scene();

    gl_normal(normal);
    // The runs end exactly on the edge's last post even when the step does not divide its length,
    // so the wall has no gap at the corner.
    for (const sample_run& run : cover_with_runs(0, along_z ? edge.height() - 1 : edge.width() - 1, step)) {
        glBegin(GL_QUAD_STRIP);
        for (int i = 0; i < run.count; ++i) {
            const int_point post = edge.top_left() + (along_z ? int_point{0, run.at(i)} : int_point{run.at(i), 0});
            const float ground = hf_.elevation(post.x, post.y);
            gl_vertex(surface_.shape().map_model_point(post.x, base_first ? base : ground, post.y));
            gl_vertex(surface_.shape().map_model_point(post.x, base_first ? ground : base, post.y));
        }
        glEnd();
    }
}

void terrain_drawing::draw_wires(const patch& part) {
    // The samples within the slab, and how many there are with the one beyond it.
    const auto samples = [](int first, int last, int step) {
        // A step of a whole slab side gives one sample of its own, plus the first of the next slab
        // if the area reaches that far. Half a side gives two and one. The extra sample lets lines
        // run on to the neighbour.
        step = std::min(step, slab_ranges::slab_side);
        const int own = std::min(last - first, slab_ranges::slab_side - 1) / step + 1;
        return std::pair{sample_run{first, step, first + own * step <= last ? own + 1 : own}, own};
    };
    const auto [columns, own_columns] = samples(part.posts.left, area_.right, part.step_x);
    const auto [rows, own_rows] = samples(part.posts.top, area_.bottom, part.step_z);

    mesh_->fill(columns, rows, [this](const patch_mesh::row& row) {
        fill_positions(row);
        // With a constant wire colour the mesh's colours are not filled in.
        if (!terrain_.constwclr) fill_colors(row);
    });

    // No slab is drawn for a last column or row that would have one to itself.
    const bool ends_x = part.posts.right == area_.right;
    const bool ends_z = part.posts.bottom == area_.bottom;
    // Passes the full sample counts first, then the counts without the shared sample, except at
    // the area's end, where no neighbour follows to draw it.
    draw_wireframe(*mesh_, {columns.count, rows.count},
                   {ends_x ? columns.count : own_columns, ends_z ? rows.count : own_rows}, style_);
}

// Levels other than good and better get eight triangles. The caller asks only when OpenGL lights
// the scene, which lit_by_opengl() allows from good upwards.
normal_method normals_for(lighting_level level) {
    if (level == lighting_level::good) return normal_method::one_triangle;
    return level == lighting_level::better ? normal_method::four_triangles : normal_method::eight_triangles;
}

}  // namespace

void hf_scene_object::draw(view_aspects& style, progress_reporter* progress) {
    // Must come before any normals are computed, since the surface reads the method from the
    // heightfield. The setting stays on the document's heightfield after the drawing.
    if (style.gl_lighting) set_normal_comp_method(view_.document().hf, normals_for(style.general.solid.lighting));

    hf_shading_context shading(view_);
    // The style's settings have to be in the context before the drawing is constructed, because
    // its constructor reads them to decide whether elevation alone sets the colour.
    view_.scene().configure_shading(shading, &style);
    shading.begin();
    terrain_drawing(view_, style, target, shading).run(progress);
}

}  // namespace mesaform
