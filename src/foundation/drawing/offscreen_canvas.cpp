#include "foundation/drawing/offscreen_canvas.h"

#include "foundation/errors/exceptions.h"

namespace quorin {

void offscreen_canvas::resize(int width, int height) {
    if (has_size(width, height)) return;
    set_changed();
    size_ = {width, height};
    // A window can be too small or too large for a picture; it then just shows none.
    try {
        bitmap_.create(width, height);
    } catch (const general_error&) {
    } catch (const text_error&) {
    }
}

}  // namespace quorin
