// The two blurs about a centre: along arcs (radial) and along rays (zoom).
#include "heightfield/filters/radial_blurs.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <thread>

#include "foundation/errors/exceptions.h"
#include "foundation/numbers/to_int.h"
#include "foundation/system/strips.h"
#include "heightfield/grid/paste.h"
#include "heightfield/heightfield.h"
#include "heightfield/masks/mask_map16.h"

namespace quorin {
namespace {

class sample_mean {
public:
    void add(std::optional<float> sample) {
        if (!sample) return;
        sum_ += *sample;
        ++count_;
    }
    std::optional<float> value() const {
        if (count_ == 0) return std::nullopt;
        return static_cast<float>(sum_ / static_cast<double>(count_));
    }

private:
    double sum_ = 0;
    std::int64_t count_ = 0;
};

// box_average for a side of 1, with the same sums. Inside the grid a unit square that does not start on a post's
// line overlaps exactly four cells, in two columns whose overlaps are these; the cells around them overlap by nothing.
inline std::optional<float> unit_box_average(const heightfield& grid, double x, double z) {
    if (x >= 0 && z >= 0 && x < grid.width() - 1 && z < grid.breadth() - 1) {
        const int column = static_cast<int>(x);
        const int row = static_cast<int>(z);
        const double right_edge = x + 1;
        const double bottom_edge = z + 1;
        const double left = (column + 1) - x;
        const double right = right_edge - (column + 1);
        const double top = (row + 1) - z;
        const double bottom = bottom_edge - (row + 1);
        if (right > 0 && bottom > 0) {
            const cell_elevations cell = grid.cell_corners(column, row);
            const double top_left = left * top;
            const double top_right = right * top;
            const double bottom_left = left * bottom;
            const double bottom_right = right * bottom;
            double sum = 0;
            sum += cell.top_left * top_left;
            sum += cell.top_right * top_right;
            sum += cell.bottom_left * bottom_left;
            sum += cell.bottom_right * bottom_right;
            double area = 0;
            area += top_left;
            area += top_right;
            area += bottom_left;
            area += bottom_right;
            // Samples at float positions nearly always cover exactly 1, and then the division changes nothing.
            return static_cast<float>(area == 1 ? sum : sum / area);
        }
    }
    return box_average(grid, x, z, 1);
}

int_rect area_to_blur(const heightfield& grid) {
    if (!grid.has_elevations()) throw code_error{0};
    const std::optional<int_rect> area = grid.work_rect();
    if (!area || !grid.extents().is_non_empty()) throw range_error();
    return *area;
}

// With a wide arc or a fine quality one post may take minutes, so rows are no measure of when Escape is seen. The
// calling thread reports again every tenth of a second, between the samples of its own rows and, once every row has
// been taken, while it waits for the others; when that report throws, the other strips leave their rows at the next
// look.
class paced_rows {
public:
    static constexpr auto report_interval = std::chrono::milliseconds(100);
    // How many posts or samples may pass between two looks at the clock.
    static constexpr int steps_between_looks = 256;

    paced_rows(const int_rect& area, progress_reporter* progress) : area_(area), progress_(progress) {}

    // Whether the strip is to go on; on the calling thread it may throw user_cancelled_process instead.
    bool keep_going() {
        if (given_up_.load(std::memory_order_relaxed)) return false;
        if (std::this_thread::get_id() == caller_ && ++steps_ % steps_between_looks == 0 &&
            std::chrono::steady_clock::now() >= next_report_) {
            report();
        }
        return true;
    }

    void run(const std::function<void(int row)>& work, int cell_cost) {
        const int count = count_worthwhile_strips(area_, strip_direction::rows, cell_cost);
        if (count == 0) return;
        run_strip_workers(area_, count, strip_direction::rows, [&](const work_strip& strip) {
            for (int row = next_row_++; row < rows(); row = next_row_++) {
                if (strip.cancelled() || given_up_) return;
                work(area_.top + row);
                if (++rows_done_ == rows()) {
                    const std::scoped_lock lock(mutex_);
                    all_done_.notify_all();
                }
                if (strip.index == 0) report();
            }
            if (strip.index != 0) return;
            std::unique_lock lock(mutex_);
            while (rows_done_ < rows() && !strip.cancelled()) {
                all_done_.wait_for(lock, report_interval);
                lock.unlock();
                report();
                lock.lock();
            }
            lock.unlock();
            // The other strips may have taken and done every row before this one had any, or the last of them after
            // its last report: the end is told all the same.
            if (!strip.cancelled()) report();
        });
    }

private:
    int rows() const { return area_.height(); }

    void report() {
        next_report_ = std::chrono::steady_clock::now() + report_interval;
        try {
            report_progress(progress_, static_cast<float>(rows_done_.load()) / static_cast<float>(rows()));
        } catch (...) {
            given_up_ = true;
            throw;
        }
    }

    int_rect area_;
    progress_reporter* progress_;
    std::thread::id caller_ = std::this_thread::get_id();
    std::chrono::steady_clock::time_point next_report_ = std::chrono::steady_clock::now() + report_interval;
    int steps_ = 0;  // of the calling thread
    std::atomic<int> next_row_ = 0;
    std::atomic<int> rows_done_ = 0;
    std::atomic<bool> given_up_ = false;
    std::mutex mutex_;
    std::condition_variable all_done_;
};

// `blurred_at` gets a post's offset from the centre and the pacer, which it asks now and then while it samples. Where
// it has no answer, the post keeps its elevation.
void blur_about(heightfield& grid, const int_rect& area, DPoint centre, progress_reporter* progress, auto blurred_at) {
    heightfield blurred(area.width(), area.height());
    blurred.copy_limits(grid);
    const mask_map16* selection = grid.active_selection();

    constexpr int cell_cost = 500;
    paced_rows pacer(area, progress);
    const auto blur_row = [&](int z) {
        for (int x = area.left; x <= area.right && pacer.keep_going(); ++x) {
            if (selection && selection->get_value(x, z) == 0) continue;
            const std::optional<float> value = blurred_at(DPoint{x - centre.x, z - centre.y}, pacer);
            blurred.set_elevation(x - area.left, z - area.top, value.value_or(grid.elevation(x, z)));
        }
    };
    pacer.run(blur_row, cell_cost);
    copy_rect_from(grid, blurred, blurred.extents(), area.top_left(), true);
}

// The blur has always turned by this π, a little short of the float nearest to it.
constexpr float half_turn = 3.1415925f;

// The arc is cut into angles in groups of this many, enough of them for the farthest post. An angle far enough below 0
// leaves no group at all, and then no post changes.
constexpr int angles_per_unit = 16;

// Cosine and sine of the angles that are spread evenly over the arc, centred on 0.
tracked_array<FPoint> turns_along_arc(float radians, std::int64_t angles) {
    tracked_array<FPoint> turns(static_cast<std::size_t>(std::max<std::int64_t>(angles, 0)), "radial blur angles");
    const float gaps = static_cast<float>(angles - 1);
    const float step = radians / gaps;
    for (std::size_t i = 0; i < turns.size(); ++i) {
        const float angle = static_cast<float>(i) * step - gaps * step / 2;
        // The float nearest to each, whatever the library's float functions round to.
        turns[i] = {static_cast<float>(std::cos(static_cast<double>(angle))),
                    static_cast<float>(std::sin(static_cast<double>(angle)))};
    }
    return turns;
}

// The cells from `from` to `to` that lie on a line of `cells` of them, or none.
struct int_span {
    int first;
    int last;
};
std::optional<int_span> cells_under(double from, double to, int cells) {
    if (!(from < cells && to > 0)) return std::nullopt;
    const int first = from > 0 ? static_cast<int>(from) : 0;
    if (to >= cells) return int_span{first, cells - 1};
    const int end = static_cast<int>(to);
    return int_span{first, end == to ? end - 1 : end};
}

}  // namespace

std::optional<float> box_average(const heightfield& grid, double x, double z, double side) {
    const double right = x + side;
    const double bottom = z + side;
    if (!(x < right && z < bottom) || !grid.has_elevations()) return std::nullopt;  // NaN too
    const std::optional<int_span> columns = cells_under(x, right, grid.width());
    const std::optional<int_span> rows = cells_under(z, bottom, grid.breadth());
    if (!columns || !rows) return std::nullopt;

    // Every cell of those overlaps the square, and those between the first and the last column by exactly 1 across,
    // which makes their share the row's overlap as it is.
    const auto overlap = [](int cell, double from, double to) {
        return std::min<double>(cell + 1, to) - std::max<double>(cell, from);
    };
    const double first_across = overlap(columns->first, x, right);
    const double last_across = overlap(columns->last, x, right);
    double sum = 0;
    double area = 0;
    for (int row = rows->first; row <= rows->last; ++row) {
        const double down = overlap(row, z, bottom);
        const std::span<const float> line = grid.row(row);
        const double first_share = first_across * down;
        sum += line[columns->first] * first_share;
        area += first_share;
        if (columns->last == columns->first) continue;
        for (int column = columns->first + 1; column < columns->last; ++column) {
            sum += line[column] * down;
            area += down;
        }
        const double last_share = last_across * down;
        sum += line[columns->last] * last_share;
        area += last_share;
    }
    if (!(area > 0)) return std::nullopt;  // overlaps too small for a double
    return static_cast<float>(sum / area);
}

void radial_blur(heightfield& grid, int centre_column, int centre_row, float degrees, progress_reporter* progress) {
    const int_rect area = area_to_blur(grid);
    const DPoint centre{static_cast<double>(centre_column), static_cast<double>(centre_row)};
    const DPoint farthest{std::max(grid.width() - centre.x, centre.x), std::max(grid.breadth() - centre.y, centre.y)};
    const double reach = std::trunc(farthest.length());
    const float radians = degrees / 180 * half_turn;
    const std::int64_t angles = std::int64_t{angles_per_unit} * to_int(4 * radians * std::sqrt(reach) + 2);
    const tracked_array<FPoint> turns = turns_along_arc(radians, angles);
    // The samples are turned in floats, as the angles are.
    const auto centre_x = static_cast<float>(centre_column);
    const auto centre_z = static_cast<float>(centre_row);

    blur_about(grid, area, centre, progress, [&](DPoint offset, paced_rows& pacer) {
        sample_mean mean;
        if (turns.empty()) return mean.value();
        // Near the centre the arcs are short, and need fewer samples.
        const double distance = offset.length();
        const std::size_t wanted = distance == 0 ? 1 : to_int<std::size_t>(reach / distance);
        const std::size_t stride = std::min(std::max<std::size_t>(wanted, 1), turns.size() - 1);
        const auto x = static_cast<float>(offset.x);
        const auto z = static_cast<float>(offset.y);
        for (std::size_t i = 0, looks = 0; i < turns.size(); i += stride) {
            if (++looks % paced_rows::steps_between_looks == 0 && !pacer.keep_going()) break;
            const auto [cosine, sine] = turns[i];
            mean.add(unit_box_average(grid, centre_x + cosine * x - sine * z, centre_z + sine * x + cosine * z));
        }
        return mean.value();
    });
}

void zoom_blur(heightfield& grid, int centre_column, int centre_row, float low_scale, float high_scale, float density,
               progress_reporter* progress) {
    const int_rect area = area_to_blur(grid);
    const DPoint centre{static_cast<double>(centre_column), static_cast<double>(centre_row)};
    const double first = 1.0 / low_scale;
    const double last = 1.0 / high_scale;
    if (!std::isfinite((last - first) * density)) throw range_error();  // the streaks would never end

    blur_about(grid, area, centre, progress, [&](DPoint offset, paced_rows& pacer) -> std::optional<float> {
        const int gaps = to_int(density * (offset * (first - last)).length() + 0.5);
        if (gaps < 1) return std::nullopt;
        sample_mean mean;
        int looks = 0;
        for (double i = 0; i <= gaps; ++i) {
            if (++looks % paced_rows::steps_between_looks == 0 && !pacer.keep_going()) break;
            const double scale = first + (last - first) * i / gaps;
            const DPoint corner = centre + offset * scale;
            mean.add(box_average(grid, corner.x, corner.y, scale));
        }
        return mean.value();
    });
}

}  // namespace quorin
