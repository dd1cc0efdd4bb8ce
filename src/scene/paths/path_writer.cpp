// Writing a path as the operators of a vector drawing (ai), an SVG element, or a shape list's polyline (msl).

#include <string>

#include "foundation/files/diskfile.h"
#include "foundation/text/number_text.h"
#include "foundation/text/text_utilities.h"
#include "scene/paths/bezier_path.h"
#include "scene/paths/path_files.h"

namespace quorin {
namespace {

// Takes the path by value, so the caller's path is left as it was. The handles must move with the
// anchors: an affine map of a Bézier curve is the curve of its mapped control points.
bezier_path transformed(bezier_path path, const affine2d& transform) {
    for (int index = 0; index < path.count(); ++index) {
        path_item& item = path.item(index);
        for (FPoint* point : {&item.in, &item.anchor, &item.out}) *point = transform.transform(*point);
    }
    return path;
}

bool is_straight(const bezier_path& path, int segment) {
    return path.segment_end(segment).kind == segment_kind::straight;
}

std::string point_text(FPoint point, char separator) {
    return format_number(point.x, 6) + separator + format_number(point.y, 6);
}

// Where a segment ends, after its two control points if it is a curve.
std::string segment_text(const bezier_path& path, int segment, char separator) {
    // A curve's first control point belongs to the item where the segment starts (its out handle),
    // and the second to the item where it ends (its in handle).
    const path_item& end = path.segment_end(segment);
    const std::string anchor = point_text(end.anchor, separator);
    if (is_straight(path, segment)) return anchor;
    return point_text(path.item(segment).out, separator) + ' ' + point_text(end.in, separator) + ' ' + anchor;
}

// Needs at least one item, because item(0) gives the starting point. A segment's letter depends on
// its end item: a straight segment ends in L at a corner and in l at a smooth point, a curve in C
// or c. The final s closes the path before stroking it, while S strokes it open.
void write_operators(const bezier_path& path, diskfile& file) {
    file.printf("%s m\n", point_text(path.item(0).anchor, ' ').c_str());
    for (int segment = 0; segment < path.segment_count(); ++segment) {
        const char corner = is_straight(path, segment) ? 'L' : 'C';
        file.printf("%s %c\n", segment_text(path, segment, ' ').c_str(),
                    path.segment_end(segment).smooth ? to_lower(corner) : corner);
    }
    file.puts(path.is_closed() ? "s\n" : "S\n");
}

void write_svg_element(const bezier_path& path, diskfile& file) {
    file.puts("<path class=\"Path\" d=\"\n");
    file.printf("M%s\n", point_text(path.item(0).anchor, ',').c_str());
    for (int segment = 0; segment < path.segment_count(); ++segment) {
        const bool straight = is_straight(path, segment);
        // In a closed path of four items, segment 3 runs from the last item back to the first. A
        // straight one can be left to Z, but a curved one must be written, since Z only draws a
        // straight line.
        if (straight && segment == path.count() - 1) break;  // "Z" draws that one
        file.printf("%c%s\n", straight ? 'L' : 'C', segment_text(path, segment, ',').c_str());
    }
    if (path.is_closed()) file.puts("Z\n");
    file.puts("\"/>\n");
}

void write_polyline(const bezier_path& path, diskfile& file, const polyline_options& options) {
    std::vector<FPoint> points{path.item(0).anchor};
    for (int segment = 0; segment < path.segment_count(); ++segment) {
        // A straight segment adds just its end anchor. With 4 samples a curve adds the points at
        // 0.25, 0.5 and 0.75 and then its end anchor, which is copied rather than calculated.
        const int steps = is_straight(path, segment) ? 1 : options.samples_per_curve;
        for (int step = 1; step < steps; ++step) {
            points.push_back(path.point_at(segment, static_cast<float>(step) / steps));
        }
        points.push_back(path.segment_end(segment).anchor);
    }

    const _RGBcolor& color = options.color;
    // The count has to come before the points, because the reader in msl_file.cpp makes its array
    // from it and refuses points without one.
    file.printf("polyline\n{\n\tcolor %.3f %.3f %.3f\n\tcount %d\n\tpoints\n\t{\n", color.r, color.g, color.b,
                static_cast<int>(points.size()));
    for (const FPoint point : points) {
        // The drawing lies flat in the scene: the path's y becomes z, and the fixed height takes
        // the place of y.
        file.printf("\t\tpt %s, %s, %s\n", format_number(point.x, 4).c_str(), format_number(options.height, 4).c_str(),
                    format_number(point.y, 4).c_str());
    }
    file.puts("\t}\n}\n");
}

}  // namespace

void write_as_text(const bezier_path& path, diskfile& file, std::string_view format, const affine2d& transform,
                   const polyline_options& options) {
    // The writers all read item(0), so an empty path must stop here. A format that matches none of
    // the three names writes nothing.
    if (path.empty()) return;
    const bezier_path placed = transformed(path, transform);
    if (equals_nocase(format, "ai")) write_operators(placed, file);
    if (equals_nocase(format, "svg")) write_svg_element(placed, file);
    if (equals_nocase(format, "msl")) write_polyline(placed, file, options);
}

}  // namespace quorin
