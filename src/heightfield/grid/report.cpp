// The statistics of a heightfield, and the report that the properties window makes of them.
#include "heightfield/grid/report.h"

#include <cmath>
#include <numeric>
#include <utility>
#include <vector>

#include "foundation/geometry/polygon.h"
#include "foundation/system/strips.h"
#include "foundation/text/format_text.h"
#include "foundation/text/number_text.h"
#include "foundation/text/text_utilities.h"
#include "heightfield/display_names.h"
#include "heightfield/heightfield.h"

namespace quorin {
namespace {

// Each row is summed by itself and the rows in order, so the result does not depend on the number of threads.
template <typename Measure>
double sum_over_cells(const heightfield& grid, int cell_cost, Measure measure) {
    // A grid of 5 x 4 posts has 4 x 3 cells. As the right edge is included, x ends at 3 and
    // cell_corners, which also reads column x + 1, stays inside the grid.
    const int_rect cells = int_rect::of_size(grid.width() - 1, grid.breadth() - 1);
    if (!grid.has_elevations() || !cells.has_cells()) return 0;
    // Each row has its own slot, so threads that finish different rows never write to the same sum
    // and need no lock.
    std::vector<double> row_sums(cells.height());
    const auto sum_row = [&](int z) {
        double sum = 0;
        for (int x = 0; x <= cells.right; ++x) sum += measure(grid.cell_corners(x, z));
        row_sums[z] = sum;
    };
    for_each_row(cells, nullptr, sum_row, cell_cost);
    // The start value must be 0.0: accumulate adds in the type of its start value, and a plain 0
    // would cut every partial sum to an int.
    return std::accumulate(row_sums.begin(), row_sums.end(), 0.0);
}

// Posts lie one pixel apart, so the squared ground length is 1 along a side of a cell and 2 along
// its diagonal.
double edge_length(double from, double to, double ground_length_squared) {
    return std::sqrt(ground_length_squared + (to - from) * (to - from));
}

// The two triangles meet on the diagonal from the top right to the bottom left.
double cell_area(const cell_elevations& cell) {
    const double diagonal = edge_length(cell.top_right, cell.bottom_left, 2);
    // Takes the corner that is not on the diagonal. Its two sides run to the ends of the diagonal,
    // which both halves share. In a level cell each half comes to 0.5, and the cell to 1.
    const auto half_at = [&](float corner) {
        return triangle_area(edge_length(corner, cell.top_right, 1), edge_length(corner, cell.bottom_left, 1),
                             diagonal);
    };
    return half_at(cell.top_left) + half_at(cell.bottom_right);
}

std::string grouped(double value, int decimals = 0) {
    return format_number(value, decimals, ',');
}

void describe_shape(const heightfield& grid, std::string& text) {
    // Held as doubles so that the polygon count below cannot overflow an int: 40,001 x 40,001
    // posts give 3,200,000,000 triangles.
    const double faces_across = grid.width() - 1;
    const double faces_down = grid.breadth() - 1;
    text += format_text("Size:\t%s x %s vertices\r\n", grouped(grid.width()).c_str(), grouped(grid.breadth()).c_str());
    text += format_text("\t%s x %s faces\r\n", grouped(faces_across).c_str(), grouped(faces_down).c_str());
    // Reads the stored range and does not scan the posts, so the span is as recent as the last
    // update of the range.
    if (grid.is_flat()) {
        append_px_line(text, "Physical span:\tFlat at", grid.current_min());
    } else {
        text += format_text("Physical span:\t%s to %s px\r\n", grouped(grid.current_min(), 6).c_str(),
                            grouped(grid.current_max(), 6).c_str());
    }
    text += format_text("Max. polygons:\t%s\r\n", grouped(faces_across * faces_down * 2).c_str());
    // The volume and the surface area are not kept anywhere: each costs a pass over all cells
    // whenever the report is made.
    text += format_text("Volume:\t%s cubic pixels\r\n", grouped(volume(grid), 4).c_str());
    text += format_text("Approx. surface area:\t%s square pixels\r\n", grouped(surface_area(grid), 4).c_str());
}

void describe_constraints(const heightfield& grid, std::string& text) {
    append_px_line(text, "Min. elevation:\t", grid.elevmin());
    append_px_line(text, "Max. elevation:\t", grid.elevmax());
    append_px_line(text, "Min. editing elevation:\t", grid.eelevmin());
    append_px_line(text, "Max. editing elevation:\t", grid.eelevmax());
    text += format_text("Has work area:\t%s\r\n", bool_text(grid.has_work_area()));
    // Leaves the whole function, so a line that is to appear for every grid has to be added above
    // this one.
    if (!grid.has_work_area()) return;
    const int_rect& area = grid.work_area();
    text += format_text("    Position:\t%d, %d\r\n    Size:\t%d x %d pixels\r\n", area.left, area.top, area.width(),
                        area.height());
}

void describe_memory(const heightfield& grid, std::string& text) {
    // The order here is the order in the report, which differs from that of the enum.
    constexpr std::pair<const char*, memory_kind> lines[] = {
        {"Elevations", memory_kind::elevations},         {"Slabs", memory_kind::slabs},
        {"Render buffers", memory_kind::render_buffers}, {"Row cache", memory_kind::row_cache},
        {"Normals cache", memory_kind::normals_cache},   {"Total", memory_kind::total}};
    text += "Memory usage:\r\n";
    for (const auto& [label, kind] : lines) {
        text += format_text("    %s:\t%s\r\n", label, format_byte_count(memory_usage(grid, kind), 0, 2, ',').c_str());
    }
}

}  // namespace

// A cell stands on one square pixel and adds the mean of its corners less the floor: corners 1, 2,
// 3 and 6 over a floor of 1 add 12 / 4 - 1 = 2. The floor is the minimum of the stored range, so
// the range must be up to date first.
double volume(const heightfield& grid) {
    return sum_over_cells(grid, 6, [floor = double{grid.range().min}](const cell_elevations& cell) {
        return (double{cell.top_left} + cell.top_right + cell.bottom_left + cell.bottom_right) / 4 - floor;
    });
}

double surface_area(const heightfield& grid) {
    return sum_over_cells(grid, 100, cell_area);
}

std::size_t memory_usage(const heightfield& grid, memory_kind kind, int width, int breadth) {
    // Each size is replaced by itself: a width of 512 with a breadth of 0 means 512 columns at the
    // present breadth.
    if (width == 0) width = grid.width();
    if (breadth == 0) breadth = grid.breadth();
    const auto usage = [&](memory_kind part) { return memory_usage(grid, part, width, breadth); };
    // The report has always shown these figures, whatever the objects take on this machine.
    constexpr std::size_t bytes_per_post = 4;
    constexpr std::size_t bytes_per_row = 4;
    constexpr std::size_t bytes_per_normal = 12;
    constexpr std::size_t own_bytes = 212;

    // For 1024 x 1024 posts the elevations come to 4,194,304 bytes, the render buffers to 11,264 +
    // 6,144 = 17,408 and the row cache to 4,096. The normals are counted as they are kept now,
    // whatever size is asked about.
    switch (kind) {
        case memory_kind::elevations: return int_size{width, breadth}.cell_count() * bytes_per_post;
        case memory_kind::render_buffers: return std::size_t{11} * width + std::size_t{6} * breadth;
        case memory_kind::slabs: return grid.slabs().memory_usage(width, breadth);
        case memory_kind::row_cache: return bytes_per_row * breadth;
        case memory_kind::normals_cache: return grid.normals().size() * bytes_per_normal;
        // Calls back once for each part and never for the total, so the recursion ends after one
        // level. own_bytes is added only here, which is why the total exceeds the sum of the parts
        // by 212.
        case memory_kind::total:
            return usage(memory_kind::elevations) + usage(memory_kind::render_buffers) + usage(memory_kind::slabs) +
                   usage(memory_kind::row_cache) + usage(memory_kind::normals_cache) + own_bytes;
    }
    // Reached only by a value that is no enumerator, since every case returns.
    return 0;
}

void describe(const heightfield& grid, std::string& text) {
    describe_shape(grid, text);
    describe_constraints(grid, text);
    describe_memory(grid, text);
}

}  // namespace quorin
