// The kernel of the Gaussian blur and the unsharp mask: weights that fall quadratically to 0 at the radius.
#pragma once

#include <algorithm>
#include <cstdlib>

namespace quorin {

class heightfield;
class progress_reporter;

class blur_kernel {
public:
    static constexpr int max_radius = 248;

    explicit blur_kernel(int radius) { set_radius(radius); }

    int radius() const { return radius_; }
    void set_radius(int radius) { radius_ = std::clamp(radius, 1, max_radius); }

    // For offsets within the radius.
    int weight(int offset) const { return (radius_ - std::abs(offset)) * (radius_ - std::abs(offset)); }

    // Blurs the working rectangle along its rows, then its columns. Posts outside it do not contribute. The result is
    // weighted by the selection, and not clamped.
    void apply(heightfield& grid, progress_reporter* progress = nullptr) const;

private:
    int radius_;
};

}  // namespace quorin
