// Where the heightfield lies in the map pane. Heixel (column, row) has its top left pixel at (column, row) x zoom -
// pan.
#pragma once

#include <vector>

#include "foundation/drawing/pixel_rect.h"
#include "foundation/geometry/int_rect.h"
#include "foundation/geometry/vector.h"
#include "views/map/map_zoom.h"

namespace quorin {
class heightfield;
}

namespace mesaform {

// A position is given even when it is off the heightfield.
template <class Point>
struct located {
    Point point;
    bool inside = false;
};

// The heixels that a stretch of pixels shows along one axis. Pixels that are off the grid are left out.
struct shown_heixels {
    int first_pixel = 0;
    std::vector<int> heixels;  // one for each pixel

    int count() const { return static_cast<int>(heixels.size()); }
    int end_pixel() const { return first_pixel + count(); }
    int at_pixel(int pixel) const { return heixels[pixel - first_pixel]; }
};

class map_geometry {
public:
    explicit map_geometry(const quorin::heightfield& hf, quorin::int_size pane_size = {}, map_zoom zoom = {},
                          quorin::int_point pan = {})
        : hf_(hf), pane_size_(pane_size), zoom_(zoom), pan_(pan) {}

    map_zoom zoom() const { return zoom_; }
    quorin::int_point pan() const { return pan_; }
    quorin::int_size grid_size() const;

    // Without the scroll bars.
    quorin::int_size pane_size() const { return pane_size_; }
    quorin::pixel_rect pane_bounds() const { return {0, 0, pane_size_.width, pane_size_.height}; }
    quorin::int_point pane_centre() const { return {pane_size_.width / 2, pane_size_.height / 2}; }

    // ---- From the grid to the pane ----

    quorin::int_point grid_to_pane(quorin::int_point heixel) const;    // its top left pixel
    quorin::int_point grid_point_to_pane(quorin::FPoint point) const;  // the middle of the nearest block of pixels
    quorin::int_rect heixel_rect_to_pane(const quorin::int_rect& heixels) const;  // corner by corner
    quorin::pixel_rect pixels_showing(const quorin::int_rect& heixels) const;     // at least; may overhang the pane

    // ---- From the pane to the grid ----

    located<quorin::int_point> pane_to_heixel(quorin::int_point pixel) const;
    quorin::int_point grid_to_pane_clamped(quorin::int_point pixel) const;  // that heixel, moved onto the heightfield

    // Whole numbers lie in the middle of a heixel's pixels, half a heixel from where pane_to_heixel has them.
    located<quorin::FPoint> pane_to_grid(quorin::int_point pixel) const;
    located<quorin::int_point> pane_to_grid_checked(quorin::int_point pixel) const;  // rounded
    located<quorin::FPoint> pane_to_centred(quorin::int_point pixel) const;          // the scene's x and z

    // Has no cells when the area shows none.
    quorin::int_rect visible_grid_rect(const quorin::pixel_rect& area) const;

    // For a grid, or a mask, that covers `cells` of the heightfield. The numbers count from its own corner.
    shown_heixels columns_in(const quorin::pixel_rect& area, const quorin::int_rect& cells) const;
    shown_heixels rows_in(const quorin::pixel_rect& area, const quorin::int_rect& cells) const;

protected:
    void store_pane_size(quorin::int_size size) { pane_size_ = size; }

    // Both keep to what can be computed with, whatever a file has said.
    void store_zoom(map_zoom zoom);
    void store_pan(quorin::int_point pan);

private:
    const quorin::heightfield& hf_;
    quorin::int_size pane_size_;
    map_zoom zoom_;
    quorin::int_point pan_;
};

}  // namespace mesaform
