// The rows of a software rendering, on their way into the scene image and onto the screen.
#include <algorithm>
#include <cstring>

#include "foundation/system/clocks.h"
#include "views/scene/scene_pane.h"

namespace mesaform {
namespace {

// Presenting costs more than a row of most renderings, so the screen is brought up to date only so often.
constexpr double present_interval = 0.1;  // seconds

void copy_row(quorin::dib& target, int y, const std::uint8_t* row, int width) {
    if (y < 0 || y >= target.height()) return;
    std::memcpy(target.picture_row(y), row, static_cast<std::size_t>(std::min(width, target.width())) * 3);
}

}  // namespace

scene_pane::rendered_picture::rendered_picture(scene_pane& pane) : pane_(pane) {
    pane_.rendering_ = true;
    pane_.scene_dib_.clear_dirty();  // so that a paint meanwhile shows the rows, not OpenGL's scene
    last_present_ = quorin::seconds_now();
}

scene_pane::rendered_picture::~rendered_picture() {
    mark_row(-1);
    pane_.scene_dib_.clear_dirty();
    pane_.rendering_ = false;
    try {
        present(true);
    } catch (...) {
        // A window that cannot be shown now is painted from the scene image later.
    }
}

void scene_pane::rendered_picture::show_rows(int first_row, int count, const std::uint8_t* rows, std::size_t stride) {
    quorin::dib& picture = pane_.scene_dib_;
    quorin::dib& window = pane_.surface().window_image();
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* row = rows + stride * static_cast<std::size_t>(i);
        copy_row(picture, first_row + i, row, picture.width());
        if (window.is_created()) copy_row(window, first_row + i, row, picture.width());
    }
    if (marked_row_ >= first_row && marked_row_ < first_row + count) marked_row_ = -1;
    present(false);
}

void scene_pane::rendered_picture::mark_row(int y) {
    quorin::dib& window = pane_.surface().window_image();
    if (!window.is_created()) return;
    const quorin::dib& picture = pane_.scene_dib_;
    if (marked_row_ >= 0 && marked_row_ < picture.height()) {
        copy_row(window, marked_row_, picture.picture_row(marked_row_), picture.width());
    }
    marked_row_ = y >= 0 && y < window.height() ? y : -1;
    if (marked_row_ >= 0)
        std::memset(window.picture_row(marked_row_), 0xFF, static_cast<std::size_t>(window.width()) * 3);
}

void scene_pane::rendered_picture::present(bool now) {
    const double time = quorin::seconds_now();
    if (!now && time - last_present_ < present_interval) return;
    last_present_ = time;
    if (pane_.surface().window_image().is_created()) pane_.surface().present();
}

}  // namespace mesaform
