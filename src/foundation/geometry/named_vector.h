// Points and vectors whose components can also be read by name, as the properties "x", "y" and "z".
#pragma once

#include <concepts>
#include <string_view>

#include "foundation/geometry/vector.h"
#include "foundation/objects/generic_object.h"

namespace quorin {

struct CFPoint : FPoint, generic_object {
    CFPoint() = default;
    CFPoint(float x_value, float y_value) : FPoint{x_value, y_value} {}
    CFPoint(FPoint point) : FPoint(point) {}

    property_value get_property(std::string_view name) const override {
        if (name == "x") return double{x};
        if (name == "y") return double{y};
        return generic_object::get_property(name);
    }
};

template <std::floating_point Real>
struct named_vector : vector3<Real>, generic_object {
    named_vector() = default;
    named_vector(Real x_value, Real y_value, Real z_value) : vector3<Real>{x_value, y_value, z_value} {}
    named_vector(const vector3<Real>& vector) : vector3<Real>(vector) {}

    property_value get_property(std::string_view name) const override {
        if (name == "x") return double{this->x};
        if (name == "y") return double{this->y};
        if (name == "z") return double{this->z};
        return generic_object::get_property(name);
    }
};

using CFVector = named_vector<float>;
using CDVector = named_vector<double>;

}  // namespace quorin
