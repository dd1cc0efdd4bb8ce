// The base shape made by turning a spline about the vertical axis. The rows follow the spline, whose x is a radius and
// whose y a height; the columns go round. Without a spline it lies flat.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "foundation/files/pathspec.h"
#include "scene/base_shapes/curved_maps.h"
#include "scene/paths/bezier_shape.h"

namespace quorin {

class lathe_hf_uv_map : public curved_hf_uv_map {
public:
    // Sampled by the first set_size of this map or of a clone, and then only when the size changes.
    bezier_shape profile;
    pathspec profile_file;
    FVector scale{1, 1, 1};

    // A failure is reported to the user, and stops nothing.
    void load_profile(const pathspec& path);
    void choose_profile();

    int sample_count() const { return sample_count_; }

    uv_map_kind kind() const override { return uv_map_kind::lathe; }
    std::unique_ptr<hf_uv_map> clone() const override;
    std::string_view validate() const override;
    void set_size(int width, int breadth, const heightfield_coordsys* coordsys = nullptr) override;
    void archive(const archiver& ar) override;
    void build_panel(dialog_form& form) override;

private:
    std::vector<parameter> parameters() override;
    DVector wrap(double s, double e, double t) const override;
    std::optional<DVector> unwrap(const DVector& point) const override;
    void load_profile_file_name(const archiver& ar);
    // The sample on which a row's t falls, and the row, with its fraction, of a position among the samples.
    int sample_at(double t) const;
    double row_of_sample(double position) const;
    // The row, with its fraction, and the elevation of a point on the cells around a row, in the column at `s`.
    std::optional<DPoint> between_posts(const DVector& point, double s, double near_row) const;

    std::vector<FPoint> samples_;  // one more than sample_count_, so that each has a successor
    int sample_count_ = 0;
    double angle_step_ = 0;
};

}  // namespace quorin
