// Switches how a heightfield computes its normals, for the duration of a render.
#pragma once

#include "heightfield/heightfield.h"

namespace quorin {

class normal_method_scope {
public:
    normal_method_scope(heightfield& grid, normal_method method, bool interpolate)
        : grid_(grid), saved_method_(grid.normal_comp_method()), saved_interpolate_(grid.interpolates_normals()) {
        apply(method, interpolate);
    }
    ~normal_method_scope() { apply(saved_method_, saved_interpolate_); }

    normal_method_scope(const normal_method_scope&) = delete;
    normal_method_scope& operator=(const normal_method_scope&) = delete;

private:
    void apply(normal_method method, bool interpolate) {
        grid_.set_normal_comp_method(method);
        grid_.set_interpolate_normals(interpolate);
    }

    heightfield& grid_;
    normal_method saved_method_;
    bool saved_interpolate_;
};

}  // namespace quorin
