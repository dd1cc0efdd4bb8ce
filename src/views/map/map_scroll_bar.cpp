/*
 * Turns the map's pan into a slider position, and the user's actions on the bar into distances in
 * pixels. Each calculation measures the map afresh, so the bar keeps no copy of its state.
 * follow_map and distance_for use the same formula in opposite directions, so they must be changed
 * together.
 */
#include "views/map/map_scroll_bar.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "foundation/errors/catch_ladder.h"
#include "foundation/numbers/to_int.h"
#include "platform/input/input_gate.h"
#include "views/map/map_geometry.h"

namespace mesaform {
namespace {

constexpr int line_pixels = 16;

// A small grid has margins as wide as itself.
constexpr int largest_small_grid = 768;
constexpr int large_grid_margins = 512;

}  // namespace

map_scroll_bar::map_scroll_bar(Qt::Orientation direction, const map_geometry& map, std::function<void(int)> scroll,
                               QWidget* parent)
    : QScrollBar(direction, parent), map_(map) {
    setContextMenuPolicy(Qt::NoContextMenu);
    // Qt has already moved the slider when this signal comes. follow_map then sets it from the pan
    // the map really has.
    connect(this, &QScrollBar::actionTriggered, this, [this, scroll = std::move(scroll)](int action) {
        if (!quorin::input_gate_closed()) quorin::run_guarded([&] { scroll(distance_for(action)); });
        follow_map();
    });
    connect(this, &QScrollBar::sliderReleased, this, [this] { follow_map(); });
}

map_scroll_bar::axis map_scroll_bar::measure() const {
    const bool across = orientation() == Qt::Horizontal;
    const int heixels = across ? map_.grid_size().width : map_.grid_size().height;
    const bool small = heixels <= largest_small_grid;
    const std::int64_t spanned = small ? 2 * heixels : heixels + large_grid_margins;

    axis along;
    along.pane = across ? map_.pane_size().width : map_.pane_size().height;
    along.pan = across ? map_.pan().x : map_.pan().y;
    along.grid = static_cast<float>(heixels) * map_.zoom().scale();
    // At least 1, because follow_map divides by it.
    along.total = std::max(1, static_cast<int>(spanned * map_.zoom().numerator / map_.zoom().denominator));
    along.extent = std::max(1.0f, small ? 2 * along.grid : static_cast<float>(along.total));
    return along;
}

void map_scroll_bar::follow_map() {
    // Setting the value now would pull the slider from under the pointer; sliderReleased catches
    // up.
    if (isSliderDown()) return;
    const axis along = measure();
    const int page = std::min(quorin::to_int(0.75 * range * along.pane / along.total), range + 1);
    const double off_centre = along.pan + along.pane / 2 - along.grid / 2.0;

    setRange(0, range - page + 1);
    setPageStep(page);
    setSingleStep(std::max(1, line_pixels * range / along.total));  // for the wheel
    // For a grid of 1024 at 100%, total is 1536. A pane of 512 panned to 256 is centred, so
    // off_centre is 0, page is 8190 and the value is 16380 - 4095 = 12285.
    setValue(quorin::to_int(range / 2 - page / 2 + off_centre * range / along.extent));
}

int map_scroll_bar::distance_for(int action) const {
    const axis along = measure();
    switch (action) {
        case SliderSingleStepAdd: return line_pixels;
        case SliderSingleStepSub: return -line_pixels;
        case SliderPageStepAdd: return 3 * along.pane / 4;
        case SliderPageStepSub: return -3 * along.pane / 4;
        case SliderMove: {
            const double off_centre = sliderPosition() + pageStep() / 2 - range / 2;
            return quorin::to_int((along.grid - along.pane) / 2.0 + off_centre * along.extent / range) - along.pan;
        }
        // Other actions, such as jumping to an end, move nothing.
        default: return 0;
    }
}

}  // namespace mesaform
