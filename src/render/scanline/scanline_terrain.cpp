// The terrain pass of a scanline rendering: each band's posts and cells worked out on the cores, the random draws made
// in order for the bumps and rocks, and the drawing of the terrain's cells.
#include "render/scanline/scanline_scene.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "document/doc.h"
#include "foundation/raster/triangle_rasterizer.h"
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

const FVector& scanline_scene::vertex_normal(post_row& posts, int column) const {
    const auto i = static_cast<std::size_t>(column);
    if (!(posts.known[i] & 1)) {
        posts.normal[i] =
            flat_ ? flat_->vertex_normal(column, posts.row) : surface_.get_vertex_normal(column, posts.row);
        posts.known[i] |= 1;
    }
    return posts.normal[i];
}

// Which cells the water hides from the eye, with the pane's setting by which water culls terrain: those below it
// seen from above, and those above it seen from below.
struct scanline_scene::water_culling {
    bool on = false;
    bool camera_above = false;
    float level = 0;

    bool hides(const std::array<float, 4>& elevations) const {
        return on && (camera_above ? level > corner_max(elevations) : level < corner_min(elevations));
    }
};

bool scanline_scene::terrain_pass(float progress_offset, float progress_scale) {
    const int rows = hf_.breadth();
    const float level = pane_.document().water_level();
    const float camera_height = pane_.owner().camera.position.y;
    const water_culling culling{.on = pane_.water_do() && pane_.aspects.objects.hf.wcull && level != camera_height,
                                .camera_above = level < camera_height,
                                .level = level};
    decided_cells_ = 0;
    terrain_progress_offset_ = progress_offset;
    terrain_progress_scale_ = progress_scale;
    const bool rows_finished_when_drawn = target_.finishes_each_row();

    // Three bands in turn. While the parts draw one, the calling thread makes the next one's draws, and the cores
    // that have no part left to take work out the posts and cells of the one after it, so that none of them waits
    // for the slowest part. Each band's preparation writes that band alone and reads the grid and the view, the draws
    // read the next band and go on with the random sequence, and the parts read the drawn band: none of it meets, so
    // the bytes stay what one core would make.
    if (rows < 2) return true;
    const auto next_of = [&](const band& cells) { return cells.first_row + cells.cell_rows; };
    const auto has_next = [&](const band& cells) { return next_of(cells) + 1 < rows; };
    std::array<std::size_t, 3> turn{0, 1, 2};  // the current band, the upcoming one and the one after it
    const auto band_at = [&](std::size_t place) -> band& { return reused_band(turn[place]); };
    // Nothing is drawn yet for the first band and the second to be worked out beside, so those take all the cores.
    band* current = &band_at(0);
    current->start(0, rows - 2);
    prepare_terrain_band(*current, culling);
    // The row of the current band where Escape was seen, once its draws are made: rows from there on are not finished.
    std::optional<int> stopped_in = finish_terrain_draws(*current, make_terrain_draws(*current, 0));
    if (!stopped_in && has_next(*current)) {
        band_at(1).start(next_of(*current), rows - 2);
        prepare_terrain_band(band_at(1), culling);
    }
    for (;;) {
        const band& cells = *current;
        const bool more = !stopped_in && has_next(cells);
        band* upcoming = more ? &band_at(1) : nullptr;
        const bool later = more && has_next(*upcoming);
        std::optional<ordered_stop> upcoming_due;
        if (!stopped_in) {
            const std::size_t all = static_cast<std::size_t>(cells.cell_rows) * cells.cell_columns();
            if (later) {
                band& after = band_at(2);
                after.start(next_of(*upcoming), rows - 2);
                draw_terrain_band(
                    *current, all, [&] { upcoming_due = make_terrain_draws(*upcoming, 0); },
                    terrain_preparation(after, culling));
            } else if (more) {
                draw_terrain_band(*current, all, [&] { upcoming_due = make_terrain_draws(*upcoming, 0); });
            } else {
                draw_terrain_band(*current, all, {});
            }
        }
        for (int k = 0; k < cells.cell_rows; ++k) {
            const int r = cells.first_row + k;
            if (stopped_in && k >= *stopped_in) {
                recording_ = nullptr;
                return false;
            }
            if (!rows_finished_when_drawn) target_.row_finished(r, cells.covered[static_cast<std::size_t>(k)]);
        }
        // Once for the band's rows, as the water's.
        if (!rows_finished_when_drawn) target_.progress(terrain_progress(cells.first_row + cells.cell_rows - 1));
        if (!more) break;
        stopped_in = finish_terrain_draws(*upcoming, upcoming_due);
        // The band just drawn is worked out next; the one worked out meanwhile has its draws made next, in the room
        // for bumps and rocks that the drawn one no longer needs.
        if (later) band_at(2).swap_shape_room(*current);
        std::ranges::rotate(turn, turn.begin() + 1);
        current = upcoming;
    }
    recording_ = nullptr;
    return true;
}

// A band's posts, then its cells, which read the posts of their two rows, then the normals and colours of the posts
// that drawn cells touch, which read the rows of cells on either side. A row begins as soon as the rows that it reads
// are done; each writes only its own row. Every post of the band is worked out here, its first row too, so that no
// band reads another.
scanline_side_work scanline_scene::terrain_preparation(band& cells, const water_culling& culling) {
    const auto cell_rows = static_cast<std::size_t>(cells.cell_rows);
    scanline_side_work work;
    work.strips = count_worthwhile_strips({0, 0, std::max(cells.columns - 1, 0), cells.cell_rows},
                                          strip_direction::rows, band::cost_of_a_post);
    work.stages = {
        {.items = cell_rows + 1,
         .work =
             [this, &cells](const work_strip&, std::size_t k) {
                 cells.post(static_cast<int>(k)).fill_all(*this, cells.first_row + static_cast<int>(k));
             },
         .waits = false},
        {.items = cell_rows,
         .work = [this, &cells, &culling](const work_strip&,
                                          std::size_t k) { judge_terrain_row(cells, static_cast<int>(k), culling); },
         .window = item_window{.behind = 0, .ahead = 1}},
        {.items = cell_rows + 1,
         .work = [this, &cells](const work_strip&, std::size_t k) { shade_terrain_posts(cells, static_cast<int>(k)); },
         .window = item_window{.behind = 1, .ahead = 0}},
    };
    return work;
}

void scanline_scene::prepare_terrain_band(band& cells, const water_culling& culling) {
    const scanline_side_work work = terrain_preparation(cells, culling);
    run_item_stages(work.strips, work.stages);
}

void scanline_scene::judge_terrain_row(band& cells, int k, const water_culling& culling) const {
    const int columns = hf_.width();
    const int r = cells.first_row + k;
    const post_row& top = cells.post(k);
    const post_row& bottom = cells.post(k + 1);
    const int_rect picture = int_rect::of_size(view_.width * view_.scale, view_.height * view_.scale);
    // Gathered here and stored once: neighbouring rows are worked out on other threads.
    covered_area covered;
    column_groups groups(view_.width * view_.scale);
    bool all_plain = true;  // so far
    const bool rocks_weigh_one = weights_.rocks.weighs_one();
    float last_chance = std::numeric_limits<float>::quiet_NaN();
    int last_rock_draw = -1;
    // Whether the rocks of every cell of a run that ends at this column are known to lie below the level of detail:
    // a run of eight, or where its ball is too large, one of four within it. A longer run's ball grows with its
    // length and is seen larger than the level of detail over much of a view whose cells' balls are not; these are
    // not much larger than a cell's, and nearly all of them pass.
    struct rock_run {
        int length;
        int last = -1;
        bool unseen = false;
    };
    std::array<rock_run, 2> rock_runs{{{8}, {4}}};
    // Worked out once for the runs and the cells.
    rock_heights rock_cells;
    std::int32_t* const drawn_rock_limits =
        cells.drawn_rock_limits.data() + static_cast<std::size_t>(k) * cells.cell_columns();
    std::uint32_t drawn_count = 0;
    const bool rocks_measured = settings_.rocks && flat_;
    if (rocks_measured) rock_cells.measure(top.elevation, bottom.elevation, 0, columns - 2);
    for (int c = 0; c + 1 < columns; ++c) {
        const auto left = static_cast<std::size_t>(c);
        const auto right = left + 1;
        cells.drawn(k, c) = 0;
        cells.reach(k, c) = band::nowhere;
        cells.decision(k, c).flags = 0;
        const std::array<float, 4> elevations{top.elevation[left], top.elevation[right], bottom.elevation[left],
                                              bottom.elevation[right]};
        if (culling.hides(elevations)) continue;
        const FVector &p00 = top.position[left], &p10 = top.position[right], &p01 = bottom.position[left],
                      &p11 = bottom.position[right];
        const bool first_culled = p00 == p10 || p00 == p01 || faces_eye(view_.eye, {p00, p10, p01});
        const bool second_culled = p11 == p10 || p11 == p01 || faces_eye(view_.eye, {p10, p11, p01});
        if (first_culled && second_culled) continue;

        const std::optional<cell_box> box = cell_box_between(top, bottom, left);
        if (!box) continue;
        cells.drawn(k, c) = 1;
        covered.add(*box);
        cells.reach(k, c) = reach_of(*box);
        groups.add(cells.reach(k, c), c);
        scanline_decision& decision = cells.decision(k, c);
        decision.flags =
            static_cast<std::uint8_t>(scanline_decision::drawn | (first_culled ? scanline_decision::first_culled : 0) |
                                      (second_culled ? scanline_decision::second_culled : 0));
        if (settings_.rocks) {
            bool run_unseen = false;
            int run_end = columns - 2;
            for (rock_run& run : rock_runs) {
                if (c > run.last) {
                    run.last = std::min(c + run.length - 1, run_end);
                    run.unseen = rocks_measured && rocks_below_detail_along(r, rock_cells, c, run.last);
                }
                if (run.unseen) {
                    run_unseen = true;
                    break;
                }
                run_end = run.last;
            }
            // Without a mask, or across most of one, the chance stays the same from cell to cell.
            const float chance = (rocks_weigh_one ? 1.0f : weights_.rocks.weight_at(c, r)) * settings_.rock_factor();
            if (!(chance == last_chance)) {
                last_chance = chance;
                last_rock_draw = scanline_random::largest_draw_within(chance);
            }
            decision.rock_draw = last_rock_draw;
            drawn_rock_limits[drawn_count] = last_rock_draw;
            if (run_unseen ||
                (rocks_measured && rocks_below_detail(c, r, rock_cells.middle[left], rock_cells.height[left]))) {
                decision.flags |= scanline_decision::rocks_unseen;
            }
        }
        ++drawn_count;
        decision.extent = box->extent();
        // Most cells of a distant view are too small for bumps and rocks, and only make their draws.
        if ((!settings_.bumpy_terrain || decision.extent < 3) &&
            (!settings_.rocks || decision.has(scanline_decision::rocks_unseen))) {
            decision.flags |= scanline_decision::plain;
        } else {
            all_plain = false;
            // Only a cell that may get bumps or rocks reads its box again, and most cells never do: left alone,
            // their records stay out of the caches.
            cells.cell(k, c).box = *box;
        }
    }
    cells.all_plain[static_cast<std::size_t>(k)] = all_plain;
    cells.drawn_count[static_cast<std::size_t>(k)] = drawn_count;
    cells.covered[static_cast<std::size_t>(k)] = covered.within(picture);
    cells.groups[static_cast<std::size_t>(k)] = groups;
}

// The normals, and colours, of the posts that drawn cells touch, in runs of neighbouring posts.
void scanline_scene::shade_terrain_posts(band& cells, int k) const {
    const int columns = hf_.width();
    const bool colored = target_.wants_colors();
    post_row& posts = cells.post(k);
    const cell_rows_view view = cells.view();
    // A post is touched by the cells on either side of it in the rows of cells above and below it: those of either
    // row, merged by column first.
    const auto cell_columns = static_cast<std::size_t>(std::max(columns - 1, 0));
    std::vector<std::uint8_t> drawn_beside(cell_columns);
    for (int r = std::max(k - 1, 0); r <= std::min(k, cells.cell_rows - 1); ++r) {
        const std::uint8_t* const row = view.drawn_cells + static_cast<std::size_t>(r) * cell_columns;
        for (std::size_t c = 0; c < cell_columns; ++c) drawn_beside[c] |= row[c];
    }
    const auto touched = [&](int c) {
        const auto i = static_cast<std::size_t>(c);
        return (c > 0 && drawn_beside[i - 1]) || (i < cell_columns && drawn_beside[i]);
    };
    for (int c = 0; c < columns;) {
        if (!touched(c)) {
            ++c;
            continue;
        }
        int end = c + 1;
        while (end < columns && touched(end)) ++end;
        if (flat_) {
            flat_->vertex_normals(posts.row, c, end, posts.normal);
            for (int i = c; i < end; ++i) posts.known[static_cast<std::size_t>(i)] |= 1;
        } else {
            for (int i = c; i < end; ++i) vertex_normal(posts, i);
        }
        if (colored) {
            shading_.shade_heixels(posts.row, c, end, posts.color);
            for (int i = c; i < end; ++i) posts.known[static_cast<std::size_t>(i)] |= 2;
        }
        c = end;
    }
}

std::optional<scanline_scene::ordered_stop> scanline_scene::make_terrain_draws(band& cells, std::size_t from) {
    recording_ = &cells;
    const std::size_t cell_columns = cells.cell_columns();
    if (cell_columns == 0) return std::nullopt;
    for (int k = static_cast<int>(from / cell_columns); k < cells.cell_rows; ++k) {
        const int first_column = k == static_cast<int>(from / cell_columns) ? static_cast<int>(from % cell_columns) : 0;
        if (cells.all_plain[static_cast<std::size_t>(k)]) {
            if (make_plain_row_draws(cells, k, first_column) && target_.stop_requested()) {
                return ordered_stop{static_cast<std::size_t>(k + 1) * cell_columns, true};
            }
            continue;
        }
        for (int c = first_column; c + 1 < hf_.width(); ++c) {
            if (!cells.decision(k, c).has(scanline_decision::drawn)) continue;
            const bool full = make_cell_draws(cells, k, c);
            const bool stopping = ++decided_cells_ % cells_between_stop_checks == 0 && target_.stop_requested();
            if (stopping || full) {
                return ordered_stop{static_cast<std::size_t>(k) * cell_columns + static_cast<std::size_t>(c) + 1,
                                    stopping};
            }
        }
    }
    return std::nullopt;
}

// The draws of a row whose drawn cells are all too small for bumps and rocks, in one run; whether it has any.
bool scanline_scene::make_plain_row_draws(const band& cells, int k, int first_column) {
    if (first_column == 0) {
        // Only the drawn cells draw, and without rocks they all draw alike.
        const std::size_t count = cells.drawn_count[static_cast<std::size_t>(k)];
        if (settings_.rocks) {
            const std::span<const std::int32_t> limits{
                cells.drawn_rock_limits.data() + static_cast<std::size_t>(k) * cells.cell_columns(), count};
            settings_.bumpy_terrain ? random_.draw_for_drawn_small_cells<true, draws_of_a_hidden_rock>(limits)
                                    : random_.draw_for_drawn_small_cells<false, draws_of_a_hidden_rock>(limits);
        } else if (settings_.bumpy_terrain) {
            random_.discard(count);
        }
        return count != 0;
    }
    const scanline_decision* const row = &cells.decision(k, 0);
    const std::span<const scanline_decision> plain{row + first_column, row + hf_.width() - 1};
    const auto drawn = [&](std::size_t i) { return plain[i].has(scanline_decision::drawn); };
    const auto limit = [&](std::size_t i) { return plain[i].rock_draw; };
    if (settings_.bumpy_terrain) {
        settings_.rocks ? random_.draw_for_small_cells<true, true, draws_of_a_hidden_rock>(plain.size(), drawn, limit)
                        : random_.draw_for_small_cells<true, false, draws_of_a_hidden_rock>(plain.size(), drawn, limit);
    } else if (settings_.rocks) {
        random_.draw_for_small_cells<false, true, draws_of_a_hidden_rock>(plain.size(), drawn, limit);
    }
    return std::ranges::any_of(plain, [](const scanline_decision& cell) { return cell.has(scanline_decision::drawn); });
}

// A drawn cell's draws: the halving of its extent, its micro-grid's, and its rock's; true when the band's shapes are
// to be drawn before the next cell.
bool scanline_scene::make_cell_draws(band& cells, int k, int c) {
    scanline_decision& decision = cells.decision(k, c);
    if (decision.has(scanline_decision::plain)) {
        if (settings_.bumpy_terrain) random_.next();
        if (settings_.rocks) random_.discard_if<draws_of_a_hidden_rock>(random_.next() <= decision.rock_draw);
        return false;
    }
    const int r = cells.first_row + k;
    const auto first_triangle = static_cast<std::uint32_t>(cells.triangle_count);
    const auto first_box = static_cast<std::uint32_t>(cells.boxes.size());

    int extent = 0;
    if (settings_.bumpy_terrain) {
        extent = decision.extent;
        if (random_.next() > 16383) extent /= 2;
        extent = std::min(extent, micro_grid_side);
    }
    if (extent < 3) {
        decision.flags |= scanline_decision::plain;
    } else {
        const int size = micro_grid_size(extent);
        // Only the heights take draws, and how many depends on the draws alone; the heights and the triangles are
        // worked out on the cores before the band is drawn.
        cells.add_bumpy_cell(k, c, size, settings_.bump_factor() * weights_.bumps.weight_at(c, r), random_);
        if (size >= 5) {
            skip_displacement_draws(random_, size, cells.bumpy.back().quarters);
        } else {
            skip_displacement_draws(random_, size);
        }
    }
    const auto end_triangle = static_cast<std::uint32_t>(cells.triangle_count);
    // A rock's place, its measures and its box's turn are drawn even where it is not drawn.
    if (settings_.rocks) {
        const bool placed = random_.next() <= decision.rock_draw;
        if (!placed || decision.has(scanline_decision::rocks_unseen)) {
            random_.discard_if<draws_of_a_hidden_rock>(placed);
        } else {
            const auto left = static_cast<std::size_t>(c);
            const post_row& top = cells.post(k);
            const post_row& bottom = cells.post(k + 1);
            place_rock(
                c, r,
                {top.elevation[left], top.elevation[left + 1], bottom.elevation[left], bottom.elevation[left + 1]});
        }
    }
    const auto end_box = static_cast<std::uint32_t>(cells.boxes.size());
    if (end_triangle > first_triangle || end_box > first_box) {
        scanline_cell& cell = cells.cell(k, c);
        cell.first_triangle = first_triangle;
        cell.end_triangle = end_triangle;
        cell.first_box = first_box;
        cell.end_box = end_box;
        decision.flags |= scanline_decision::with_shapes;
        // Bumps and rocks may reach past the cell's corners; the bumps' reach is known once their triangles are.
        scanline_columns& reach = cells.reach(k, c);
        if (!decision.has(scanline_decision::plain)) reach = band::nowhere;
        unite(reach, cells.boxes_reach(first_box));
        cells.groups[static_cast<std::size_t>(k)].add(reach, c);
    }
    return cells.is_full();
}

void scanline_scene::draw_terrain_band(band& cells, std::size_t end, const std::function<void()>& beside,
                                       const scanline_side_work& after) {
    work_out_bumps(cells);
    const auto draw = [&](scanline_part& part, const scanline_columns& columns) {
        draw_terrain_cells(cells, part, columns);
    };
    if (!target_.finishes_each_row()) {
        cells.drawn_to = end;
        target_.draw_parts_then(draw, load_of(cells), beside, after);
        cells.drawn_up_to(end);
        return;
    }
    // A row at a time, each finished once its last cell is drawn; the bumps and rocks of the rows still to come stay
    // until the band's cells before `end` are all drawn.
    const std::size_t cell_columns = cells.cell_columns();
    const scanline_load load = load_of(cells);
    for (std::size_t from = cells.drawn_from; from < end && cell_columns != 0;) {
        const std::size_t row_end = std::min(end, (from / cell_columns + 1) * cell_columns);
        cells.drawn_from = from;
        cells.drawn_to = row_end;
        target_.draw_parts(draw, load, {});
        if (row_end % cell_columns == 0) {
            const int k = static_cast<int>(row_end / cell_columns) - 1;
            target_.row_finished(cells.first_row + k, cells.covered[static_cast<std::size_t>(k)]);
            target_.progress(terrain_progress(cells.first_row + k));
        }
        from = row_end;
    }
    if (beside) beside();
    run_item_stages(after.strips, after.stages);
    cells.drawn_up_to(end);
}

float scanline_scene::terrain_progress(int r) const {
    return static_cast<float>(r + 1) * terrain_progress_scale_ / static_cast<float>(hf_.breadth() - 1) +
           terrain_progress_offset_;
}

// The rest of a band's draws, with its cells drawn whenever that is due; the band row where it stopped, if it did.
std::optional<int> scanline_scene::finish_terrain_draws(band& cells, std::optional<ordered_stop> due) {
    while (due) {
        draw_terrain_band(cells, due->end, {});
        if (due->stopping) return static_cast<int>((due->end - 1) / cells.cell_columns());
        due = make_terrain_draws(cells, due->end);
    }
    return std::nullopt;
}

bool scanline_scene::rocks_below_detail_along(int row, const rock_heights& cells, int first, int last) const {
    if (!flat_) return false;
    const std::optional<scene_ball> ball = rock_ball_along(*flat_, row, cells, first, last);
    return ball && view_.ball_projects_below(ball->centre, ball->radius, settings_.level_of_detail);
}

void scanline_scene::draw_terrain_cells(const band& cells, scanline_part& part, const scanline_columns& columns) const {
    const int post_columns = hf_.width();
    const int picture_last = view_.width * view_.scale - 1;
    const bool colored = part.wants_colors();
    // A target may leave out a triangle on one row of the picture but for one on a single pixel.
    const bool seen_only = target_.ignores_unseen_triangles();
    const int picture_end = view_.height * view_.scale;
    std::array<scanline_vertex, 3> triangle{};
    std::array<scanline_vertex, 4> corners{};  // made once: each cell sets all that it reads of them
    const std::size_t cell_columns = cells.cell_columns();
    if (cells.drawn_to <= cells.drawn_from || cell_columns == 0) return;
    const auto first_row = static_cast<int>(cells.drawn_from / cell_columns);
    const auto last_row = static_cast<int>((cells.drawn_to - 1) / cell_columns);
    for (int k = first_row; k <= last_row; ++k) {
        const post_row& top = cells.post(k);
        const post_row& bottom = cells.post(k + 1);
        const cell_span span = cells.groups[static_cast<std::size_t>(k)].meeting(columns, picture_last);
        const int first_column =
            std::max(k == first_row ? static_cast<int>(cells.drawn_from % cell_columns) : 0, span.first);
        const int end_column =
            std::min(k == last_row ? static_cast<int>((cells.drawn_to - 1) % cell_columns) + 1 : post_columns - 1,
                     span.last == std::numeric_limits<int>::min() ? 0 : span.last + 1);
        for (int c = first_column; c < end_column; ++c) {
            const scanline_columns& reach = cells.reach(k, c);
            if (!columns.meet(reach.first, reach.last)) continue;
            const scanline_decision& decision = cells.decision(k, c);
            if (!decision.has(scanline_decision::drawn)) continue;
            const bool with_shapes = decision.has(scanline_decision::with_shapes);
            // Bumps and rocks may reach past the cell's corners; each of their triangles is judged alone. Without
            // them, the cell's reach is its box's.
            const auto box_meets = [&] {
                const cell_box& box = cells.cell(k, c).box;
                return columns.meet(std::clamp(box.min_x, 0, picture_last), std::clamp(box.max_x, 0, picture_last));
            };
            if (decision.has(scanline_decision::plain) && (!with_shapes || box_meets())) {
                const auto left = static_cast<std::size_t>(c);
                const auto right = left + 1;
                const post_row* const owners[4] = {&top, &top, &bottom, &bottom};
                const std::size_t indices[4] = {left, right, left, right};
                const auto in_front = [&](std::size_t i) { return owners[i]->in_front(indices[i]); };
                // Most cells of a distant view fall on one pixel, and most of those lie behind what it shows. Only
                // the cell's own triangles are left out then: its rocks may still stand out beside that pixel.
                bool first_culled = decision.has(scanline_decision::first_culled);
                bool second_culled = decision.has(scanline_decision::second_culled);
                const int_point &at = top.point[left], &b = top.point[right], &d = bottom.point[left],
                                &e = bottom.point[right];
                if (!first_culled && at == b && at == d && at == e) {
                    first_culled = part.drops_micropolygon(at, top.distance[left], top.distance[right],
                                                           in_front(0) && in_front(1) && in_front(2));
                    if (first_culled && !second_culled) {
                        second_culled = part.drops_micropolygon(at, top.distance[right], bottom.distance[right],
                                                                in_front(1) && in_front(3) && in_front(2));
                    }
                } else if (seen_only) {
                    // The target leaves out a triangle on one row of the picture, as the rasterizer clamps rows,
                    // unless it falls on a single pixel: in a distant view, many cells.
                    first_culled = first_culled || triangle_rasterizer::lies_on_one_row({at, b, d}, 0, picture_end);
                    second_culled = second_culled || triangle_rasterizer::lies_on_one_row({b, e, d}, 0, picture_end);
                }
                if (!first_culled || !second_culled) {
                    for (std::size_t i = 0; i < 4; ++i) owners[i]->set_corner(corners[i], indices[i]);
                    for (std::size_t i = 0; i < 3; ++i) triangle[i].normal = owners[i]->normal[indices[i]];
                    corners[3].normal = bottom.normal[right];
                    if (colored) {
                        for (std::size_t i = 0; i < 3; ++i) triangle[i].color = owners[i]->color[indices[i]];
                        corners[3].color = bottom.color[right];
                    }
                    draw_cell_triangles(triangle, corners, {in_front(0), in_front(1), in_front(2), in_front(3)},
                                        first_culled, second_culled, part);
                }
            }
            if (!with_shapes) continue;
            const scanline_cell& cell = cells.cell(k, c);
            constexpr std::size_t run = band::triangles_in_a_run;
            for (std::size_t i = cell.first_triangle; i < cell.end_triangle;) {
                if (i % run == 0 && i + run <= cell.end_triangle) {
                    const scanline_columns& reach = cells.run_reaches[i / run];
                    if (!columns.meet(reach.first, reach.last)) {
                        i += run;
                        continue;
                    }
                }
                const std::uint8_t sight = cells.triangle_sight[i];
                const scanline_columns& reach = cells.triangle_reaches[i];
                if (sight != micro_triangle_slots::none && columns.meet(reach.first, reach.last)) {
                    part.draw_triangle(cells.triangles[i], sight == micro_triangle_slots::in_front);
                }
                ++i;
            }
            for (std::uint32_t i = cell.first_box; i < cell.end_box; ++i) {
                const scanline_columns& reach = cells.box_reaches[i];
                if (columns.meet(reach.first, reach.last)) part.draw_box(cells.boxes[i]);
            }
        }
    }
}

}  // namespace mesaform
