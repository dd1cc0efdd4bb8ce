#include "scene/base_shapes/lathe_map.h"

#include <algorithm>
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

DVector lathe_hf_uv_map::wrap(double s, double e, double t) const {
    if (samples_.empty()) return {(s - 0.5) * (width() - 1), e, (t - 0.5) * (breadth() - 1)};

    const auto surface = [this](const bearing& around, int sample) {
        const double radius = samples_[sample].x;
        const double height = samples_[sample].y;
        return around.about_y(radius * scale.x, height * scale.y, radius * scale.z);
    };
    const int sample = std::max(to_int((sample_count_ - 1) * t + 0.5), 0);
    const bearing here(s * arc);
    const DVector point = surface(here, sample);
    const DVector onward = surface(here, sample + 1) - point;
    const DVector diagonal = surface(bearing((s + angle_step_) * arc), sample + 1) - point;
    return displaced(point, e, cross(onward, diagonal));
}

// At the angle of the point, the sample of the profile nearest to it; the elevation is its distance along the normal
// there.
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
    const double t = last > 0 ? static_cast<double>(nearest) / last : 0;
    const DVector foot = wrap(s, 0, t);
    const DVector normal = wrap(s, 1, t) - foot;
    const double normal_length = normal.length();
    return DVector{s, normal_length > 0 ? dot(point - foot, normal) / (normal_length * normal_length) : 0, t};
}

}  // namespace quorin
