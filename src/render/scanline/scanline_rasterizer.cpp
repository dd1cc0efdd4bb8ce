#include "render/scanline/scanline_rasterizer.h"

#include <algorithm>
#include <cmath>

#include "foundation/drawing/dib.h"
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

double kilo(std::uint64_t count) {
    return static_cast<double>(count) / 1000;
}

}  // namespace

packed_color pack_scanline_color(const _RGBcolor& color) {
    _RGBcolor clamped = color;
    clamped.clamp();
    return clamped.to_colorref();
}

my_triangle_rasterizer::my_triangle_rasterizer(const int_rect& clip, float far_distance)
    : triangle_rasterizer(clip),
      own_depth_(static_cast<std::size_t>(clip.width()) * static_cast<std::size_t>(clip.height()), "", uninitialised),
      depth_(own_depth_.data()),
      rows_(static_cast<std::size_t>(clip.height()) + 1, "") {
    std::fill(own_depth_.begin(), own_depth_.end(), far_distance);
}

my_triangle_rasterizer::my_triangle_rasterizer(my_triangle_rasterizer& shared, int first_column, int last_column)
    : triangle_rasterizer(shared.clip()),
      eye(shared.eye),
      light(shared.light),
      target(shared.target),
      cache(shared.cache),
      deferred(shared.deferred),
      fog(shared.fog),
      depth_(shared.depth_),
      rows_(static_cast<std::size_t>(shared.clip().height()) + 1, "") {
    set_columns(first_column, last_column);
}

void my_triangle_rasterizer::add_counts(const triangle_counters& counted) {
    triangle_counters& total = counts();
    total.triangles_drawn += counted.triangles_drawn;
    total.micropolygons_generated += counted.micropolygons_generated;
    total.micropolygons_accepted += counted.micropolygons_accepted;
}

void my_triangle_rasterizer::set_triangle(const std::array<FVector, 3>& positions) {
    vertex_positions = positions;
    for (std::size_t i = 0; i < 3; ++i) vertex_depths[i] = (positions[i] - eye).length();
}

void my_triangle_rasterizer::draw(const std::array<int_point, 3>& points) {
    if (points[0] == points[1] && points[0] == points[2]) return draw_micropolygon(points[0]);
    rasterize(points);
}

namespace {

constexpr double midway = 0.5;  // of the first edge, where a micropolygon takes its depth

}  // namespace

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
    begin_edge(0, 1);
    if (!accept_point(point.x, point.y, midway)) return;

    ++counted.triangles_drawn;
    ++counted.micropolygons_accepted;
    row_record& row = rows_[static_cast<std::size_t>(point.y - clip().top)];
    edge_point(row.right, midway);
    row.left = row.right;
    begin_row(point.y, 0);
    pixel(point.x, midway);
}

bool my_triangle_rasterizer::faces_eye(const std::array<FVector, 3>& points) const {
    return mesaform::faces_eye(eye, points);
}

void my_triangle_rasterizer::begin_edge(int from, int to) {
    const auto a = static_cast<std::size_t>(from);
    const auto b = static_cast<std::size_t>(to);
    edge_start_ = {vertex_depths[a], vertex_normals[a], vertex_positions[a], edge_start_.color};
    edge_end_ = {vertex_depths[b], vertex_normals[b], vertex_positions[b], edge_end_.color};
    if (!deferred) {
        edge_start_.color = vertex_colors[a];
        edge_end_.color = vertex_colors[b];
    }
}

void my_triangle_rasterizer::edge_point(side& at, double t) const {
    const auto f = static_cast<float>(t);
    at.normal = normalized(lerp(edge_start_.normal, edge_end_.normal, f));
    at.position = lerp(edge_start_.position, edge_end_.position, f);
    at.depth = edge_start_.depth + (edge_end_.depth - edge_start_.depth) * f;
    if (!deferred) at.color = lerp(edge_start_.color, edge_end_.color, f);
}

void my_triangle_rasterizer::left_moved(int y, double t) {
    edge_point(rows_[static_cast<std::size_t>(y - clip().top)].left, t);
}

void my_triangle_rasterizer::right_moved(int y, double t) {
    edge_point(rows_[static_cast<std::size_t>(y - clip().top)].right, t);
}

void my_triangle_rasterizer::begin_row(int y, int) {
    current_row_ = y;
    const row_record& row = rows_[static_cast<std::size_t>(y - clip().top)];
    difference_.normal = row.right.normal - row.left.normal;
    difference_.position = row.right.position - row.left.position;
    difference_.depth = row.right.depth - row.left.depth;
    difference_.color = deferred ? deferred_color : row.right.color - row.left.color;
}

void my_triangle_rasterizer::pixel(int x, double t) {
    if (!clip().contains(x, current_row_)) return;
    const auto f = static_cast<float>(t);
    const int row_index = current_row_ - clip().top;
    const row_record& row = rows_[static_cast<std::size_t>(row_index)];

    // Strictly nearer wins, so of two surfaces at the same depth the one drawn first stays.
    const float z = row.left.depth + difference_.depth * f;
    float& nearest = depth_[index_of(x, current_row_)];
    if (!(z < nearest)) return;
    nearest = z;

    _RGBcolor color;
    const FVector point = row.left.position + difference_.position * f;
    if (deferred) {
        const FVector normal = normalized(row.left.normal + difference_.normal * f);
        color = deferred_color;
        if (cache) cache->store(x, row_index, point, normal, color);
    } else {
        FVector to_light = light - point;
        const float distance = to_light.length();
        if (distance > 0) {
            const FVector normal = normalized(row.left.normal + difference_.normal * f);
            to_light /= distance;
            const float facing = std::max(std::clamp(dot(normal, to_light), -1.0f, 1.0f), 0.0f);
            color = row.left.color + difference_.color * f;
            if (cache) cache->store(x, row_index, point, normal, color);
            color *= facing;
            if (fog.on) color.lerp(fog.color, fog.distance > 0 ? z / fog.distance : 1.0f);
        }
    }
    if (target) target->set_pixel24(x - clip().left, row_index, pack_scanline_color(color));
}

bool my_triangle_rasterizer::accept_point(int x, int y, double t) {
    const float z = edge_start_.depth + (edge_end_.depth - edge_start_.depth) * static_cast<float>(t);
    return z < depth_[index_of(x, y)];
}

std::string my_triangle_rasterizer::statistics_text() const {
    const triangle_counters& counts = counters();
    const std::string drawn = format_number(kilo(counts.triangles_drawn), 2, ',');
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
