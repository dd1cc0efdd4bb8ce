// The filters' tiled, threaded loops give the same bits as the plain loops that they replace, on rough grids of odd
// sizes and on any number of strips.
#include <gmock/gmock.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "foundation/numbers/to_int.h"
#include "foundation/raster/line_sampler.h"
#include "foundation/system/processors.h"
#include "foundation/system/strips.h"
#include "heightfield/filters/blur_kernel.h"
#include "heightfield/filters/gaussian_blur.h"
#include "heightfield/filters/motion_blur.h"
#include "heightfield/filters/neighbourhood.h"
#include "heightfield/filters/radial_blurs.h"
#include "heightfield/filters/smooth.h"
#include "heightfield/grid/paste.h"
#include "support/grids.h"

namespace quorin {
namespace {

// Rough enough that any change in the order of the additions shows in the last bits.
float rough_terrain(int column, int row) {
    return test::rough(column, row) * 37.3f + static_cast<float>(column % 7) * 0.001f - 1500.0f;
}

// Hills beside flats a hair above and below the sea: a moving sum that has run over the hills carries their rounding
// into the flats, where it shows in the last bits, so that a sum run along a line the other way gives other bits.
float hills_and_flats(int column, int row) {
    const float hill = rough_terrain(column, row);
    return (column / 8 + row / 8) % 2 ? hill : hill * 1e-8f;
}

bool same_bits(const heightfield& a, const heightfield& b) {
    return a.same_size(b) &&
           std::memcmp(a.elevations().data(), b.elevations().data(), a.elevations().size_bytes()) == 0;
}

// The motion blur as one line after another, as it is laid down: a line through each post of one edge of the rectangle
// and on beyond the grid, swept away from that edge, each leaving its shares on the posts as it goes.
class plain_motion_blur {
public:
    plain_motion_blur(const heightfield& source, const int_rect& area, heightfield& result, float degrees, int distance)
        : source_(source), result_(result), area_(area) {
        if (degrees < 0) degrees += 360;
        if (degrees >= 180) degrees -= 180;
        sector_ = degrees <= 45 ? 3 : degrees <= 90 ? 2 : degrees <= 135 ? 1 : 0;

        const DPoint streak = rotate_point_2d({static_cast<double>(distance), 0}, degrees);
        half_ = to_int(std::max(std::abs(streak.x), std::abs(streak.y)) + 0.5);
        length_ = distance + 2 + std::max(source.width(), source.breadth());
        const DPoint direction = rotate_point_2d({1, 0}, degrees);
        const DPoint far = direction / (sector_ == 0 || sector_ == 3 ? direction.x : direction.y) * length_;
        const int_point end{to_int(std::round(far.x)), to_int(std::round(far.y))};

        steps_ = CDDAFillAA::sample_line(int_point{} - end, {}).steps;
        origin_ = static_cast<int>(steps_.size()) - 1;
        const CDDAFillAA forward = CDDAFillAA::sample_line({}, end);
        steps_.resize(origin_);
        std::ranges::copy(forward.steps, std::back_inserter(steps_));
        x_major_ = forward.x_major;
        for (const line_sample& step : steps_) {
            weights_.push_back(static_cast<float>(1.0 / (2 * half_ + 1) / (step.before + step.weight + step.after)));
        }
    }

    // The sweep ends at the first line that misses the rectangle, but for the very first. On lines just past 135
    // degrees, which come out as level as they are steep, the pixel above the origin covers as much as the origin's
    // own and is taken: the first line passes by the rectangle's corner, and the sweep must not end before it begins.
    void run() const {
        for (int p = 0; sweep_line(origin_of(p)) || p == 0; ++p) {
        }
    }

private:
    int_point origin_of(int p) const {
        switch (sector_) {
            case 3: return {area_.left, area_.bottom - p};
            case 2: return {area_.right - p, area_.top};
            case 1: return {area_.left + p, area_.top};
            default: return {area_.left, area_.top + p};
        }
    }

    int_point pixel(int_point origin, int k) const { return origin + steps_[k].position; }

    // False when the line misses the rectangle.
    bool sweep_line(int_point origin) const {
        const bool beyond = !source_.extents().contains(origin.x, origin.y);
        int entry = -1;
        int exit = -1;
        int first = -1;
        int last = -1;
        for (int k = origin_; k < origin_ + length_; ++k) {
            const int_point at = pixel(origin, k);
            if (source_.extents().contains(at.x, at.y)) {
                if (entry < 0 && beyond) entry = k;
                exit = k;
            } else if (exit >= 0) {
                break;
            }
            if (area_.contains(at.x, at.y)) {
                if (first < 0) first = k;
                last = k;
            }
        }
        if (first < 0) return false;
        if (!beyond) {
            entry = origin_;
            while (source_.extents().contains(pixel(origin, entry - 1).x, pixel(origin, entry - 1).y)) --entry;
        }
        const float entering = elevation_at(pixel(origin, entry));
        const float leaving = elevation_at(pixel(origin, exit));
        const auto sample = [&](int j, int centre) {
            const int_point at = pixel(origin, j);
            if (source_.extents().contains(at.x, at.y)) return elevation_at(at);
            return j < centre ? entering : leaving;
        };

        double sum = 0;
        for (int k = first; k <= last; ++k) {
            if (k == first) {
                for (int i = -half_; i <= half_; ++i) sum += sample(k + i, k);
            } else {
                sum = sum - sample(k - 1 - half_, k) + sample(k + half_, k);
            }
            deposit(pixel(origin, k), steps_[k], weights_[k] * sum);
        }
        return true;
    }

    float elevation_at(int_point post) const { return source_.elevation(post.x, post.y); }

    // Across the line: along the rows of a line that runs along them, else along its columns. A rectangle one post
    // across takes both of the shares that would fall outside it.
    void deposit(int_point at, const line_sample& step, double value) const {
        const int_point across = x_major_ ? int_point{0, 1} : int_point{1, 0};
        const auto minor = [&](int_point post) { return x_major_ ? post.y : post.x; };
        const int low = minor(area_.top_left());
        const int high = minor(area_.bottom_right());
        const auto add = [&](int_point post, float coverage) {
            result_.post(post.x - area_.left, post.y - area_.top) += coverage * value;
        };
        if (step.before != 0 && minor(at) - 1 >= low) add(at - across, step.before);
        add(at, step.weight);
        if (step.after != 0 && minor(at) + 1 <= high) add(at + across, step.after);
        if (minor(at) == low) add(at, step.after);
        if (minor(at) == high) add(at, step.before);
    }

    const heightfield& source_;
    heightfield& result_;
    int_rect area_;
    int sector_;
    int half_;
    int length_;
    std::vector<line_sample> steps_;
    std::vector<float> weights_;
    int origin_;
    bool x_major_;
};

// Mostly wholly, with a little less at one corner, and across the area diagonal strokes of posts left out and of posts
// feathered, so that the selection's weights come into play inside its bounds too.
void select(test::grid& grid, const int_rect& area) {
    test::mask_rows weights(grid.breadth(), std::vector<std::uint16_t>(grid.width()));
    for (int z = area.top; z <= area.bottom; ++z) {
        for (int x = area.left; x <= area.right; ++x) {
            const int stroke = (x + z) % 9;
            weights[z][x] = stroke == 0   ? 0
                            : stroke == 1 ? static_cast<std::uint16_t>(x * 997 % 65535 + 1)
                                          : test::full;
        }
    }
    weights[area.top][area.left] = test::half;
    grid.select(weights);
}

void plainly_motion_blur(heightfield& grid, const int_rect& area, float degrees, int distance) {
    heightfield blurred(area.width(), area.height());
    plain_motion_blur(grid, area, blurred, degrees, distance).run();
    copy_rect_from(grid, blurred, blurred.extents(), area.top_left(), true);
}

// The smoothing filters post by post: the weighted sum of the neighbours that lie inside the grid, in rows from the
// top and each row from the left, divided by the sum of their weights; the result clamped to the limits, and then
// copied back through the selection.
void plainly_smooth(heightfield& grid, const int_rect& area, const neighbourhood& around,
                    const std::function<float(float old, float average)>& new_value) {
    heightfield filtered(area.width(), area.height());
    for (int z = area.top; z <= area.bottom; ++z) {
        for (int x = area.left; x <= area.right; ++x) {
            float sum = 0;
            float divisor = 0;
            for (int dz = -around.reach; dz <= around.reach; ++dz) {
                for (int dx = -around.reach; dx <= around.reach; ++dx) {
                    if (!grid.extents().contains(x + dx, z + dz)) continue;
                    sum += around.weight(dx, dz) * grid.elevation(x + dx, z + dz);
                    divisor += around.weight(dx, dz);
                }
            }
            filtered.post(x - area.left, z - area.top) =
                grid.limits().clamp(new_value(grid.elevation(x, z), sum / divisor));
        }
    }
    copy_rect_from(grid, filtered, filtered.extents(), area.top_left(), true);
}

// The Gaussian blur as two plain passes over the taps i = 0 .. 2r, of weight (r - |i - r|)^2: along each row of the
// area into a buffer, then down each column of the buffer, each time over the taps that lie inside the area. The
// result goes back through the selection, unclamped.
void plainly_blur(heightfield& grid, const int_rect& area, int radius) {
    const int r = blur_kernel(radius).radius();
    std::vector<int> weights;
    for (int i = 0; i <= 2 * r; ++i) weights.push_back((r - std::abs(i - r)) * (r - std::abs(i - r)));

    // Along a line of `length` values `step` apart, from `first` on, into `sums`.
    const auto blur_line = [&](const float* first, int length, std::ptrdiff_t step, float* sums, std::ptrdiff_t to) {
        for (int at = 0; at < length; ++at) {
            float sum = 0;
            int weight_sum = 0;
            for (int i = 0; i <= 2 * r; ++i) {
                const int tap = at - r + i;
                if (tap < 0 || tap >= length) continue;
                sum += static_cast<float>(weights[i]) * first[tap * step];
                weight_sum += weights[i];
            }
            sums[at * to] = sum / static_cast<float>(weight_sum);
        }
    };
    const std::ptrdiff_t width = area.width();
    std::vector<float> buffer(area.cell_count());
    for (int z = area.top; z <= area.bottom; ++z) {
        blur_line(grid.row(z, area).data(), area.width(), 1, &buffer[(z - area.top) * width], 1);
    }
    heightfield blurred(area.width(), area.height());
    for (int x = 0; x < area.width(); ++x) blur_line(&buffer[x], area.height(), width, &blurred.post(x, 0), width);
    copy_rect_from(grid, blurred, blurred.extents(), area.top_left(), true);
}

// The box average as it is defined: every post whose cell overlaps the square adds its elevation times the area of the
// overlap, and the sum is divided by the sum of those areas. The cells are looked for a post beyond the square's
// nearest posts, in rows from the top and each row from the left.
std::optional<float> plain_box_average(const heightfield& grid, double x, double z, double side) {
    const auto nearest = [](double value) { return static_cast<int>(std::round(value)); };
    const double right = x + side;
    const double bottom = z + side;
    double sum = 0;
    double areas = 0;
    for (int row = nearest(z) - 1; row <= nearest(bottom) + 1; ++row) {
        if (row < 0 || row >= grid.breadth()) continue;
        const double down = std::min(row + 1.0, bottom) - std::max<double>(row, z);
        for (int column = nearest(x) - 1; column <= nearest(right) + 1; ++column) {
            if (column < 0 || column >= grid.width()) continue;
            const double across = std::min(column + 1.0, right) - std::max<double>(column, x);
            if (across <= 0 || down <= 0) continue;
            sum += grid.elevation(column, row) * (across * down);
            areas += across * down;
        }
    }
    if (areas <= 0) return std::nullopt;
    return static_cast<float>(sum / areas);
}

// The mean of the box averages that exist, or the post as it was when none does.
class plain_mean {
public:
    void add(std::optional<float> average) {
        if (!average) return;
        sum_ += *average;
        ++count_;
    }
    float value_or(float old) const { return count_ ? static_cast<float>(sum_ / count_) : old; }

private:
    double sum_ = 0;
    int count_ = 0;
};

// Every post of the working rectangle, blurred into a grid of its size and copied back through the selection.
void blur_post_by_post(heightfield& grid, const std::function<float(int x, int z)>& blurred_at) {
    const int_rect area = *grid.work_rect();
    heightfield blurred(area.width(), area.height());
    for (int z = area.top; z <= area.bottom; ++z) {
        for (int x = area.left; x <= area.right; ++x)
            blurred.set_elevation(x - area.left, z - area.top, blurred_at(x, z));
    }
    copy_rect_from(grid, blurred, blurred.extents(), area.top_left(), true);
}

// The radial blur step by step, in the blur's own floats: an angle in radians of a π that is 3.1415925, a table of
// the cosines and sines of angles spread evenly about 0, and samples at the post turned by them about the centre.
void plainly_radial_blur(heightfield& grid, int cx, int cz, float degrees) {
    const float radians = degrees / 180 * 3.1415925f;
    const int dx = std::max(grid.width() - cx, cx);
    const int dz = std::max(grid.breadth() - cz, cz);
    const int reach = static_cast<int>(std::sqrt(dx * dx + dz * dz));
    const int steps = 16 * static_cast<int>(4 * radians * std::sqrt(reach) + 2);
    const float step = radians / (steps - 1);
    std::vector<float> cosines;
    std::vector<float> sines;
    for (int i = 0; i < steps; ++i) {
        const long double angle = i * step - (steps - 1) * step / 2;
        cosines.push_back(static_cast<float>(std::cos(angle)));
        sines.push_back(static_cast<float>(std::sin(angle)));
    }
    blur_post_by_post(grid, [&](int x, int z) {
        const int gx = x - cx;
        const int gz = z - cz;
        const double h = std::sqrt(gx * gx + gz * gz);
        int stride = h == 0 ? 1 : static_cast<int>(reach / h);
        stride = std::min(stride == 0 ? 1 : stride, steps - 1);
        plain_mean mean;
        for (int i = 0; i < steps; i += stride) {
            const float sample_x = cx + cosines[i] * gx - sines[i] * gz;
            const float sample_z = cz + sines[i] * gx + cosines[i] * gz;
            mean.add(plain_box_average(grid, sample_x, sample_z, 1));
        }
        return mean.value_or(grid.elevation(x, z));
    });
}

// The zoom blur step by step: boxes that grow with the scale, spread evenly along the streak from the post scaled by
// 1 / low to the post scaled by 1 / high about the centre.
void plainly_zoom_blur(heightfield& grid, int cx, int cz, float low, float high, float density) {
    const double k_low = 1.0 / low;
    const double k_high = 1.0 / high;
    blur_post_by_post(grid, [&](int x, int z) {
        const double streak_z = (z - cz) * (k_low - k_high);
        const double streak_x = (x - cx) * (k_low - k_high);
        const double length = std::sqrt(streak_z * streak_z + streak_x * streak_x);
        const int n = static_cast<int>(density * length + 0.5) + 1;
        plain_mean mean;
        for (int l = 0; n > 1 && l < n; ++l) {
            const double k = k_low + (k_high - k_low) * l / (n - 1);
            mean.add(plain_box_average(grid, cx + (x - cx) * k, cz + (z - cz) * k, k));
        }
        return mean.value_or(grid.elevation(x, z));
    });
}

struct odd_case {
    int width;
    int breadth;
    int_rect area;
};

// Odd sizes, with a selected part whose rows and columns do not fill whole blocks, and rows too short for one.
constexpr odd_case odd_cases[] = {{203, 157, {0, 0, 202, 156}},
                                  {131, 269, {5, 17, 120, 250}},
                                  {97, 3, {0, 0, 96, 2}},
                                  {2, 150, {0, 0, 1, 149}},
                                  {45, 38, {3, 1, 43, 37}}};

// Wide enough for the blurs to work in tiles of columns: two for the large blur, the second one narrower than its
// reach, and two of the small blur's wider ones.
constexpr odd_case wide_cases[] = {{530, 190, {4, 2, 524, 185}}, {2811, 33, {0, 2, 2810, 31}}};

// One post wide, deep, or both; and one or two rows selected, which the smoothing averages with the rows around them.
constexpr odd_case thin_cases[] = {{1, 40, {0, 0, 0, 39}},
                                   {40, 1, {0, 0, 39, 0}},
                                   {1, 1, {0, 0, 0, 0}},
                                   {40, 9, {2, 4, 37, 4}},
                                   {40, 9, {2, 4, 37, 5}}};

// Three tiles and more, the last one narrower than the reach, in five strips: for the blur of radius 16, tiles of 512
// and then 7 columns; for radius 3, two of 2752 and then one. The blur of radius 100, whose tiles are only as wide as
// its reach, rounded up to 128, ends in tiles of 9 and of 1 column here and on the first wide case.
constexpr odd_case tiled_cases[] = {{1040, 240, {3, 1, 1033, 238}}, {5507, 31, {1, 0, 5505, 30}}};

std::vector<odd_case> all_cases() {
    std::vector<odd_case> cases;
    for (const auto& table : {std::span<const odd_case>(odd_cases), std::span<const odd_case>(wide_cases),
                              std::span<const odd_case>(thin_cases), std::span<const odd_case>(tiled_cases)}) {
        cases.insert(cases.end(), table.begin(), table.end());
    }
    return cases;
}

void select_wholly(test::grid& grid, const int_rect& area) {
    test::mask_rows weights(grid.breadth(), std::vector<std::uint16_t>(grid.width()));
    for (int z = area.top; z <= area.bottom; ++z) std::fill_n(&weights[z][area.left], area.width(), test::full);
    grid.select(weights);
}

// On one strip and on several, with the wide registers and without them.
struct strip_setting {
    int strips;
    bool plain_vectors;
};
constexpr strip_setting strip_settings[] = {{1, false}, {3, false}, {5, false}, {3, true}};

struct compared_filter {
    const char* name;
    std::function<void(heightfield&)> filter;
    std::function<void(heightfield&, const int_rect&)> plainly;
    std::vector<odd_case> cases = all_cases();
};

TEST(tiled_passes, smoothing_and_blurring_add_up_as_plain_loops_do) {
    const auto average_itself = [](float, float average) { return average; };
    const auto sharpened = [](float old, float average) { return old + (old - average); };
    const compared_filter filters[] = {
        {"smooth", [](auto& g) { smooth(g, whole_grid, smooth_kind::smooth); },
         [&](auto& g, auto& a) { plainly_smooth(g, a, three_by_three, average_itself); }},
        {"smooth more", [](auto& g) { smooth(g, whole_grid, smooth_kind::smooth_more); },
         [&](auto& g, auto& a) { plainly_smooth(g, a, five_by_five, average_itself); }},
        {"sharpen", [](auto& g) { sharpen(g); },
         [&](auto& g, auto& a) { plainly_smooth(g, a, three_by_three, sharpened); }},
        {"gaussian 16", [](auto& g) { gaussian_blur(g, 16); }, [](auto& g, auto& a) { plainly_blur(g, a, 16); }},
        {"gaussian 3", [](auto& g) { gaussian_blur(g, 3); }, [](auto& g, auto& a) { plainly_blur(g, a, 3); }},
        {"gaussian 1", [](auto& g) { gaussian_blur(g, 1); }, [](auto& g, auto& a) { plainly_blur(g, a, 1); }},
        {"gaussian 100",
         [](auto& g) { gaussian_blur(g, 100); },
         [](auto& g, auto& a) { plainly_blur(g, a, 100); },
         {wide_cases[0], tiled_cases[1]}},
    };
    for (const compared_filter& compared : filters) {
        for (const odd_case& grid_size : compared.cases) {
            test::grid plain(grid_size.width, grid_size.breadth, rough_terrain);
            select(plain, grid_size.area);
            compared.plainly(plain, grid_size.area);
            for (const auto [strips, plain_vectors] : strip_settings) {
                SCOPED_TRACE(testing::Message()
                             << compared.name << " on " << grid_size.width << " x " << grid_size.breadth << " in "
                             << strips << " strips" << (plain_vectors ? ", plain vectors" : ""));
                const forced_strip_count count(strips);
                std::optional<plain_vectors_only> plain_copy;
                if (plain_vectors) plain_copy.emplace();
                test::grid tiled(grid_size.width, grid_size.breadth, rough_terrain);
                select(tiled, grid_size.area);
                compared.filter(tiled);
                ASSERT_TRUE(same_bits(tiled, plain));
            }
        }
    }
}

// Posts that a scan for the range must treat with care: NaN, which it skips, the infinities, and zeros of both signs,
// where the first one met gives the sign of the range's end.
float awkward_terrain(int column, int row) {
    switch ((column * 7 + row * 3) % 29) {
        case 0: return std::numeric_limits<float>::quiet_NaN();
        case 1: return std::numeric_limits<float>::infinity();
        case 2: return -std::numeric_limits<float>::infinity();
        case 3:
        case 4: return -0.0f;
        default: return row % 5 == 0 ? 0.0f : rough_terrain(column, row);
    }
}

// Zeros of both signs and ones, so that which zero a scan meets first depends on the order in which it takes the posts:
// along a row from the left, the first zero is positive, the first in every fourth post negative.
float signed_zeros(int column, int) {
    if (column % 8 == 4) return -0.0f;
    return column % 4 == 0 ? 1.0f : 0.0f;
}

bool same_bits(float_range a, float_range b) {
    return std::memcmp(&a.min, &b.min, sizeof a.min) == 0 && std::memcmp(&a.max, &b.max, sizeof a.max) == 0;
}

// The smoothing filters find the range as they write; it must be the one that a scan of the result finds, bit for bit,
// in every slab, also where the selection covers a slab only in part.
TEST(tiled_passes, smoothing_leaves_the_range_that_a_scan_finds) {
    const std::pair<const char*, std::function<void(heightfield&)>> filters[] = {
        {"smooth", [](auto& g) { smooth(g, whole_grid, smooth_kind::smooth); }},
        {"smooth more", [](auto& g) { smooth(g, whole_grid, smooth_kind::smooth_more); }},
        {"sharpen", [](auto& g) { sharpen(g); }},
    };
    const std::pair<const char*, test::elevation_function> terrains[] = {
        {"rough", rough_terrain}, {"awkward", awkward_terrain}, {"signed zeros", signed_zeros}};
    std::vector<odd_case> cases = all_cases();
    cases.push_back({300, 290, {130, 129, 254, 260}});  // within slabs on all four sides
    cases.push_back({300, 260, {6, 128, 121, 259}});    // a slab whose first rows are written, but not all their posts
    for (const auto [strips, plain] : strip_settings) {
        const forced_strip_count count(strips);
        std::optional<plain_vectors_only> plain_copy;
        if (plain) plain_copy.emplace();
        for (const auto& [name, filter] : filters) {
            for (const auto& [terrain_name, terrain] : terrains) {
                for (const odd_case& grid_size : cases) {
                    SCOPED_TRACE(testing::Message() << name << " of " << terrain_name << " on " << grid_size.width
                                                    << " x " << grid_size.breadth << " in " << strips << " strips"
                                                    << (plain ? ", plain vectors" : ""));
                    test::grid filtered(grid_size.width, grid_size.breadth, terrain);
                    select_wholly(filtered, grid_size.area);
                    filter(filtered);
                    ASSERT_EQ(test::slabs_unlike_a_scan(filtered), "");
                    heightfield scanned;
                    scanned.assign(filtered);
                    scanned.update_range_quietly();
                    ASSERT_TRUE(same_bits(filtered.range(), scanned.range()));
                    for (std::size_t slab = 0; slab < scanned.slabs().size(); ++slab) {
                        ASSERT_TRUE(same_bits(filtered.slabs().get(slab), scanned.slabs().get(slab))) << slab;
                    }
                }
            }
        }
    }
}

// With nothing selected the blurred grid takes the place of the old one whole. Just above 45 degrees the lines on
// these grids come out as level as they are steep, and are laid through the top edge; at 135 degrees, which -45 is
// too, they also run to the left, and just past it they fall to the right.
TEST(tiled_passes, motion_blur_adds_up_as_the_plain_sweep_does) {
    const float angles[] = {0.0f,  0.3f,   17.0f,  44.9f,   45.0f,  45.003f, 60.0f,
                            90.0f, 104.5f, 135.0f, 135.01f, -45.0f, 150.0f,  179.7f};
    for (const auto terrain : {rough_terrain, hills_and_flats}) {
        for (const odd_case& grid_size : odd_cases) {
            for (const float degrees : angles) {
                for (const int distance : {1, 16}) {
                    for (const bool selected : {true, false}) {
                        SCOPED_TRACE(testing::Message()
                                     << grid_size.width << " x " << grid_size.breadth << " at " << degrees
                                     << " degrees over " << distance << (selected ? ", selected" : "")
                                     << (terrain == rough_terrain ? "" : ", hills and flats"));
                        test::grid tiled(grid_size.width, grid_size.breadth, terrain);
                        test::grid plain(grid_size.width, grid_size.breadth, terrain);
                        if (selected) {
                            select(tiled, grid_size.area);
                            select(plain, grid_size.area);
                        }
                        ASSERT_TRUE(motion_blur(tiled, degrees, distance));
                        plainly_motion_blur(plain, *plain.work_rect(), degrees, distance);
                        ASSERT_TRUE(same_bits(tiled, plain));
                    }
                }
            }
        }
    }
}

// Nor on the registers: the sweep is also compiled for the wide ones.
TEST(tiled_passes, motion_blur_does_not_depend_on_the_strips) {
    for (const float degrees : {33.0f, 120.0f}) {
        test::grid alone(301, 277, rough_terrain);
        {
            const forced_strip_count strips(1);
            const plain_vectors_only plain;
            motion_blur(alone, degrees, 9);
        }
        for (const int count : {2, 3, 7, 32}) {
            const forced_strip_count strips(count);
            test::grid shared(301, 277, rough_terrain);
            motion_blur(shared, degrees, 9);
            EXPECT_TRUE(same_bits(shared, alone)) << degrees << " degrees in " << count << " strips";
        }
    }
}

// On the checkered grid the shares of a square just off the middle of a cell all but cancel, so that a sum in another
// order, or a division by another area, shows in the last bits.
TEST(tiled_passes, box_average_adds_up_as_the_plain_sum_does) {
    const test::grid rough(45, 38, rough_terrain);
    const test::grid checkered(45, 38, [](int x, int z) { return (x + z) % 2 ? 1000.0f : -1000.0f; });
    for (const double side : {1.0, 0.25, 0.999, 1.7, 2.0, 3.0, 12.5}) {
        for (int i = 0; i < 400; ++i) {
            // Corners all over the grid and a little beyond it, on and off the posts' lines.
            const double x = (i * 7919 % 5300) / 100.0 - 4 + (i % 3 == 0 ? 0.0 : 1.0 / (i + 3));
            const double z = (i * 104729 % 4600) / 100.0 - 4 + (i % 5 == 0 ? 0.0 : 1.0 / (i + 7));
            const double off_middle = 0.5 + (i % 7 - 3) * 1e-6;
            for (const auto& [grid, corner] :
                 {std::pair{&rough, DPoint{x, z}},
                  {&checkered, DPoint{std::floor(x) + off_middle, std::floor(z) + off_middle}}}) {
                const std::optional<float> plain = plain_box_average(*grid, corner.x, corner.y, side);
                const std::optional<float> quick = box_average(*grid, corner.x, corner.y, side);
                ASSERT_EQ(plain.has_value(), quick.has_value()) << corner.x << ", " << corner.y << " by " << side;
                if (plain) {
                    ASSERT_EQ(std::bit_cast<std::uint32_t>(*plain), std::bit_cast<std::uint32_t>(*quick))
                        << corner.x << ", " << corner.y << " by " << side;
                }
            }
        }
    }
}

struct about_a_centre {
    odd_case grid_size;
    int_point centre;
};

// Centres inside, on an edge and outside; a part selected and the whole grid.
constexpr about_a_centre centred_cases[] = {{{45, 38, {3, 1, 43, 37}}, {20, 17}},
                                            {{41, 37, {0, 0, 40, 36}}, {-30, 7}},
                                            {{97, 3, {0, 0, 96, 2}}, {48, 1}},
                                            {{2, 150, {0, 0, 1, 149}}, {1, 160}},
                                            {{33, 29, {10, 4, 30, 20}}, {33, 0}}};

template <typename Blur, typename Plain>
void expect_plain_bits(const about_a_centre& with, Blur blur, Plain plainly) {
    const odd_case& grid_size = with.grid_size;
    test::grid plain(grid_size.width, grid_size.breadth, rough_terrain);
    select(plain, grid_size.area);
    plainly(plain, with.centre.x, with.centre.y);
    for (const int strips : {1, 3, 7}) {
        SCOPED_TRACE(testing::Message() << grid_size.width << " x " << grid_size.breadth << " about " << with.centre.x
                                        << ", " << with.centre.y << " in " << strips << " strips");
        const forced_strip_count count(strips);
        test::grid blurred(grid_size.width, grid_size.breadth, rough_terrain);
        select(blurred, grid_size.area);
        blur(blurred, with.centre.x, with.centre.y);
        ASSERT_TRUE(same_bits(blurred, plain));
    }
}

TEST(tiled_passes, radial_blur_adds_up_as_the_plain_arcs_do) {
    for (const about_a_centre& with : centred_cases) {
        // Below -1 / (4 sqrt R) radians there are no angles at all.
        for (const float degrees : {0.0f, 0.7f, 9.0f, 45.0f, 250.0f, -2.0f}) {
            SCOPED_TRACE(degrees);
            expect_plain_bits(
                with, [&](heightfield& g, int x, int z) { radial_blur(g, x, z, degrees); },
                [&](heightfield& g, int x, int z) { plainly_radial_blur(g, x, z, degrees); });
        }
    }
}

TEST(tiled_passes, zoom_blur_adds_up_as_the_plain_streaks_do) {
    struct zoom {
        float low, high, density;
    };
    for (const about_a_centre& with : centred_cases) {
        for (const zoom scales : {zoom{0.5f, 1.0f, 1.0f},
                                  {0.8f, 1.25f, 1.5f},
                                  {1.0f, 3.7f, 2.0f},
                                  {0.2f, 9.0f, 1.0f},
                                  {1.0f, 1.0f, 2.0f},
                                  {0.9f, 1.1f, 0.0f}}) {
            SCOPED_TRACE(testing::Message() << scales.low << " to " << scales.high << " at " << scales.density);
            expect_plain_bits(
                with,
                [&](heightfield& g, int x, int z) { zoom_blur(g, x, z, scales.low, scales.high, scales.density); },
                [&](heightfield& g, int x, int z) {
                    plainly_zoom_blur(g, x, z, scales.low, scales.high, scales.density);
                });
        }
    }
}

}  // namespace
}  // namespace quorin
