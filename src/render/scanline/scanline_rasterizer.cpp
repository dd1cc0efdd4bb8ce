/*
 * Turns projected triangles into coloured pixels in two stages. Drawing a triangle only compares
 * depths and holds each pixel that comes out nearer, with its interpolated point, normal and
 * colour; finish_pixels later lights what is held and writes it to the cache and the target. A
 * pixel covered several times is thus usually lit once, but pixels still held after the last
 * triangle appear only when finish_pixels is called. Several rasterizers can draw into one depth
 * buffer, each within its own range of columns, with row ends, held pixels and counts of its own,
 * and add_counts brings their counts together.
 */
#include "render/scanline/scanline_rasterizer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/drawing/dib.h"
#include "foundation/system/strips.h"
#include "foundation/text/format_text.h"
#include "foundation/text/number_text.h"
#include "render/scanline/scanline_scene.h"
#include "views/scene/scanline_cache.h"

namespace mesaform {

using namespace quorin;

namespace {

FVector lerp(const FVector& a, const FVector& b, float t) {
    return a + (b - a) * t;
}

_RGBcolor lerp(const _RGBcolor& a, const _RGBcolor& b, float t) {
    return a + (b - a) * t;
}

FVector normalized(const FVector& v) {
    return v / v.length();
}

constexpr double midway = 0.5;  // of the first edge, where a micropolygon takes its depth; of a row one pixel wide

double kilo(std::uint64_t count) {
    return static_cast<double>(count) / 1000;
}

}  // namespace

// Clamped on a copy, since clamp() works in place and the caller's colour is const.
packed_color pack_scanline_color(const _RGBcolor& color) {
    _RGBcolor clamped = color;
    clamped.clamp();
    return clamped.to_colorref();
}

// Tile counts are rounded up: if tile_side were 8, a clip 100 wide would take 13 tiles, or 104
// columns. Members are initialised in the order the class declares them, so the tile counts must
// be declared before the buffers that tiled_size() measures, and each buffer before the pointer to
// it. `rows_` has one entry more than the clip's height because draw_rows can clamp a row to
// clip().bottom.
my_triangle_rasterizer::my_triangle_rasterizer(const int_rect& clip, float far_distance)
    : triangle_rasterizer(clip),
      tiles_across_((std::max(clip.width(), 0) + tile_side - 1) / tile_side),
      tile_rows_((std::max(clip.height(), 0) + tile_side - 1) / tile_side),
      own_depth_(tiled_size(), "", uninitialised),
      depth_(own_depth_.data()),
      rows_(static_cast<std::size_t>(clip.height()) + 1, ""),
      own_held_places_(tiled_size(), ""),
      held_places_(own_held_places_.data()) {
    // Megabytes whose pages are first touched here: on all the cores.
    const std::size_t tile_row = static_cast<std::size_t>(tiles_across_) * tile_side * tile_side;
    // The depths were left uninitialised, so whole tiles are filled, padding included. Each call
    // fills one row of tiles that no other call touches, so the cores need no lock. As a pixel
    // must be strictly nearer to win, nothing at `far_distance` or beyond is drawn.
    for_each_row(int_rect::of_size(clip.width(), tile_rows_), nullptr, [&](int row) {
        float* const first = own_depth_.data() + static_cast<std::size_t>(row) * tile_row;
        std::fill(first, first + tile_row, far_distance);
    });
}

// A part for some columns of `shared`. It borrows that rasterizer's depths and held places, so
// `shared` must outlive it, and eye, light, target, cache, deferred and fog are taken as they
// stand now. The depth test reads and then writes without a lock, so parts that run at the same
// time must not overlap in columns.
my_triangle_rasterizer::my_triangle_rasterizer(my_triangle_rasterizer& shared, int first_column, int last_column)
    : triangle_rasterizer(shared.clip()),
      eye(shared.eye),
      light(shared.light),
      target(shared.target),
      cache(shared.cache),
      deferred(shared.deferred),
      fog(shared.fog),
      tiles_across_(shared.tiles_across_),
      tile_rows_(shared.tile_rows_),
      depth_(shared.depth_),
      rows_(static_cast<std::size_t>(shared.clip().height()) + 1, ""),
      held_places_(shared.held_places_) {
    set_columns(first_column, last_column);
}

// A plain sum is right because the drawing methods count a triangle only in the part that owns its
// deciding column.
void my_triangle_rasterizer::add_counts(const triangle_counters& counted) {
    triangle_counters& total = counts();
    total.triangles_drawn += counted.triangles_drawn;
    total.micropolygons_generated += counted.micropolygons_generated;
    total.micropolygons_accepted += counted.micropolygons_accepted;
}

// Depth here is the straight distance from the eye, not the distance along the view axis, so `eye`
// must be set first. Normals and colours are not touched.
void my_triangle_rasterizer::set_triangle(const std::array<FVector, 3>& positions) {
    vertex_positions = positions;
    for (std::size_t i = 0; i < 3; ++i) vertex_depths[i] = (positions[i] - eye).length();
}

void my_triangle_rasterizer::draw(const std::array<int_point, 3>& points) {
    // Tested before the rows, because a micropolygon counts as generated even when it lies outside
    // the clip, while a larger triangle that misses every row is not counted at all.
    if (points[0] == points[1] && points[0] == points[2]) return draw_micropolygon(points[0]);
    if (misses_every_row(points)) return;
    draw_rows(points);
}

void my_triangle_rasterizer::draw_rows(const std::array<int_point, 3>& points) {
    const int top = std::min({points[0].y, points[1].y, points[2].y});
    const int bottom = std::max({points[0].y, points[1].y, points[2].y});
    const int first_row = std::min(std::max(top, clip().top), clip().bottom);
    const int last_row = std::min(std::max(bottom, clip().top), clip().bottom);
    // The short way keeps its row ends in arrays of few_rows entries, indexed from `first_row`, so
    // this test is also their bounds check. It looks at the clamped rows: a tall triangle of which
    // only two rows lie in the clip qualifies too.
    if (last_row - first_row < few_rows) return draw_few_rows(points, first_row, last_row);
    rasterize(points);
}

// Most triangles of a distant view cover a pixel or two of two rows. Their rows' ends are found as the base class
// finds them, but each end is worked out once, from the edge that has it last, rather than each time an edge moves it.
void my_triangle_rasterizer::draw_few_rows(const std::array<int_point, 3>& points, int first_row, int last_row) {
    struct row_end {
        int edge = 0;
        double t = 0;
    };
    std::array<row_span, few_rows> spans{};
    std::array<row_end, few_rows> lefts{};
    std::array<row_end, few_rows> rights{};
    constexpr std::array<std::array<int, 2>, 3> edges{{{0, 1}, {0, 2}, {1, 2}}};
    for (int edge = 0; edge < 3; ++edge) {
        const auto [from, to] = edges[static_cast<std::size_t>(edge)];
        const int_point& a = points[static_cast<std::size_t>(from)];
        const int_point& b = points[static_cast<std::size_t>(to)];
        // A level edge adds nothing when the third corner lies in another row, as the other two
        // edges already reach both of its ends.
        if (a.y == b.y) continue;
        walk_edge_rows(a, b, [&](int y, int low, int high, const auto& t_at) {
            const auto i = static_cast<std::size_t>(y - first_row);
            // Strictly farther out wins, so on a tie the earlier edge keeps the end. If edge 0
            // reaches column 5 and edge 1 also does, edge 0 stays; edge 2 reaching column 3 then
            // replaces it. `t_at` is evaluated only when an end moves.
            if (low < spans[i].left) {
                spans[i].left = low;
                lefts[i] = {edge, t_at(low)};
            }
            if (high > spans[i].right) {
                spans[i].right = high;
                rights[i] = {edge, t_at(high)};
            }
        });
    }

    // Most of their pixels lie behind what is there already, so a row's ends are worked out whole only once one of its
    // pixels is nearer; until then their depths will do.
    const auto depth_at_end = [&](const row_end& end) {
        const auto [from, to] = edges[static_cast<std::size_t>(end.edge)];
        const float a = vertex_depths[static_cast<std::size_t>(from)];
        const float b = vertex_depths[static_cast<std::size_t>(to)];
        // The same interpolation as edge_point's depth, so the test below agrees with the row ends
        // that are worked out whole later.
        return a + (b - a) * static_cast<float>(end.t);
    };
    const int first_column = std::max(clip().left, this->first_column());
    const int last_column = std::min(clip().right, this->last_column());
    for (int y = first_row; y <= last_row; ++y) {
        const auto i = static_cast<std::size_t>(y - first_row);
        const auto [left, right] = spans[i];
        const int last = std::min(right, last_column);
        const int first = std::max(left, first_column);
        if (first > last) continue;
        const float left_depth = depth_at_end(lefts[i]);
        const float depth_difference = depth_at_end(rights[i]) - left_depth;
        // Measured over the whole row, not the part's share of it, so that a pixel gets the same
        // values whichever part draws it: in a row from 10 to 20, column 15 has f = 0.5 even if
        // the part starts at column 14.
        const double width = static_cast<double>(right) - left;
        bool row_ready = false;
        for (int x = first; x <= last; ++x) {
            // A row one pixel wide would divide zero by zero, so it takes the middle between its
            // two ends.
            const auto f = static_cast<float>(width > 0 ? (static_cast<double>(x) - left) / width : midway);
            const float z = left_depth + depth_difference * f;
            float& nearest = depth_[index_of(x, y)];
            // Written as a negation so that a depth that is not a number loses as well.
            if (!(z < nearest)) continue;
            nearest = z;
            if (!row_ready) {
                row_record& row = rows_[static_cast<std::size_t>(y - clip().top)];
                const auto [left_from, left_to] = edges[static_cast<std::size_t>(lefts[i].edge)];
                const auto [right_from, right_to] = edges[static_cast<std::size_t>(rights[i].edge)];
                // Both ends must be in place before begin_row, which takes their difference for
                // hold to use with every later pixel of the row.
                edge_point(row.left, left_from, left_to, lefts[i].t);
                edge_point(row.right, right_from, right_to, rights[i].t);
                begin_row(y, 0);
                row_ready = true;
            }
            hold(x, y - clip().top, rows_[static_cast<std::size_t>(y - clip().top)].left, difference_, f, z);
        }
    }
    const int leftmost = std::min({points[0].x, points[1].x, points[2].x});
    // The triangle's leftmost column, brought into the clip, decides which part counts it. With a
    // clip that starts at 0, one that begins at -5 is counted by the owner of column 0. It counts
    // as drawn even if all its pixels were hidden.
    if (owns_column(std::min(std::max(leftmost, clip().left), clip().right))) ++counts().triangles_drawn;
}

// Tells from the depths of the first edge's two ends whether a micropolygon can be dropped before
// the rest of it is prepared. A dropped one is counted as generated here, by the part that owns
// its column; one that is kept is not, because draw_micropolygon counts it. Counting in both
// places would count it twice.
bool my_triangle_rasterizer::drops_micropolygon(int_point point, float from, float to) {
    if (!owns_column(std::min(std::max(point.x, clip().left), clip().right))) return true;
    if (clip().contains(point) &&
        from + (to - from) * static_cast<float>(midway) < depth_[index_of(point.x, point.y)]) {
        return false;
    }
    ++counts().micropolygons_generated;
    return true;
}

// As the base class draws one, with the calls made directly and the one edge point worked out once.
void my_triangle_rasterizer::draw_micropolygon(int_point point) {
    if (!owns_column(std::min(std::max(point.x, clip().left), clip().right))) return;
    triangle_counters& counted = counts();
    ++counted.micropolygons_generated;
    if (!clip().contains(point)) return;
    // accept_point reads the depths of the edge begun last, so the edge must be set first.
    begin_edge(0, 1);
    if (!accept_point(point.x, point.y, midway)) return;

    ++counted.triangles_drawn;
    ++counted.micropolygons_accepted;
    // Both ends of its row are the first edge's midpoint; the differences across the row, and the depth at the pixel,
    // are worked out as begin_row and pixel work them out, from those equal ends.
    side end{};
    edge_point(end, 0, 1, midway);
    const side difference = difference_between(end, end);
    const auto f = static_cast<float>(midway);
    const float z = end.depth + difference.depth * f;
    float& nearest = depth_[index_of(point.x, point.y)];
    if (!(z < nearest)) return;
    nearest = z;
    hold(point.x, point.y - clip().top, end, difference, f, z);
}

my_triangle_rasterizer::side my_triangle_rasterizer::difference_between(const side& left, const side& right) const {
    side difference;
    difference.normal = right.normal - left.normal;
    difference.position = right.position - left.position;
    difference.depth = right.depth - left.depth;
    // With `deferred` set, edge_point leaves the ends' colours unset, so they must not be read
    // here; hold ignores this value then.
    difference.color = deferred ? deferred_color : right.color - left.color;
    return difference;
}

bool my_triangle_rasterizer::faces_eye(const std::array<FVector, 3>& points) const {
    // Qualified, because the member's own name hides the free function in here.
    return mesaform::faces_eye(eye, points);
}

// Notes the edge that left_moved, right_moved and accept_point interpolate along until the next
// one begins.
void my_triangle_rasterizer::begin_edge(int from, int to) {
    edge_from_ = from;
    edge_to_ = to;
}

// Works out the point at `t` along an edge, 0 at `from` and 1 at `to`. The normal is brought back
// to length one because interpolation shortens it: halfway between two perpendicular unit normals
// it is only about 0.71 long. Depth is interpolated between the corners' distances rather than
// measured again from the position, as accept_point and draw_few_rows do too.
void my_triangle_rasterizer::edge_point(side& at, int from, int to, double t) const {
    const auto a = static_cast<std::size_t>(from);
    const auto b = static_cast<std::size_t>(to);
    const auto f = static_cast<float>(t);
    at.normal = normalized(lerp(vertex_normals[a], vertex_normals[b], f));
    at.position = lerp(vertex_positions[a], vertex_positions[b], f);
    at.depth = vertex_depths[a] + (vertex_depths[b] - vertex_depths[a]) * f;
    if (!deferred) at.color = lerp(vertex_colors[a], vertex_colors[b], f);
}

// Overwrites what an earlier edge left for the row, so the record is final only once all edges
// have been walked.
void my_triangle_rasterizer::left_moved(int y, double t) {
    edge_point(rows_[static_cast<std::size_t>(y - clip().top)].left, edge_from_, edge_to_, t);
}

void my_triangle_rasterizer::right_moved(int y, double t) {
    edge_point(rows_[static_cast<std::size_t>(y - clip().top)].right, edge_from_, edge_to_, t);
}

// Sets the row and the differences that pixel relies on, so it must follow the last move of either
// end and come before the row's first pixel.
void my_triangle_rasterizer::begin_row(int y, int) {
    current_row_ = y;
    const row_record& row = rows_[static_cast<std::size_t>(y - clip().top)];
    difference_ = difference_between(row.left, row.right);
}

void my_triangle_rasterizer::pixel(int x, double t) {
    // The depth buffer has no place for a pixel outside the clip, so this comes before index_of.
    if (!clip().contains(x, current_row_)) return;
    const auto f = static_cast<float>(t);
    const row_record& row = rows_[static_cast<std::size_t>(current_row_ - clip().top)];

    // Strictly nearer wins, so of two surfaces at the same depth the one drawn first stays.
    const float z = row.left.depth + difference_.depth * f;
    float& nearest = depth_[index_of(x, current_row_)];
    if (!(z < nearest)) return;
    nearest = z;
    hold(x, current_row_ - clip().top, row.left, difference_, f, z);
}

// Keeps one entry for each pixel in the current batch, replacing it when a nearer surface wins.
// The caller has already done the depth test and stored `z`. `x` is a picture column, but
// `row_index` counts from the top of the clip, which is why the top is added back for index_of.
void my_triangle_rasterizer::hold(int x, int row_index, const side& left, const side& difference, float f, float z) {
    const held_pixel pixel{.x = x,
                           .row = row_index,
                           .depth = z,
                           .point = left.position + difference.position * f,
                           .normal = left.normal + difference.normal * f,
                           .color = deferred ? deferred_color : left.color + difference.color * f};
    std::uint32_t& place = held_places_[index_of(x, row_index + clip().top)];
    // The places are not reset when `held_` is cleared, so one may be stale and is believed only
    // if its entry names this very pixel. A leftover 7 fails while 3 pixels are held; with 10
    // held, entry 7 belongs to another pixel, and a new entry is added.
    if (place < held_.size() && held_[place].x == x && held_[place].row == row_index) {
        held_pixel& before = held_[place];
        // A pixel that is not lit is not noted in the cache, which keeps what the one before it noted.
        if (cache && !deferred && !is_lit(pixel.point) && is_lit(before.point)) note_in_cache(before);
        before = pixel;
        return;
    }
    place = static_cast<std::uint32_t>(held_.size());
    held_.push_back(pixel);
    // Lit early, a pixel is lit again by any later winner; so a close view that covers the picture in one go holds no
    // more than this many.
    if (held_.size() >= most_held) finish_pixels();
}

void my_triangle_rasterizer::finish_pixels() {
    for (const held_pixel& pixel : held_) light_pixel(pixel);
    // Emptying the list also invalidates every place that pointed into it, which hold detects.
    held_.clear();
}

// As the length that light_pixel takes, without its root.
bool my_triangle_rasterizer::is_lit(const FVector& point) const {
    const FVector to_light = light - point;
    const float squared = dot(to_light, to_light);
    // A square too large for a float becomes infinite, as for a light 1e20 away, whose square of
    // 1e40 exceeds the float limit of about 3.4e38. The length itself then decides, as it does in
    // light_pixel.
    return squared <= std::numeric_limits<float>::max() ? squared > 0 : to_light.length() > 0;
}

// Stores the surface's colour before light and fog. The caller must have checked that there is a
// cache.
void my_triangle_rasterizer::note_in_cache(const held_pixel& pixel) {
    cache->store(pixel.x, pixel.row, pixel.point, normalized(pixel.normal), pixel.color);
}

void my_triangle_rasterizer::light_pixel(const held_pixel& pixel) {
    _RGBcolor color;
    if (deferred) {
        color = deferred_color;
        if (cache) note_in_cache(pixel);
    } else {
        FVector to_light = light - pixel.point;
        const float distance = to_light.length();
        // A point exactly at the light has no direction towards it; it skips the division and is
        // not cached, which is_lit predicts for hold.
        if (distance > 0) {
            const FVector normal = normalized(pixel.normal);
            to_light /= distance;
            // Rounding can carry the product slightly past 1, and a surface turned away from the
            // light gives a negative one, which becomes 0. A normal 60 degrees off the light gives
            // 0.5, half the colour.
            const float facing = std::max(std::clamp(dot(normal, to_light), -1.0f, 1.0f), 0.0f);
            color = pixel.color;
            // Before the shading, so that the cache holds the unlit colour.
            if (cache) cache->store(pixel.x, pixel.row, pixel.point, normal, color);
            color *= facing;
            // After the shading, so that the fog's own colour is not darkened by it. A depth of
            // 250 with a fog distance of 1000 mixes in a quarter of the fog; a distance of zero or
            // less gives its full share.
            if (fog.on) color.lerp(fog.color, fog.distance > 0 ? pixel.depth / fog.distance : 1.0f);
        }
    }
    // The target's columns start at the clip's left edge, while the held row is already relative
    // to its top.
    if (target) target->set_pixel24(pixel.x - clip().left, pixel.row, pack_scanline_color(color));
}

// Only compares and stores nothing, so the pixel must still pass its own depth test. There is no
// clip check: the caller must pass a point inside the clip.
bool my_triangle_rasterizer::accept_point(int x, int y, double t) {
    const float from = vertex_depths[static_cast<std::size_t>(edge_from_)];
    const float to = vertex_depths[static_cast<std::size_t>(edge_to_)];
    const float z = from + (to - from) * static_cast<float>(t);
    return z < depth_[index_of(x, y)];
}

std::string my_triangle_rasterizer::statistics_text() const {
    const triangle_counters& counts = counters();
    const std::string drawn = format_number(kilo(counts.triangles_drawn), 2, ',');
    // Without this the percentage below would divide by zero. With 120 generated and 30 accepted
    // it comes to 25.
    if (counts.micropolygons_generated == 0) {
        return format_text("%s kilotriangles drawn.\nNo micropolygons generated.", drawn.c_str());
    }
    const double accepted =
        static_cast<double>(counts.micropolygons_accepted) * 100 / static_cast<double>(counts.micropolygons_generated);
    return format_text("%s kilotriangles drawn.\n%s kilomicropolygons generated.\n%s%% micropolygons accepted.",
                       drawn.c_str(), format_number(kilo(counts.micropolygons_generated), 2, ',').c_str(),
                       format_number(accepted, 6, ',').c_str());
}

}  // namespace mesaform
