/*
 * Prepares a mask's weights, either by pointing at the document's selection or by loading a file
 * it then owns, and looks them up by scene point or heixel. Call begin() before reading weights;
 * until then, and after release(), lookups give 1.
 */
#include "render/raytracer/render_masks.h"

#include <algorithm>

#include "foundation/errors/exceptions.h"
#include "heightfield/masks/intensity_map.h"
#include "images/masks/intensity_map_files.h"

namespace mesaform {

rendermask_usage::rendermask_usage(rendermask& mask, const quorin::intensity_map& selection)
    : mask_(mask), selection_(selection) {}

rendermask_usage::~rendermask_usage() {
    release();
}

bool rendermask_usage::begin() {
    release();
    if (!mask_.in_use) return true;
    width_ = selection_.width();
    breadth_ = selection_.height();
    if (mask_.follows_selection) {
        weights_ = &selection_;
        return true;
    }
    try {
        file_weights_ = quorin::load_intensity_map(mask_.file);
        if (file_weights_->is_valid()) {
            weights_ = file_weights_.get();
            return true;
        }
    } catch (const quorin::memory_full_exception&) {
        // Running out of memory is passed on and leaves the mask in use, unlike other failures,
        // which switch it off below.
        throw;
    } catch (...) {
        // An unreadable mask is no reason to stop the rendering.
    }
    release();
    mask_.in_use = false;
    return false;
}

void rendermask_usage::release() {
    weights_ = nullptr;
    file_weights_.reset();
}

float rendermask_usage::weight_at_point(const quorin::FVector& point) const {
    if (!mask_.in_use || !weights_) return 1;
    // Scene z runs against the rows. In a 5 by 5 document, (-2, y, 2) is column 0, row 0.
    return weight_at(static_cast<int>(point.x) + width_ / 2, static_cast<int>(-point.z) + breadth_ / 2);
}

float rendermask_usage::weight_at(int column, int row) const {
    if (!mask_.in_use || !weights_) return 1;
    // A mask file smaller than the document is read no further than its own edges.
    const int last_column = std::min(width_, weights_->width()) - 1;
    const int last_row = std::min(breadth_, weights_->height()) - 1;
    // A selection without heixels has selected none.
    const float weight = last_column < 0 || last_row < 0 || !weights_->is_valid()
                             ? 0
                             : weights_->get(std::clamp(column, 0, last_column), std::clamp(row, 0, last_row));
    return mask_.inverted ? 1 - weight : weight;
}

}  // namespace mesaform
