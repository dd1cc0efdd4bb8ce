// The motion blur sweeps an anti-aliased line across the rectangle, one post at a time, and keeps a running sum along
// it. The cost does not depend on the distance.
#include "heightfield/filters/motion_blur.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/errors/exceptions.h"
#include "foundation/numbers/to_int.h"
#include "foundation/raster/line_sampler.h"
#include "foundation/system/strips.h"
#include "heightfield/grid/paste.h"
#include "heightfield/heightfield.h"

namespace quorin {
namespace {

// Far beyond the largest grid. The line that is swept is longer than the distance, and has to fit in memory.
constexpr unsigned max_distance = 1 << 20;

// A blur has no forwards and backwards.
float within_half_turn(float degrees) {
    degrees = std::fmod(degrees, 360.0f);
    if (degrees < 0) degrees += 360;
    return degrees >= 180 ? degrees - 180 : degrees;
}

// Runs `reach` steps to either side of the origin, in the order of its major coordinate.
CDDAFillAA line_through_origin(float degrees, int reach) {
    const DPoint direction = rotate_point_2d({1, 0}, degrees);
    const DPoint far = direction / (degrees <= 45 || degrees > 135 ? direction.x : direction.y) * reach;
    const int_point end{to_int(std::round(far.x)), to_int(std::round(far.y))};

    CDDAFillAA line = CDDAFillAA::sample_line(int_point{} - end, {});
    line.steps.pop_back();
    std::ranges::copy(CDDAFillAA::sample_line({}, end).steps, std::back_inserter(line.steps));
    if (line.x_major && end.x < 0) std::ranges::reverse(line.steps);
    return line;
}

// Steep lines are handled by trading the axes: in here x runs along the line, and y across it.
class line_sweep {
public:
    line_sweep(const heightfield& source, const int_rect& area, heightfield& result, float degrees, int distance)
        : source_(source),
          result_(result),
          line_(line_through_origin(degrees, distance + 2 + std::max(source.width(), source.breadth()))),
          grid_(turned(source.extents())),
          area_(turned(area)) {
        const DPoint streak = rotate_point_2d({static_cast<double>(distance), 0}, degrees);
        half_window_ = to_int(std::max(std::abs(streak.x), std::abs(streak.y)) + 0.5);
    }

    // A line leaves shares on the posts of its two neighbours. Bands of lines that do not touch are swept at the same
    // time, first the even and then the odd ones, so the shares add up in the same order on any machine.
    void run(progress_reporter* progress) const {
        constexpr int band = 32;
        const int rise_at_left = rise_at(area_.left);
        const int rise_at_right = rise_at(area_.right);
        const int first = area_.top - std::max(rise_at_left, rise_at_right);
        const int last = area_.bottom - std::min(rise_at_left, rise_at_right);
        const int_rect band_pairs{0, 0, area_.width() - 1, (last - first) / (2 * band)};

        for (const int parity : {0, 1}) {
            progress_reporter half([=](float done) { report_progress(progress, (parity + done) / 2); });
            const auto sweep_band = [&](int pair) {
                const int start = first + (2 * pair + parity) * band;
                std::vector<float> samples;
                for (int y = start; y < start + band; ++y) blur_line(y, samples);
            };
            for_each_row(band_pairs, &half, sweep_band, 16 * band);
        }
    }

private:
    struct column_range {
        int first;
        int last;
    };

    int_point turned(int_point point) const { return line_.x_major ? point : int_point{point.y, point.x}; }
    int_rect turned(const int_rect& rect) const {
        return int_rect::between(turned(rect.top_left()), turned(rect.bottom_right()));
    }

    // The line's origin lies on the rectangle's left edge.
    const line_sample& step_at(int x) const { return line_.steps[line_.steps.size() / 2 + (x - area_.left)]; }
    int rise_at(int x) const { return turned(step_at(x).position).y; }

    column_range crossing(const int_rect& rect, int origin_y) const {
        column_range inside{rect.left, rect.right};
        const auto misses = [&](int x) { return !rect.contains(x, origin_y + rise_at(x)); };
        while (inside.first <= inside.last && misses(inside.first)) ++inside.first;
        while (inside.first <= inside.last && misses(inside.last)) --inside.last;
        return inside;
    }

    void blur_line(int origin_y, std::vector<float>& samples) const {
        const column_range blurred = crossing(area_, origin_y);
        if (blurred.first > blurred.last) return;

        // Beyond the grid the line repeats its first and last post.
        const column_range known = crossing(grid_, origin_y);
        samples.clear();
        for (int x = known.first; x <= known.last; ++x) {
            const int_point post = turned(int_point{x, origin_y + rise_at(x)});
            samples.push_back(source_.elevation(post.x, post.y));
        }
        const auto sample = [&](int x) { return samples[std::clamp(x, known.first, known.last) - known.first]; };

        double sum = 0;
        for (int x = blurred.first - half_window_; x <= blurred.first + half_window_; ++x) sum += sample(x);
        for (int x = blurred.first; x <= blurred.last; ++x) {
            deposit(x, origin_y + rise_at(x), sum / (2 * half_window_ + 1));
            sum = sum - sample(x - half_window_) + sample(x + 1 + half_window_);
        }
    }

    // No line runs outside the rectangle, so on its edges a line stands in for the missing neighbour.
    void deposit(int x, int y, double mean) const {
        const line_sample& step = step_at(x);
        const double value = mean / (step.before + step.weight + step.after);
        const auto add = [&](int row, float coverage) {
            if (coverage == 0 || row < area_.top || row > area_.bottom) return;
            const int_point post = turned(int_point{x, row} - area_.top_left());
            result_.post(post.x, post.y) += static_cast<float>(coverage * value);
        };
        add(y - 1, step.before);
        add(y, step.weight);
        add(y + 1, step.after);
        if (y == area_.top) add(y, step.after);
        if (y == area_.bottom) add(y, step.before);
    }

    const heightfield& source_;
    heightfield& result_;
    CDDAFillAA line_;
    int_rect grid_;
    int_rect area_;
    int half_window_;
};

}  // namespace

bool motion_blur(heightfield& grid, float degrees, unsigned distance, progress_reporter* progress) {
    const std::optional<int_rect> area = grid.work_rect();
    if (!area || !grid.extents().is_non_empty()) return false;
    if (!std::isfinite(degrees) || distance > max_distance) throw range_error();

    heightfield blurred(area->width(), area->height());
    line_sweep(grid, *area, blurred, within_half_turn(degrees), static_cast<int>(distance)).run(progress);
    copy_rect_from(grid, blurred, blurred.extents(), area->top_left(), true);
    return true;
}

}  // namespace quorin
