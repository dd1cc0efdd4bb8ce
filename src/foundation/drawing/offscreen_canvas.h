// A picture that a window keeps between paints, and draws anew only when its size has changed.
#pragma once

#include "foundation/drawing/dib.h"
#include "foundation/geometry/int_rect.h"

namespace quorin {

class offscreen_canvas {
public:
    offscreen_canvas() { resize(10, 10); }

    // A new size loses the picture and sets `changed`. A size that no bitmap can have leaves the canvas without one.
    void resize(int width, int height);
    bool has_size(int width, int height) const { return size_ == int_size{width, height}; }

    // To draw on and to copy from; null while there is none.
    dib* bitmap() { return bitmap_.is_created() ? &bitmap_ : nullptr; }

    bool changed() const { return changed_; }
    void set_changed() { changed_ = true; }
    void clear_changed() { changed_ = false; }

private:
    dib bitmap_;
    int_size size_;
    bool changed_ = true;
};

}  // namespace quorin
