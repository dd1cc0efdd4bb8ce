// Switches how a heightfield computes its normals, for the duration of a render.
#pragma once

#include "heightfield/heightfield.h"
#include "heightfield/surface/normals.h"

namespace quorin {

// Reads the grid's settings before overwriting them and puts them back on destruction. The grid
// must outlive the scope, and nested scopes must end in reverse order for the first settings to
// return.
class normal_method_scope {
public:
    normal_method_scope(heightfield& grid, normal_method method, bool interpolate)
        : grid_(grid), saved_method_(normal_comp_method(grid)), saved_interpolate_(interpolates_normals(grid)) {
        apply(method, interpolate);
    }
    ~normal_method_scope() { apply(saved_method_, saved_interpolate_); }

    // A copy would restore the saved settings a second time, at its own end.
    normal_method_scope(const normal_method_scope&) = delete;
    normal_method_scope& operator=(const normal_method_scope&) = delete;

private:
    void apply(normal_method method, bool interpolate) {
        set_normal_comp_method(grid_, method);
        set_interpolate_normals(grid_, interpolate);
    }

    heightfield& grid_;
    normal_method saved_method_;
    bool saved_interpolate_;
};

}  // namespace quorin
