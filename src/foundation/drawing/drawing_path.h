// An outline of straight and cubic segments in pixel coordinates, to be stroked or filled by a drawing_context.
#pragma once

#include <span>
#include <vector>

#include "foundation/geometry/int_rect.h"

namespace quorin {

class drawing_path {
public:
    // A connected run of points. The corners lie on whole pixels; the points that follow a curve need not.
    struct figure {
        struct point {
            double x = 0;
            double y = 0;
        };

        std::vector<point> points;
        bool closed = false;
    };

    static drawing_path polyline(std::span<const int_point> points);
    static drawing_path polygon(std::span<const int_point> points);

    // Begins a new figure.
    void move_to(int_point point);
    void line_to(int_point point);
    void bezier_to(int_point first_control, int_point second_control, int_point end);
    void close_figure();

    std::span<const figure> figures() const { return figures_; }

private:
    std::vector<figure::point>& open_figure();

    std::vector<figure> figures_;
};

}  // namespace quorin
