// The water: one quad where that will do, and otherwise slab by slab like the heightfield.
#include <algorithm>
#include <array>

#include "document/doc.h"
#include "images/bitmaps/bitmap.h"
#include "views/scene/objects/gl_drawing.h"
#include "views/scene/objects/slab_drawing.h"
#include "views/scene/objects/surface_scene_object.h"
#include "views/scene/scene_pane.h"
#include "views/view.h"

namespace mesaform {

using namespace quorin;

namespace {

constexpr float always_drawn_within = 10;
constexpr float inset_from_walls = 0.05f;  // keeps the water's sides from flickering through the heightfield's

float opacity_of(const water_view_aspects& water) {
    return water.useOs ? water.Os : 1;
}

class water_drawing : public slab_drawing {
public:
    water_drawing(view& shown, view_aspects& style, const std::optional<FVector>& target, const texdrape* texture)
        : slab_drawing(shown, style, style.objects.water, target, always_drawn_within),
          water_(style.objects.water),
          texture_(texture),
          level_(shown.document().water_level()) {
        // `map_model_row` takes one elevation per vertex; for water they are all the same, and no
        // row is longer than `max_side`.
        level_row_.fill(level_);
    }

private:
    std::optional<fbox> slab_box(const slab& which) override {
        if (surface_.shape().uses_slabs()) return surface_.water_slabs(level_)[which.index];
        return surface_.flat_box(which.posts, level_, level_);
    }

    void draw_patch(const patch& part) override {
        gl_paint(water_.c, opacity_of(water_));
        gl_normal(FVector::unit_y());
        // Runs on several threads at once and writes only to its own row. The colour array is on
        // exactly when `fill_colors` fills it; otherwise the paint above colours the patch.
        draw_solid_patch(part, {.clear_colors = texture_ != nullptr}, false, [this](const patch_mesh::row& row) {
            surface_.shape().map_model_row(row.posts.left, row.step, row.posts.top,
                                           std::span(level_row_).first(row.positions.size()), row.positions);
            if (texture_) fill_colors(row);
        });
    }

    // Where the texture does not reach, the water is clear.
    void fill_colors(const patch_mesh::row& row) const {
        int column = row.posts.left;
        for (patch_mesh::rgba& out : row.clear_colors) {
            // Beyond the texture the alpha is 0 but the colour stays that of the water, so
            // blending across the edge triangles does not run through black.
            const auto [color, alpha] = texture_->sample(static_cast<float>(column), static_cast<float>(row.posts.top))
                                            .value_or(texture_sample{water_.c, 0});
            // A texture alpha of 0.5 at an `Os` of 0.4 comes out as 0.2.
            out = {color.r, color.g, color.b, alpha * water_.Os};
            column += row.step;
        }
    }

    const water_view_aspects& water_;
    const texdrape* texture_;
    float level_;
    std::array<float, patch_mesh::max_side> level_row_{};
};

void draw_quad(const FVector& normal, const std::array<FVector, 4>& corners) {
    gl_normal(normal);
    glBegin(GL_QUADS);
    for (const FVector& corner : corners) gl_vertex(corner);
    glEnd();
}

void draw_bottom_and_sides(const fbox& body) {
    // In step with the corners: side 0 runs from corner 0 to 1, side 3 from 3 back to 0, and the
    // corner above each is 4 further on.
    constexpr FVector outwards[] = {{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}};
    const auto corners = body.corners();

    // From afar the depth buffer cannot tell the inset, so the sides are pushed back by a step or two of its own.
    const gl_drawing_scope scope(GL_POLYGON_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1, 4);

    draw_quad({0, -1, 0}, {corners[0], corners[1], corners[2], corners[3]});
    for (int side = 0; side < 4; ++side) {
        const int next = (side + 1) % 4;
        draw_quad(outwards[side], {corners[side], corners[next], corners[next + 4], corners[side + 4]});
    }
}

void draw_top(const fbox& body, const water_view_aspects& water, const texdrape* texture) {
    constexpr FPoint corner_uvs[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    if (texture) {
        texture->bind_texture();
        // Where the texture is multiplied by the paint, white leaves its colours as they are and
        // only the alpha counts.
        gl_paint({1, 1, 1}, water.Os);
    }
    const auto corners = body.corners();
    gl_normal(FVector::unit_y());
    glBegin(GL_POLYGON);
    for (int i = 0; i < 4; ++i) {
        const FPoint uv = texture ? texture->unwrapped_uv(corner_uvs[i]) : FPoint{};
        glTexCoord2f(uv.x, uv.y);
        gl_vertex(corners[i + 4]);
    }
    glEnd();
}

void draw_flat_water(view& shown, const object_view_aspects& aspects, const texdrape* texture) {
    const doc& document = shown.document();
    const hf_uv_map& shape = shown.scene().base_shape();
    // Needed only when both surfaces have sides; otherwise the water reaches the outermost posts.
    // A heightfield 257 posts wide gives sides at 0.05 and 255.95.
    const double inset = aspects.water.vol && aspects.hf.vol ? inset_from_walls : 0;
    const double right = document.hf.width() - 1 - inset;
    const double bottom = document.hf.breadth() - 1 - inset;
    // Mirroring turns the larger row into the smaller z, so `bottom` belongs to the box's first
    // corner and `inset` to its second.
    const fbox body{mirror_z(shape.map_scene_point(inset, document.elev_limit_for_scene(), bottom)),
                    mirror_z(shape.map_scene_point(right, document.water_level(), inset))};

    gl_paint(aspects.water.c, aspects.water.Os);
    if (aspects.water.vol) draw_bottom_and_sides(body);
    draw_top(body, aspects.water, texture);
}

class texture_lookup_scope {
public:
    texture_lookup_scope(texdrape& texture, int_size grid) : texture_(texture) {
        texture.begin_lookup(grid.width, grid.height);
    }
    ~texture_lookup_scope() { texture_.end_lookup(); }

private:
    texdrape& texture_;
};

}  // namespace

void water_scene_object::draw(view_aspects& style, progress_reporter* progress) {
    // Lines are drawn without depth, so a surface drawn after them would hide them all.
    if (!style.general.draws_solid()) return;

    const water_view_aspects& water = style.objects.water;
    const bool textured = water.tx && view_.water_vis.texture.image();
    texdrape* texture = textured ? &view_.water_vis.texture : nullptr;
    std::optional<texture_lookup_scope> lookups;
    // `fill_colors` samples the texture, so the lookup has to be open before any drawing starts.
    // The scope closes it on every way out, also when drawing throws.
    if (texture) lookups.emplace(*texture, view_.document().hf.size());

    const gl_drawing_scope scope;
    // Both faces are drawn, so the water also shows from below, and the winding of its quads and
    // strips does not matter.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // Blending is needed not only for clear water: a texture can have clear parts of its own, or
    // end before the heightfield does, where `fill_colors` gives alpha 0.
    if (opacity_of(water) != 1 || (texture && (texture->image()->has_alpha() || !texture->covers_heightfield()))) {
        gl_blend_by_alpha();
    }

    // One quad will do only if the shape does not use slabs and the texture, if there is one, is
    // ready. Until it is, its colours are sampled at the vertices instead, which takes the finer
    // mesh of the slabs.
    if (view_.scene().base_shape().uses_slabs() || (texture && !texture->is_texture_ready())) {
        water_drawing(view_, style, target, texture).run(progress);
    } else {
        draw_flat_water(view_, style.objects, texture);
    }
}

}  // namespace mesaform
