// A bitmap that remembers which part of it has changed since it was last shown.
#pragma once

#include <optional>

#include "foundation/drawing/dib.h"

namespace quorin {

class dib_pane : public dib {
public:
    using dib::dib;

    void invalidate() { dirty_ = bounds(); }

    // An area outside the bitmap makes a clean pane dirty too, with an empty rectangle.
    void invalidate(const pixel_rect& area) { dirty_ = dirty().united(area.intersected(bounds())); }

    void clear_dirty() { dirty_.reset(); }
    bool is_clean() const { return !dirty_; }
    pixel_rect dirty() const { return dirty_.value_or(pixel_rect{}); }

private:
    std::optional<pixel_rect> dirty_;
};

}  // namespace quorin
