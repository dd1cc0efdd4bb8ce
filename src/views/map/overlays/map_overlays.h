// Everything that the map pane draws over the heixels' colours, in its order.
#pragma once

#include <optional>

#include "views/map/overlays/hf_sel_marquee.h"
#include "views/map/overlays/map_gridlines.h"
#include "views/map/overlays/map_markers.h"

namespace mesaform {

class map_pane;

class map_overlays {
public:
    hf_sel_marquee marquee;
    map_markers markers;

    explicit map_overlays(const map_pane& pane);

    // They are laid out anew when they are next drawn.
    void forget_gridlines() { gridlines_.reset(); }

    // Right inside the context's clip. Outside it, texts and smoothed lines may be drawn over themselves.
    void draw(quorin::drawing_context& dc);

private:
    void draw_marquee(quorin::drawing_context& dc);
    void draw_reference_shapes(quorin::drawing_context& dc) const;
    void draw_gridlines(quorin::drawing_context& dc);
    void draw_path_shape(quorin::drawing_context& dc) const;
    void draw_camera(quorin::drawing_context& dc) const;
    void draw_texture_handles(quorin::drawing_context& dc) const;

    const map_pane& pane_;
    std::optional<map_gridlines> gridlines_;
    map_glyph light_{"_lightsource.tga"};
    map_glyph texture_handle_{"_txhandle.tga"};
};

}  // namespace mesaform
