// The water pass of a scanline rendering: the water plane's cells, with their waves or still, worked out, decided and
// drawn band by band before the terrain.
#include "render/scanline/scanline_scene.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "document/doc.h"
#include "foundation/system/strips.h"
#include "render/raytracer/render_masks.h"
#include "render/scanline/scanline_band.h"
#include "render/scanline/scanline_bumps.h"
#include "render/scanline/scanline_settings.h"
#include "scene/base_shapes/hf_uv_map.h"
#include "views/scene/scene_pane.h"
#include "views/shading/hf_shading_context.h"
#include "views/view.h"

namespace mesaform {

using namespace quorin;
using namespace scanline_detail;

const _RGBcolor& scanline_scene::heixel_color(post_row& posts, int column) const {
    const auto i = static_cast<std::size_t>(column);
    if (!(posts.known[i] & 2)) {
        posts.color[i] = shading_.shade_heixel(column, posts.row);
        posts.known[i] |= 2;
    }
    return posts.color[i];
}

const FVector& scanline_scene::displacement(post_row& posts, int column) const {
    const auto i = static_cast<std::size_t>(column);
    if (!(posts.known[i] & 1)) {
        // The flat shape's elevation moves a point straight up.
        posts.normal[i] = flat_ ? FVector::unit_y() : shape_.displacement_direction(column, posts.row);
        posts.known[i] |= 1;
    }
    return posts.normal[i];
}

// What the water's rows are judged by, the same for the whole pass.
struct scanline_scene::water_sheet {
    float level = 0;
    bool colored = false;
    std::size_t cell_columns = 0;

    // With waves, what the shore does to each cell, worked out once for its row of cells: the posts of the rows above
    // and below it, the cell itself and the colours of its corners all ask. Each band keeps its own, by cell row from
    // its first - 1 to its last + 1, since its first and last rows of posts also touch the cells of the bands beside
    // it.
    enum shore : std::uint8_t { gone = 1, blended = 2 };  // left out, or missing; on the shore
    std::uint8_t* shores_of(band& cells, int k) const {
        return &cells.shores[static_cast<std::size_t>(k + 1) * cell_columns];
    }
};

// The terrain's colour blends in along the shore; with waves, water under land more than 1 above it is left out.
// The highest corner is taken as corner_max takes it, so NaN falls the same way.
void scanline_scene::judge_shores(band& cells, int k, const water_sheet& water) const {
    const int rows = hf_.breadth();
    const int r = cells.first_row + k;
    std::uint8_t* const row = water.shores_of(cells, k);
    if (r < 0 || r + 1 >= rows) {
        std::fill_n(row, water.cell_columns, std::uint8_t{water_sheet::gone});
        return;
    }
    const float* const top = hf_.row(r).data();
    const float* const bottom = hf_.row(r + 1).data();
    const float shore_depth = settings_.shore_depth;
    for (std::size_t c = 0; c < water.cell_columns; ++c) {
        float highest = top[c];
        highest = highest < top[c + 1] ? top[c + 1] : highest;
        highest = highest < bottom[c] ? bottom[c] : highest;
        highest = highest < bottom[c + 1] ? bottom[c + 1] : highest;
        const float depth = water.level - highest;
        const bool on_shore = depth <= shore_depth;
        row[c] = static_cast<std::uint8_t>((on_shore ? water_sheet::blended : 0) |
                                           (on_shore && depth < -1 ? water_sheet::gone : 0));
    }
}

// Posts whose cells are all left out are not projected.
void scanline_scene::fill_water_posts(band& cells, int k, const water_sheet& water) const {
    const int columns = hf_.width();
    const int r = cells.first_row + k;
    post_row& posts = cells.post(k);
    if (!settings_.water_waves) return posts.fill(*this, r, water.level);
    const std::uint8_t* const above = water.shores_of(cells, k - 1);
    const std::uint8_t* const below = water.shores_of(cells, k);
    posts.fill(*this, r, water.level, [&](int c) {
        const auto i = static_cast<std::size_t>(c);
        const bool left_gone = c == 0 || (above[i - 1] & below[i - 1] & water_sheet::gone);
        const bool right_gone = c + 1 >= columns || (above[i] & below[i] & water_sheet::gone);
        return !(left_gone && right_gone);
    });
}

void scanline_scene::judge_water_row(band& cells, int k, const water_sheet& water) const {
    const int columns = hf_.width();
    const int_rect picture = int_rect::of_size(view_.width * view_.scale, view_.height * view_.scale);
    const post_row& top = cells.post(k);
    const post_row& bottom = cells.post(k + 1);
    const std::uint8_t* const row_shores = settings_.water_waves ? water.shores_of(cells, k) : nullptr;
    // Gathered here and stored once: neighbouring rows are worked out on other threads.
    covered_area covered;
    column_groups groups(view_.width * view_.scale);
    std::uint32_t drawn_here = 0;
    for (int c = 0; c + 1 < columns; ++c) {
        const auto left = static_cast<std::size_t>(c);
        cells.drawn(k, c) = 0;
        cells.reach(k, c) = band::nowhere;
        if (row_shores && (row_shores[left] & water_sheet::gone)) continue;
        const std::optional<cell_box> box = cell_box_between(top, bottom, left);
        if (!box) continue;
        cells.drawn(k, c) = 1;
        ++drawn_here;
        covered.add(*box);
        cells.reach(k, c) = reach_of(*box);
        groups.add(cells.reach(k, c), c);
    }
    cells.drawn_in_row[static_cast<std::size_t>(k)] = drawn_here;
    cells.covered[static_cast<std::size_t>(k)] = covered.within(picture);
    cells.groups[static_cast<std::size_t>(k)] = groups;
}

// The displacements, and the terrain's colours on the shore, of the posts that drawn cells touch; with waves, the
// shades of the row's cells, four draws for each drawn cell from where the rows before it leave the generator, so
// that the rows take theirs at the same time as the posts their normals and colours.
void scanline_scene::shade_water_posts(band& cells, int k, const water_sheet& water) const {
    const int columns = hf_.width();
    post_row& posts = cells.post(k);
    const cell_rows_view view = cells.view();
    for (int c = 0; c < columns; ++c) {
        if (!view.touches_drawn_cell(k, c)) continue;
        displacement(posts, c);
        if (!water.colored || !settings_.water_waves) continue;
        for (int r = std::max(k - 1, 0); r <= std::min(k, cells.cell_rows - 1); ++r) {
            for (int left = std::max(c - 1, 0); left <= std::min(c, columns - 2); ++left) {
                if (view.drawn(r, left) &&
                    (water.shores_of(cells, r)[static_cast<std::size_t>(left)] & water_sheet::blended)) {
                    heixel_color(posts, c);
                }
            }
        }
    }
    if (!settings_.water_waves || k == cells.cell_rows) return;
    scanline_random row_random = random_;
    row_random.discard(4 * cells.drawn_before[static_cast<std::size_t>(k)]);
    for (int c = 0; c + 1 < columns; ++c) {
        if (!cells.drawn(k, c)) continue;
        for (float& shade : cells.cell(k, c).shades) shade = row_random.fraction() * 0.2f + 0.8f;
    }
}

// A band's shores with waves, its posts, which read the shores of the cells on either side, its cells, which read
// the posts of their two rows, where its rows' draws begin, then its posts' normals and colours and its cells'
// shades. Each row writes only its own. Every post of the band is worked out here, its first row too, so that no
// band reads another. The shades draw from the generator as the bands before have left it, which they do before
// the parts draw the band before this one.
scanline_side_work scanline_scene::water_preparation(band& cells, const water_sheet& water) {
    const auto cell_rows = static_cast<std::size_t>(cells.cell_rows);
    using row_work = void (scanline_scene::*)(band&, int, const water_sheet&) const;
    const auto by_row = [this, &cells, &water](row_work work) {
        return [this, &cells, &water, work](const work_strip&, std::size_t k) {
            (this->*work)(cells, static_cast<int>(k), water);
        };
    };
    scanline_side_work preparation;
    preparation.strips = count_worthwhile_strips({0, 0, static_cast<int>(water.cell_columns), cells.cell_rows},
                                                 strip_direction::rows, band::cost_of_a_post);
    if (settings_.water_waves) {
        // Sized here, on the calling thread, before the cores write their rows of it.
        cells.shores.resize((band::rows + 2) * water.cell_columns);
        preparation.stages.push_back(
            {.items = cell_rows + 2,
             .work = [this, &cells, &water](const work_strip&,
                                            std::size_t i) { judge_shores(cells, static_cast<int>(i) - 1, water); },
             .waits = false});
        // The posts of band row k touch the cells of rows k - 1 and k, the shores' items k and k + 1.
        preparation.stages.push_back({.items = cell_rows + 1,
                                      .work = by_row(&scanline_scene::fill_water_posts),
                                      .window = item_window{.behind = 0, .ahead = 1}});
    } else {
        preparation.stages.push_back(
            {.items = cell_rows + 1, .work = by_row(&scanline_scene::fill_water_posts), .waits = false});
    }
    preparation.stages.push_back({.items = cell_rows,
                                  .work = by_row(&scanline_scene::judge_water_row),
                                  .window = item_window{.behind = 0, .ahead = 1}});
    preparation.stages.push_back(
        {.items = 1, .work = [&cells](const work_strip&, std::size_t) { cells.count_drawn_water(); }});
    preparation.stages.push_back({.items = cell_rows + 1, .work = by_row(&scanline_scene::shade_water_posts)});
    return preparation;
}

void scanline_scene::water_pass(float progress_scale) {
    const int columns = hf_.width();
    const int rows = hf_.breadth();
    texdrape& texture = pane_.owner().water_vis.texture;
    const bool textured = texture.image() && pane_.water_do_tx();
    const water_sheet water{.level = pane_.document().water_level(),
                            .colored = target_.wants_colors(),
                            .cell_columns = static_cast<std::size_t>(std::max(columns - 1, 0))};
    if (textured) texture.begin_lookup(columns, rows);

    std::array<FVector, 3> normals{FVector::unit_y(), FVector::unit_y(), FVector::unit_y()};

    if (rows < 2) {
        if (textured) texture.end_lookup();
        return;
    }
    // Two bands in turn: the cores that have no part of one left to draw work out the next.
    const auto next_of = [&](const band& cells) { return cells.first_row + cells.cell_rows; };
    std::size_t current = 0;
    reused_band(current).start(0, rows - 2);
    const scanline_side_work first = water_preparation(reused_band(current), water);
    run_item_stages(first.strips, first.stages);
    for (;;) {
        band& cells = reused_band(current);
        // Without waves, the normals carry over from cell to cell.
        cells.carried_normals = normals;
        if (settings_.water_waves) {
            random_.discard(4 * cells.drawn_in_band);
        } else {
            // Each drawn cell moves the normals along by one, so only the last two leave theirs.
            std::array<FVector, 2> last;
            int found = 0;
            for (int k = cells.cell_rows - 1; k >= 0 && found < 2; --k) {
                for (int c = columns - 2; c >= 0 && found < 2; --c) {
                    if (cells.drawn(k, c))
                        last[static_cast<std::size_t>(found++)] =
                            cells.post(k + 1).normal[static_cast<std::size_t>(c + 1)];
                }
            }
            if (found == 2) normals[0] = last[1];
            if (found == 1) normals[0] = normals[1];
            if (found >= 1) normals[1] = last[0];
        }
        const bool more = next_of(cells) + 1 < rows;
        band* upcoming = more ? &reused_band(1 - current) : nullptr;
        if (upcoming) upcoming->start(next_of(cells), rows - 2);
        target_.draw_parts_then(
            [&](scanline_part& part, const scanline_columns& columns) { draw_water_cells(cells, part, columns); },
            load_of(cells), {}, upcoming ? water_preparation(*upcoming, water) : scanline_side_work{});

        // The band's rows are finished at once; the progress display, which also looks for Escape and lets the
        // picture be painted, is told once for all of them.
        for (int k = 0; k < cells.cell_rows; ++k) target_.row_finished(cells.first_row + k, std::nullopt);
        target_.progress(static_cast<float>(next_of(cells)) * progress_scale / static_cast<float>(rows - 1));
        if (!more) break;
        current = 1 - current;
    }
    if (textured) texture.end_lookup();
}

void scanline_scene::draw_water_cells(const band& cells, scanline_part& part, const scanline_columns& columns) const {
    const int post_columns = hf_.width();
    const float level = pane_.document().water_level();
    const _RGBcolor water_color = pane_.aspects.objects.water.c;
    const texdrape& texture = pane_.owner().water_vis.texture;
    const bool textured = texture.image() && pane_.water_do_tx();
    const bool colored = part.wants_colors();

    const int picture_last = view_.width * view_.scale - 1;
    std::array<scanline_vertex, 3> triangle{};
    // Made once, since each cell sets all that it reads of them.
    std::array<scanline_vertex, 4> corners{};
    std::array<_RGBcolor, 4> colors{};
    for (std::size_t i = 0; i < 3; ++i) triangle[i].normal = cells.carried_normals[i];
    for (int k = 0; k < cells.cell_rows; ++k) {
        const int r = cells.first_row + k;
        const post_row& top = cells.post(k);
        const post_row& bottom = cells.post(k + 1);
        int first_column = 0;
        int end_column = post_columns - 1;
        // With waves every cell sets its own normals, so the cells that reach no column of the part are passed by.
        if (settings_.water_waves) {
            const cell_span span = cells.groups[static_cast<std::size_t>(k)].meeting(columns, picture_last);
            first_column = std::max(span.first, 0);
            end_column = std::min(span.last, post_columns - 2) + 1;
        }
        for (int c = first_column; c < end_column; ++c) {
            const auto left = static_cast<std::size_t>(c);
            const auto right = left + 1;
            const scanline_columns& reach = cells.reach(k, c);
            if (!columns.meet(reach.first, reach.last)) {
                // What a drawn cell leaves for the next.
                if (!settings_.water_waves && reach.first <= reach.last) {
                    triangle[0].normal = triangle[1].normal;
                    triangle[1].normal = bottom.normal[right];
                }
                continue;
            }
            if (!cells.drawn(k, c)) continue;
            const scanline_cell& cell = cells.cell(k, c);
            const post_row* const owners[4] = {&top, &top, &bottom, &bottom};
            const std::size_t indices[4] = {left, right, left, right};

            const int_point posts[4] = {{c, r}, {c + 1, r}, {c, r + 1}, {c + 1, r + 1}};
            for (std::size_t i = 0; i < 4; ++i) owners[i]->set_corner(corners[i], indices[i]);

            for (std::size_t i = 0; i < 4; ++i) {
                colors[i] = water_color;
                if (textured && colored) {
                    if (const auto sample =
                            texture.sample(static_cast<float>(posts[i].x), static_cast<float>(posts[i].y))) {
                        colors[i] = sample->color;
                    }
                }
            }
            if (settings_.water_waves) {
                for (std::size_t i = 0; i < 3; ++i) triangle[i].normal = owners[i]->normal[indices[i]];
                const float depth = level - corner_max({top.elevation[left], top.elevation[right],
                                                        bottom.elevation[left], bottom.elevation[right]});
                if (depth <= settings_.shore_depth) {
                    const float blend = depth < 0 || settings_.shore_depth == 0 ? 1 : 1 - depth / settings_.shore_depth;
                    if (colored) {
                        for (std::size_t i = 0; i < 4; ++i) colors[i].lerp(owners[i]->color[indices[i]], blend);
                    }
                }
                for (std::size_t i = 0; i < 4; ++i) colors[i] *= cell.shades[i];
            }
            for (std::size_t i = 0; i < 3; ++i) triangle[i].color = colors[i];
            corners[3].color = colors[3];
            corners[3].normal = bottom.normal[right];
            const auto in_front = [&](std::size_t i) { return owners[i]->in_front(indices[i]); };
            draw_cell_triangles(triangle, corners, {in_front(0), in_front(1), in_front(2), in_front(3)}, false, false,
                                part);
        }
    }
}

}  // namespace mesaform
