// The heightfield's surface as the reference shapes see it: in scene coordinates, and in the scene's unlit colours.
#pragma once

#include <optional>

#include "heightfield/surface/geometry_obtainer.h"
#include "views/shading/hf_shading_context.h"

namespace mesaform {

class scene_hf_geom : public quorin::hf_geometry_obtainer {
public:
    explicit scene_hf_geom(view& shown);

    void obtain(quorin::FPoint uv, quorin::FVector* point, quorin::FVector* normal) const override;
    void color_at(const quorin::FVector& point, quorin::_RGBcolor& color) override;
    void begin() override;
    void end() override { shading_.reset(); }

private:
    view& view_;
    std::optional<hf_shading_context> shading_;
};

}  // namespace mesaform
