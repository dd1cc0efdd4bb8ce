// The flat base shape with a scale for each axis.
#pragma once

#include <vector>

#include "scene/base_shapes/hf_uv_map.h"

namespace quorin {

// Multiplies column, elevation and row by their own factors, and divides by them on the way back.
// map may do nothing but scale, because map_model_row reads the factors from map(1, 1, 1).
class plane_hf_uv_map : public uv_map_of_kind<plane_hf_uv_map, uv_map_kind::plane> {
public:
    FVector scale{1, 1, 1};

    bool supports_coordsys() const override { return true; }
    void set_size(int width, int breadth, const heightfield_coordsys* coordsys = nullptr) override;
    DVector offset() const override;

private:
    std::vector<parameter> parameters() override;
    DVector map(double u, double e, double v) const override { return {u * scale.x, e * scale.y, v * scale.z}; }
    std::optional<DVector> unmap(const DVector& point) const override;
};

}  // namespace quorin
