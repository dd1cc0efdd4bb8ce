// The motion blur sweeps an anti-aliased line across the rectangle, one post at a time, and keeps a running sum along
// it. The cost does not depend on the distance.
#include "heightfield/filters/motion_blur.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "foundation/errors/exceptions.h"
#include "foundation/numbers/to_int.h"
#include "foundation/raster/line_sampler.h"
#include "foundation/system/processors.h"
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

// Runs `reach` steps to either side of the origin, from the far end behind it to the far end ahead, in the order that
// its sums follow. Its major coordinate grows along it, but for lines of about 135 degrees that come out as level as
// they are steep.
CDDAFillAA line_through_origin(float degrees, int reach) {
    const DPoint direction = rotate_point_2d({1, 0}, degrees);
    const DPoint far = direction / (degrees <= 45 || degrees > 135 ? direction.x : direction.y) * reach;
    const int_point end{to_int(std::round(far.x)), to_int(std::round(far.y))};

    CDDAFillAA line = CDDAFillAA::sample_line(int_point{} - end, {});
    line.steps.pop_back();
    std::ranges::copy(CDDAFillAA::sample_line({}, end).steps, std::back_inserter(line.steps));
    return line;
}

// The sums of a window along the line become what each step leaves on the posts: the mean, divided by how much the
// line covers there. That factor is worked out once for every step, and kept in single precision.
void scale_sums(std::span<double> sums, const float* factors) {
    for (std::size_t k = 0; k < sums.size(); ++k) sums[k] = factors[k] * sums[k];
}

// Steep lines are handled by trading the axes, and a line whose steps run to the left by mirroring the columns: in here
// x runs along the line in the order of its steps, and y across it. A line is named by the row where it crosses the
// rectangle's left edge, its origin. Each moving sum runs in the order of the line's steps, which decides how it
// rounds.
//
// A line leaves shares on the posts of its two neighbours across it, so a post is the sum of what the lines through it
// and through its two neighbours leave there. Those shares are added in the order of a sweep that lays the lines
// through one edge of the rectangle after the other: up the left edge up to 45 degrees, along the top edge from the
// right up to 90 and from the left up to 135, and down the left edge beyond. The work is cut into groups of lines, and
// each group gathers the posts of its own lines, tile by tile along them, with the two lines beside it worked out
// again; every post is written once, by one group, so nothing depends on the machine.
class line_sweep {
public:
    line_sweep(const heightfield& source, const int_rect& area, heightfield& result, float degrees, int distance)
        : source_(source.elevations().data()),
          result_(result.elevations().data()),
          line_(line_through_origin(degrees, distance + 2 + std::max(source.width(), source.breadth()))),
          mirrored_(line_.x_major && line_.steps.back().position.x < 0),
          grid_(turned(source.extents())),
          area_(turned(area)),
          source_step_(steps_of(source)),
          result_step_(steps_of(result)),
          result_origin_(index_of(turned(area.top_left()), result_step_)) {
        const DPoint streak = rotate_point_2d({static_cast<double>(distance), 0}, degrees);
        half_window_ = to_int(std::max(std::abs(streak.x), std::abs(streak.y)) + 0.5);
        const double window = 2 * half_window_ + 1;
        for (int x = grid_.left; x <= grid_.right; ++x) {
            const line_sample& step = step_at(x);
            steps_.push_back({turned(step.position).y, step.before, step.weight, step.after});
            befores_.push_back(step.before);
            weights_.push_back(step.weight);
            afters_.push_back(step.after);
            sum_factors_.push_back(static_cast<float>(1 / window / (step.before + step.weight + step.after)));
        }
        const int rise_at_left = rise_at(area_.left);
        const int rise_at_right = rise_at(area_.right);
        first_ = area_.top - std::max(rise_at_left, rise_at_right);
        last_ = area_.bottom - std::min(rise_at_left, rise_at_right);
        rising_ = shares_at(grid_.right).rise >= shares_at(grid_.left).rise;
        // Lines that are as level as they are steep, laid through the top edge from the right, lie one row below
        // the other, so of a post's two neighbours the one above is swept first.
        top_down_ = degrees > 90 || (line_.x_major && degrees > 45);
    }

    void run(progress_reporter* progress) const {
        const int groups = (last_ - first_) / group_lines + 1;
        const auto cost = std::int64_t{group_lines} * area_.width() * 8;
        for_each_row(
            {0, 0, 0, groups - 1}, progress,
            [&](int group) {
#ifdef __x86_64__
                if (has_wide_vectors()) return sweep_group_in_wide_vectors(*this, group);
#endif
                sweep_group(group);
            },
            static_cast<int>(std::min<std::int64_t>(cost, std::numeric_limits<int>::max())));
    }

#ifdef __x86_64__
    // The wider registers take the same steps on more lanes at once, so the sums keep their bits.
    [[gnu::target("avx2"), gnu::flatten]] static void sweep_group_in_wide_vectors(const line_sweep& sweep, int group) {
        sweep.sweep_group(group);
    }
#endif

private:
    static constexpr int group_lines = 64;  // that one task gathers
    static constexpr int tile_steps = 64;   // along the lines, whose means are kept at a time
    // How far ahead along the lines the posts are asked for, so that they have come from memory when they are read.
    static constexpr int prefetch_steps = 8;
    // A line's place in the tile's means. Were it a power of two, the lines would compete for the same few places in
    // the cache.
    static constexpr std::size_t tile_row = tile_steps + 8;

    struct column_range {
        int first;
        int last;
        bool contains(int x) const { return x >= first && x <= last; }
    };

    struct step_shares {
        int rise;
        float before;
        float weight;
        float after;
    };

    struct line_state {
        int origin;
        column_range blurred;  // the steps inside the rectangle
        column_range known;    // those inside the grid; beyond them the line repeats its end posts
        double sum = 0;
    };

    int_point turned(int_point point) const {
        if (!line_.x_major) return {point.y, point.x};
        return mirrored_ ? int_point{-point.x, point.y} : point;
    }
    // How far apart in memory the posts of a grid are along x and along y.
    int_point steps_of(const heightfield& grid) const {
        const int across = line_.x_major ? grid.width() : 1;
        const int along = line_.x_major ? (mirrored_ ? -1 : 1) : grid.width();
        return {along, across};
    }
    int_rect turned(const int_rect& rect) const {
        return int_rect::between(turned(rect.top_left()), turned(rect.bottom_right()));
    }

    // The line's origin lies on the rectangle's left edge.
    const line_sample& step_at(int x) const {
        return line_.steps[line_.steps.size() / 2 + (x - area_.left)];
    }
    int rise_at(int x) const {
        return turned(step_at(x).position).y;
    }
    const step_shares& shares_at(int x) const {
        return steps_[x - grid_.left];
    }

    // The steps of a line never turn back across it, so those inside a rectangle are one run.
    column_range crossing(const int_rect& rect, int origin) const {
        // The first step on which `holds` fails, where it holds on all steps before that one and on none after.
        const auto first_where_not = [&](auto holds) {
            int low = rect.left;
            int high = rect.right + 1;
            while (low < high) {
                const int middle = low + (high - low) / 2;
                if (holds(middle)) {
                    low = middle + 1;
                } else {
                    high = middle;
                }
            }
            return low;
        };
        const auto above = [&](int x) { return origin + shares_at(x).rise < rect.top; };
        const auto not_below = [&](int x) { return origin + shares_at(x).rise <= rect.bottom; };
        if (rising_) return {first_where_not(above), first_where_not(not_below) - 1};
        return {first_where_not(std::not_fn(not_below)), first_where_not(std::not_fn(above)) - 1};
    }

    // Of a post in turned coordinates, in a grid whose steps along x and y are `steps`.
    static std::ptrdiff_t index_of(int_point post, int_point steps) {
        return std::ptrdiff_t{post.x} * steps.x + std::ptrdiff_t{post.y} * steps.y;
    }

    std::ptrdiff_t result_index(int_point post) const {
        return index_of(post, result_step_) - result_origin_;
    }

    float sample(const line_state& line, int x) const {
        x = std::clamp(x, line.known.first, line.known.last);
        return source_[index_of({x, line.origin + shares_at(x).rise}, source_step_)];
    }

    void sweep_group(int group) const {
        const int owned_first = first_ + group * group_lines;
        const int owned_last = std::min(owned_first + group_lines - 1, last_);
        std::vector<line_state> lines;
        column_range steps{area_.right + 1, area_.left - 1};
        for (int origin = owned_first - 1; origin <= owned_last + 1; ++origin) {
            const line_state& line =
                lines.emplace_back(line_state{origin, crossing(area_, origin), crossing(grid_, origin)});
            if (line.blurred.first > line.blurred.last) continue;
            steps.first = std::min(steps.first, line.blurred.first);
            steps.last = std::max(steps.last, line.blurred.last);
        }

        tile_buffers buffers{std::vector<double>(lines.size() * tile_row), std::vector<double>(lines.size()),
                             std::vector<float>(tile_steps)};
        for (int tile = steps.first; tile <= steps.last; tile += tile_steps) {
            const column_range in_tile{tile, std::min(tile + tile_steps - 1, steps.last)};
            advance(lines, in_tile, buffers);
            for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
                gather(lines[i - 1], lines[i], lines[i + 1], in_tile, buffers.means.data() + (i - 1) * tile_row,
                       buffers.posts);
            }
        }
    }

    struct tile_buffers {
        std::vector<double> means;  // a tile_row for each line
        std::vector<double> sums;   // of the lines that take turns
        std::vector<float> posts;   // of one line
    };

    // Inside the tile the line needs neither a start nor the repeated end posts.
    bool runs_through(const line_state& line, column_range tile) const {
        return line.blurred.first < tile.first && line.blurred.last >= tile.last &&
               line.known.first <= tile.first - half_window_ && line.known.last >= tile.last + 1 + half_window_;
    }

    // Runs the lines' moving sums over their steps in the tile, and keeps each step's mean, divided by the coverage.
    // The lines that run through the tile take turns at each step, so that no sum waits for the one before it.
    void advance(std::span<line_state> lines, column_range tile, tile_buffers& buffers) const {
        std::size_t through_first = 0;
        while (through_first < lines.size() && !runs_through(lines[through_first], tile)) ++through_first;
        std::size_t through_end = through_first;
        while (through_end < lines.size() && runs_through(lines[through_end], tile)) ++through_end;

        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i < through_first || i >= through_end) advance_alone(lines[i], tile, &buffers.means[i * tile_row]);
        }
        if (through_first < through_end) {
            const std::span<line_state> through = lines.subspan(through_first, through_end - through_first);
            advance_together(through, tile, &buffers.means[through_first * tile_row], buffers.sums);
        }

        const float* factors = &sum_factors_[tile.first - grid_.left];
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const column_range& blurred = lines[i].blurred;
            const int first = std::max(tile.first, blurred.first) - tile.first;
            const int last = std::min(tile.last, blurred.last) - tile.first;
            scale_sums(std::span(&buffers.means[i * tile_row + first], std::max(0, last - first + 1)), factors + first);
        }
    }

    void advance_alone(line_state& line, column_range tile, double* means) const {
        const int first = std::max(tile.first, line.blurred.first);
        const int last = std::min(tile.last, line.blurred.last);
        for (int x = first; x <= last; ++x) {
            if (x == line.blurred.first) {
                line.sum = 0;
                for (int at = x - half_window_; at <= x + half_window_; ++at) line.sum += sample(line, at);
            }
            means[x - tile.first] = line.sum;
            line.sum = line.sum - sample(line, x - half_window_) + sample(line, x + 1 + half_window_);
        }
    }

    // Neighbouring lines pass through neighbouring posts at each step.
    // Where the lines run across the rows of the grid, all of them take turns; where they run along the rows, a few
    // at a time do, so that each is still read in the order of memory.
    void advance_together(std::span<line_state> lines, column_range tile, double* means,
                          std::vector<double>& sums) const {
        for (std::size_t i = 0; i < lines.size(); ++i) sums[i] = lines[i].sum;
        const std::ptrdiff_t across = source_step_.y;
        constexpr std::size_t lines_along_rows = 4;
        const std::size_t at_once = line_.x_major ? lines_along_rows : lines.size();
        for (std::size_t start = 0; start < lines.size(); start += at_once) {
            const std::size_t end = std::min(start + at_once, lines.size());
            int line_known_last = lines[start].known.last;
            for (std::size_t i = start; i < end; ++i) line_known_last = std::min(line_known_last, lines[i].known.last);
            for (int x = tile.first; x <= tile.last; ++x) {
                const float* leaving = &source_[index_of({x - half_window_, lines[start].origin}, source_step_) +
                                                shares_at(x - half_window_).rise * across];
                const float* arriving = &source_[index_of({x + 1 + half_window_, lines[start].origin}, source_step_) +
                                                 shares_at(x + 1 + half_window_).rise * across];
                if (!line_.x_major && x + 1 + half_window_ + prefetch_steps <= line_known_last) {
                    const int ahead = x + 1 + half_window_ + prefetch_steps;
                    const float* later =
                        &source_[index_of({ahead, lines[start].origin}, source_step_) + shares_at(ahead).rise * across];
                    const auto span = static_cast<std::ptrdiff_t>(end - start - 1);
                    for (std::ptrdiff_t at = 0; at < span; at += 16) __builtin_prefetch(later + at);
                    __builtin_prefetch(later + span);
                }
                double* mean = means + (x - tile.first);
                for (std::size_t i = start; i < end; ++i) {
                    mean[i * tile_row] = sums[i];
                    const auto offset = static_cast<std::ptrdiff_t>(i - start) * across;
                    sums[i] = sums[i] - leaving[offset] + arriving[offset];
                }
            }
        }
        for (std::size_t i = 0; i < lines.size(); ++i) lines[i].sum = sums[i];
    }

    // The posts of `own` in the tile. `means` holds the rows of the three lines, one tile long each.
    void gather(const line_state& previous, const line_state& own, const line_state& next, column_range tile,
                const double* means, std::vector<float>& posts) const {
        const int first = std::max(tile.first, own.blurred.first);
        const int last = std::min(tile.last, own.blurred.last);
        if (first > last) return;
        const double* previous_means = means;
        const double* own_means = means + tile_row;
        const double* next_means = means + 2 * tile_row;

        // Inside the rectangle, with both neighbours there, the posts take turns.
        const auto inside = [&](int x) {
            const int y = own.origin + shares_at(x).rise;
            return y > area_.top && y < area_.bottom;
        };
        if (previous.blurred.contains(first) && previous.blurred.contains(last) && next.blurred.contains(first) &&
            next.blurred.contains(last) && inside(first) && inside(last)) {
            const int start = first - grid_.left;
            const int at = first - tile.first;
            const float* weight = &weights_[start];
            const double* own_at = own_means + at;
            // What the previous line leaves after it, and the next one before it.
            const std::pair<const float*, const double*> from_previous{&afters_[start], previous_means + at};
            const std::pair<const float*, const double*> from_next{&befores_[start], next_means + at};
            const auto [first_coverage, first_at] = top_down_ ? from_previous : from_next;
            const auto [last_coverage, last_at] = top_down_ ? from_next : from_previous;
            const int count = last - first + 1;
            for (int k = 0; k < count; ++k) {
                float sum = 0;
                add_share(sum, first_coverage[k], first_at[k]);
                add_own_share(sum, weight[k], own_at[k]);
                add_share(sum, last_coverage[k], last_at[k]);
                posts[k] = sum;
            }
            for (int k = 0; k < count; ++k) {
                const int x = first + k;
                result_[result_index({x, own.origin + shares_at(x).rise})] = posts[k];
            }
            return;
        }

        for (int x = first; x <= last; ++x) {
            const step_shares& step = shares_at(x);
            const int y = own.origin + step.rise;
            const int at = x - tile.first;
            float sum = 0;
            const auto add_previous = [&] {
                if (previous.blurred.contains(x)) add_share(sum, step.after, previous_means[at]);
            };
            const auto add_next = [&] {
                if (next.blurred.contains(x)) add_share(sum, step.before, next_means[at]);
            };
            top_down_ ? add_previous() : add_next();
            // No line runs outside the rectangle, so on its edges a line stands in for the missing neighbour. Where
            // the rectangle is one post across, it stands in for both, and flat ground stays flat.
            add_own_share(sum, step.weight, own_means[at]);
            if (y == area_.top) add_share(sum, step.after, own_means[at]);
            if (y == area_.bottom) add_share(sum, step.before, own_means[at]);
            top_down_ ? add_next() : add_previous();
            result_[result_index({x, y})] = sum;
        }
    }

    // Each share is added to the post as it would be to a post of single precision: in double, rounded once. A
    // neighbour's coverage falls to 0 here and there without a pattern, so its share is chosen rather than branched to.
    // The sum starts at +0 and so never becomes -0, to which adding +0 would make a difference.
    static void add_share(float& sum, float coverage, double value) {
        sum = static_cast<float>(sum + (coverage != 0 ? coverage * value : 0.0));
    }
    static void add_own_share(float& sum, float coverage, double value) {
        sum = static_cast<float>(sum + coverage * value);
    }

    const float* source_;
    float* result_;
    CDDAFillAA line_;
    bool mirrored_;  // x runs to the left
    int_rect grid_;
    int_rect area_;
    int_point source_step_;
    int_point result_step_;
    std::ptrdiff_t result_origin_;  // of the rectangle's top left post
    std::vector<step_shares> steps_;
    std::vector<float> befores_;  // the same, each share in a row of its own for the loops that take turns
    std::vector<float> weights_;
    std::vector<float> afters_;
    std::vector<float> sum_factors_;  // what a window's sum is multiplied by, for each step
    int half_window_;
    int first_;
    int last_;
    bool rising_;
    bool top_down_;  // the order in which the shares are added
};

}  // namespace

bool motion_blur(heightfield& grid, float degrees, unsigned distance, progress_reporter* progress) {
    const std::optional<int_rect> area = grid.work_rect();
    if (!area || !grid.extents().is_non_empty()) return false;
    if (!std::isfinite(degrees) || distance > max_distance) throw range_error();

    heightfield blurred(area->width(), area->height());
    line_sweep(grid, *area, blurred, within_half_turn(degrees), static_cast<int>(distance)).run(progress);
    // Blurred posts that replace all others need not be copied.
    if (*area == grid.extents() && !grid.active_selection()) {
        grid.swap_posts(blurred);
    } else {
        copy_rect_from(grid, blurred, blurred.extents(), area->top_left(), true);
    }
    return true;
}

}  // namespace quorin
