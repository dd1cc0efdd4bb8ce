#include "scene/base_shapes/lathe_map.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "foundation/errors/catch_ladder.h"
#include "foundation/files/diskfile.h"
#include "foundation/numbers/to_int.h"
#include "scene/paths/path_files.h"

namespace quorin {
namespace {

constexpr int usual_sample_count = 4096;

// A whole number of samples for each row, and at least two.
int sample_count_for(int rows) {
    return std::max(usual_sample_count / rows, 2) * rows;
}

}  // namespace

void lathe_hf_uv_map::load_profile(const pathspec& path) {
    bezier_shape loaded;
    bool found_path = false;
    try {
        diskfile file(path, "rb");
        found_path = read_vector_path(loaded, file);
    } catch (...) {
        report_error("could not access spline file.");
        return;
    }
    profile = std::move(loaded);
    profile_file = path;
    if (!found_path) report_error("could not load spline file");
}

std::unique_ptr<hf_uv_map> lathe_hf_uv_map::clone() const {
    auto copy = std::make_unique<lathe_hf_uv_map>(*this);
    copy->samples_.clear();
    return copy;
}

std::string_view lathe_hf_uv_map::validate() const {
    return profile.count() < 2 ? "Spline data not loaded" : curved_hf_uv_map::validate();
}

void lathe_hf_uv_map::set_size(int new_width, int new_breadth, const heightfield_coordsys* coordsys) {
    if (!samples_.empty() && new_width == width() && new_breadth == breadth()) return;
    curved_hf_uv_map::set_size(new_width, new_breadth, coordsys);

    const int rows = std::max(new_breadth, 1);
    sample_count_ = sample_count_for(rows);
    angle_step_ = 1.0 / rows / sample_count_;
    samples_ = profile.sample_by_length(sample_count_);
    if (samples_.empty()) return;

    const FPoint last = samples_.back();
    samples_.push_back(last + (last - samples_[samples_.size() - 2]));
}

void lathe_hf_uv_map::archive(const archiver& ar) {
    hf_uv_map::archive(ar);
    if (ar.storing()) {
        ar.exchange_path("fid", profile_file);
        return;
    }
    load_profile_file_name(ar);
    if (!profile_file.empty()) load_profile(profile_file);
}

void lathe_hf_uv_map::load_profile_file_name(const archiver& ar) {
    if (ar.has_item("fidl", sizeof(std::int32_t))) {
        ar.exchange_path("fid", profile_file);
    } else if (std::string older_form; ar.exchange_text("path", older_form, pathspec::max_length)) {
        profile_file = older_form;
    }
}

std::vector<hf_uv_map::parameter> lathe_hf_uv_map::parameters() {
    return {{"sx", "X scale:", &scale.x}, {"sy", "Y scale:", &scale.y}, {"sz", "Z scale:", &scale.z}, arc_parameter()};
}

int lathe_hf_uv_map::sample_at(double t) const {
    return std::max(to_int((sample_count_ - 1) * t + 0.5), 0);
}

// Rows fall on the samples nearest to them, so the posts of a column are a few samples apart, not always the same
// number; a position between the samples of two rows lies as far between the rows.
double lathe_hf_uv_map::row_of_sample(double position) const {
    const int last_row = breadth() - 1;
    if (last_row < 1 || sample_count_ < 2) return 0;
    const auto sample_of_row = [&](int row) { return sample_at(std::min(row * row_step(), 1.0)); };
    int row = std::clamp(static_cast<int>(position * last_row / (sample_count_ - 1)), 0, last_row - 1);
    while (row > 0 && sample_of_row(row) > position) --row;
    while (row < last_row - 1 && sample_of_row(row + 1) < position) ++row;
    const int from = sample_of_row(row);
    const int to = sample_of_row(row + 1);
    return row + (to > from ? (position - from) / (to - from) : 0);
}

DVector lathe_hf_uv_map::wrap(double s, double e, double t) const {
    if (samples_.empty()) return {(s - 0.5) * (width() - 1), e, (t - 0.5) * (breadth() - 1)};

    const auto surface = [this](const bearing& around, int sample) {
        const double radius = samples_[sample].x;
        const double height = samples_[sample].y;
        return around.about_y(radius * scale.x, height * scale.y, radius * scale.z);
    };
    const int sample = sample_at(t);
    const bearing here(s * arc);
    const DVector point = surface(here, sample);
    const DVector onward = surface(here, sample + 1) - point;
    const DVector diagonal = surface(bearing((s + angle_step_) * arc), sample + 1) - point;
    return displaced(point, e, cross(onward, diagonal));
}

// At the angle of the point, where the profile passes nearest to it, found among its samples; the elevation is its
// distance along the normal there.
std::optional<DVector> lathe_hf_uv_map::unwrap(const DVector& point) const {
    if (samples_.empty()) {
        if (width() < 2 || breadth() < 2) return std::nullopt;
        return DVector{point.x / (width() - 1) + 0.5, point.y, point.z / (breadth() - 1) + 0.5};
    }
    if (scale.x == 0 || scale.y == 0 || scale.z == 0) return std::nullopt;
    const double x = -point.x / scale.x;
    const double z = point.z / scale.z;
    const double s = along_arc(angle_about_axis(x, z));
    const double radius = std::hypot(x, z);
    const double height = point.y / scale.y;

    // Every so many samples, and then those around the nearest of them.
    const auto distance = [&](int sample) {
        const FPoint& at = samples_[static_cast<std::size_t>(sample)];
        const double across = at.x - radius;
        const double up = at.y - height;
        return across * across + up * up;  // squared
    };
    const int last = sample_count_ - 1;
    const int stride = std::max(last / 64, 1);
    int nearest = 0;
    for (int sample = 0; sample <= last; sample += stride) {
        if (distance(sample) < distance(nearest)) nearest = sample;
    }
    for (int sample = std::max(nearest - stride, 0); sample <= std::min(nearest + stride, last); ++sample) {
        if (distance(sample) < distance(nearest)) nearest = sample;
    }
    // The rows drawn between two posts run straight from one to the other, between the samples: so the point lies
    // where it is nearest to the profile's step from the nearest sample to one of its neighbours.
    double position = nearest;
    double nearest_distance = distance(nearest);
    for (const int neighbour : {nearest - 1, nearest + 1}) {
        if (neighbour < 0 || neighbour > last) continue;
        const FPoint& from = samples_[static_cast<std::size_t>(nearest)];
        const FPoint& to = samples_[static_cast<std::size_t>(neighbour)];
        const double along_x = to.x - from.x;
        const double along_y = to.y - from.y;
        const double length = along_x * along_x + along_y * along_y;
        if (!(length > 0)) continue;
        const double way = std::clamp(((radius - from.x) * along_x + (height - from.y) * along_y) / length, 0.0, 1.0);
        const double across = from.x + way * along_x - radius;
        const double up = from.y + way * along_y - height;
        if (across * across + up * up < nearest_distance) {
            nearest_distance = across * across + up * up;
            position = nearest + (neighbour - nearest) * way;
        }
    }
    const double row = row_of_sample(position);
    if (const std::optional<DPoint> on_cell = between_posts(point, s, row)) {
        return DVector{s, on_cell->y, on_cell->x * row_step()};
    }
    const double t = row * row_step();
    const DVector foot = wrap(s, 0, t);
    const DVector normal = wrap(s, 1, t) - foot;
    const double normal_length = normal.length();
    return DVector{s, normal_length > 0 ? dot(point - foot, normal) / (normal_length * normal_length) : 0, t};
}

// A cell runs straight from the posts of one row to those of the next, each raised along its own normal: in the plane
// of a column, the point at a fraction w of the way and elevation e lies at the foot between the posts, moved by e
// along the normals blended as far. Where the profile bends, the posts' normals part, and the points raised above the
// bend lie between them; where it folds inwards, the raised rows overlap, and the nearer one is taken.
std::optional<DPoint> lathe_hf_uv_map::between_posts(const DVector& point, double s, double near_row) const {
    const int last_row = breadth() - 1;
    if (last_row < 1) return std::nullopt;
    const bearing here(s * arc);
    const DVector across = DVector{-here.cos * scale.x, 0, here.sin * scale.z}.normalized_or_up();
    const auto in_plane = [&](const DVector& v) { return DPoint{dot(v, across), v.y}; };
    const auto cross = [](DPoint a, DPoint b) { return a.x * b.y - a.y * b.x; };
    const DPoint at = in_plane(point);

    std::optional<DPoint> found;  // (row, elevation)
    const int first = std::clamp(static_cast<int>(std::floor(near_row)) - 1, 0, last_row - 1);
    for (int row = first; row <= std::min(first + 2, last_row - 1); ++row) {
        const double t0 = row * row_step();
        const double t1 = std::min((row + 1) * row_step(), 1.0);
        const DVector foot0 = wrap(s, 0, t0);
        const DVector foot1 = wrap(s, 0, t1);
        const DPoint from = in_plane(foot0);
        const DPoint step = in_plane(foot1) - from;
        const DPoint normal = in_plane(wrap(s, 1, t0) - foot0);
        const DPoint turn = in_plane(wrap(s, 1, t1) - foot1) - normal;
        const DPoint offset = at - from;
        // (offset - w step) is parallel to (normal + w turn): a w w + b w + c = 0.
        const double a = -cross(step, turn);
        const double b = cross(offset, turn) - cross(step, normal);
        const double c = cross(offset, normal);
        std::array<double, 2> roots{};
        int root_count = 0;
        const double scale_of = std::abs(b) + std::abs(c);
        if (std::abs(a) <= 1e-12 * scale_of) {
            if (b != 0) roots[root_count++] = -c / b;
        } else if (const double discriminant = b * b - 4 * a * c; discriminant >= 0) {
            const double q = -0.5 * (b + std::copysign(std::sqrt(discriminant), b));
            roots[root_count++] = q / a;
            if (q != 0) roots[root_count++] = c / q;
        }
        for (int i = 0; i < root_count; ++i) {
            constexpr double slack = 1e-9;
            const double w = roots[i];
            if (!(w >= -slack && w <= 1 + slack)) continue;
            const DPoint blended = normal + turn * w;
            const double length = dot(blended, blended);
            if (!(length > 0)) continue;
            const double elevation = dot(offset - step * w, blended) / length;
            if (!found || std::abs(elevation) < std::abs(found->y)) {
                found = DPoint{row + std::clamp(w, 0.0, 1.0), elevation};
            }
        }
    }
    return found;
}

}  // namespace quorin
