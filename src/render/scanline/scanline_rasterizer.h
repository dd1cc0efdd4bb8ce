// The pixel engine of the scanline renderer: it interpolates depth, normal, scene point and colour across a triangle,
// keeps the nearest surface in a depth buffer, lights each pixel from a point light, fogs it and writes it into a
// 24-bit picture, and can note every visible pixel in the scene pane's scanline cache.
//
// The renderer sets the vertices' normals and colours directly and then calls set_triangle with their points; the
// normals and colours stay from one triangle to the next, which the renderer relies on when it shifts them along.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/color/color.h"
#include "foundation/geometry/vector.h"
#include "foundation/memory/tracked_array.h"
#include "foundation/raster/triangle_rasterizer.h"

namespace quorin {
class dib;
}

namespace mesaform {

class scanline_cache;

struct scanline_fog {
    bool on = false;
    quorin::_RGBcolor color;
    float distance = 1;  // where the colour is wholly the fog's; none or less fogs everything
};

// Channels clamped to 0..1, NaN as 0, and rounded to bytes.
quorin::packed_color pack_scanline_color(const quorin::_RGBcolor& color);

class my_triangle_rasterizer final : public quorin::triangle_rasterizer {
public:
    // The depth buffer covers the clip rectangle, which must start at (0, 0), and starts at `far_distance`.
    my_triangle_rasterizer(const quorin::int_rect& clip, float far_distance);

    // One that draws these columns into the same depth buffer, picture and cache, with the same light, eye and fog,
    // at the same time as others draw theirs. Made before the threads start, since it allocates.
    my_triangle_rasterizer(my_triangle_rasterizer& shared, int first_column, int last_column);

    // Adds what a rasterizer of some of the columns counted.
    void add_counts(const quorin::triangle_counters& counted);

    std::array<quorin::FVector, 3> vertex_normals;
    std::array<quorin::FVector, 3> vertex_positions;
    std::array<quorin::_RGBcolor, 3> vertex_colors;
    std::array<float, 3> vertex_depths{};

    quorin::FVector eye;
    quorin::FVector light;
    quorin::dib* target = nullptr;
    scanline_cache* cache = nullptr;  // when the pixels are to be noted
    bool deferred = false;            // geometry alone, in one colour, for the cache to be coloured later
    scanline_fog fog;

    // Every pixel of a deferred rendering gets it.
    static constexpr quorin::_RGBcolor deferred_color{0, 0, 0};

    // Takes the three points and their distances from the eye.
    void set_triangle(const std::array<quorin::FVector, 3>& positions);
    // Fills the triangle's pixels that are nearer than what is there. Their colours reach the picture and the cache
    // only with the next finish_pixels.
    void draw(const std::array<quorin::int_point, 3>& points);
    // Lights, fogs and writes the pixels that have won their depth test since the last call, and notes them in the
    // cache. A distant view draws each pixel of the picture many times over, nearly always behind what comes later,
    // so each pixel is lit once, as its last winner, rather than once for each triangle that wins it.
    void finish_pixels();
    // What draw does with a micropolygon at `point`, and with a triangle that is none and reaches more than one row,
    // for a caller that has told them apart already.
    void draw_micropolygon(quorin::int_point point);
    void draw_rows(const std::array<quorin::int_point, 3>& points);

    // Whether draw would leave out a micropolygon at `point` whose first edge runs between these distances, having
    // counted it; one that it would draw is not counted here.
    bool drops_micropolygon(quorin::int_point point, float from, float to);

    // Whether the triangle turns its back on the eye, or has no area; the renderer culls terrain then.
    bool faces_eye(const std::array<quorin::FVector, 3>& points) const;

    float depth_at(int x, int y) const { return depth_[index_of(x, y)]; }

    // Such as "1.5 kilotriangles drawn.\nNo micropolygons generated.".
    std::string statistics_text() const;

protected:
    void begin_edge(int from, int to) override;
    void left_moved(int y, double t) override;
    void right_moved(int y, double t) override;
    void begin_row(int y, int width) override;
    void pixel(int x, double t) override;
    bool accept_point(int x, int y, double t) override;

private:
    struct side {
        float depth = 0;
        quorin::FVector normal;
        quorin::FVector position;
        quorin::_RGBcolor color;
    };
    struct row_record {
        side left;
        side right;
    };
    // A pixel that has won its depth test, with what its lighting needs.
    struct held_pixel {
        int x = 0;
        int row = 0;  // of the clip rectangle
        float depth = 0;
        quorin::FVector point;
        quorin::FVector normal;  // not yet of unit length
        quorin::_RGBcolor color;
    };

    // The depth of each pixel, and where it is held, lie in square tiles of the clip rectangle, row by row within
    // each; the few rows and columns that a small triangle or a part's strip of columns reaches then lie together in
    // memory, rather than a picture's width apart.
    static constexpr int tile_side = 16;
    std::size_t tiled_size() const {
        return static_cast<std::size_t>(tiles_across_) * static_cast<std::size_t>(tile_rows_) * tile_side * tile_side;
    }
    std::size_t index_of(int x, int y) const {
        const auto column = static_cast<unsigned>(x - clip().left);
        const auto row = static_cast<unsigned>(y - clip().top);
        const std::size_t tile =
            static_cast<std::size_t>(row / tile_side) * static_cast<std::size_t>(tiles_across_) + column / tile_side;
        return tile * tile_side * tile_side + (row % tile_side) * tile_side + column % tile_side;
    }
    // At `t` along the edge between two vertices.
    void edge_point(side& at, int from, int to, double t) const;
    // Right minus left.
    side difference_between(const side& left, const side& right) const;
    // Holds pixel x of a row, at `f` across it from its left end and depth z, once it has won the depth test, in place
    // of any that won it before since the last finish_pixels.
    void hold(int x, int row_index, const side& left, const side& difference, float f, float z);
    void light_pixel(const held_pixel& pixel);
    void note_in_cache(const held_pixel& pixel);
    bool is_lit(const quorin::FVector& point) const;
    static constexpr int few_rows = 4;
    void draw_few_rows(const std::array<quorin::int_point, 3>& points, int first_row, int last_row);

    int tiles_across_ = 0;
    int tile_rows_ = 0;
    quorin::tracked_array<float> own_depth_;
    float* depth_;  // its own, or the one it shares
    quorin::tracked_array<row_record> rows_;
    // The pixels held since the last finish_pixels, and for each pixel of the picture where in them it may be held.
    // Each rasterizer that shares the picture holds only pixels of its own columns, so a place is the pixel's only if
    // that entry names the pixel.
    static constexpr std::size_t most_held = std::size_t{1} << 16;
    std::vector<held_pixel> held_;
    quorin::tracked_array<std::uint32_t> own_held_places_;
    std::uint32_t* held_places_;

    // The current edge's vertices, and the current row's differences right minus left.
    int edge_from_ = 0;
    int edge_to_ = 1;
    int current_row_ = 0;
    side difference_;
};

}  // namespace mesaform
