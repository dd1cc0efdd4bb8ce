/*
 * Changing the method or the settings drops the kept normals and draws a new revision, while
 * forget drops them under the old one.
 */
#include "heightfield/surface/normal_lattice.h"

#include <atomic>
#include <utility>

namespace quorin {

void normal_lattice::set_method(normal_method method) {
    if (method == method_) return;
    method_ = method;
    invalidate();
}

void normal_lattice::take_settings(const normal_lattice& other) {
    method_ = other.method_;
    interpolate_ = other.interpolate_;
    invalidate();
}

void normal_lattice::invalidate() {
    static std::atomic<std::uint64_t> last_revision{0};
    // The counter is shared by all lattices and atomic, so concurrent calls still draw different
    // numbers.
    revision_ = ++last_revision;
    forget();
}

void normal_lattice::forget() {
    keep({}, int_rect::none(), 1, 0);
}

void normal_lattice::keep(tracked_array<FVector> normals, const int_rect& area, int step, int columns) {
    normals_ = std::move(normals);
    area_ = area;
    step_ = step;
    columns_ = columns;
}

}  // namespace quorin
