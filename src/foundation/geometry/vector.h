// Points in the plane and vectors in space, as plain values. +Y is up, and angles are in degrees.
#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <span>
#include <string>

#include "foundation/numbers/angles.h"

namespace quorin {

template <std::floating_point Real>
struct vector2 {
    Real x = 0;
    Real y = 0;

    Real length() const { return std::sqrt(x * x + y * y); }

    friend constexpr bool operator==(vector2, vector2) = default;
    friend constexpr vector2 operator-(vector2 v) { return {-v.x, -v.y}; }
    friend constexpr vector2 operator+(vector2 a, vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr vector2 operator-(vector2 a, vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr vector2 operator*(vector2 v, Real factor) { return {v.x * factor, v.y * factor}; }
    friend constexpr vector2 operator*(Real factor, vector2 v) { return v * factor; }
    friend constexpr vector2 operator/(vector2 v, Real divisor) { return {v.x / divisor, v.y / divisor}; }
    constexpr vector2& operator+=(vector2 other) { return *this = *this + other; }
    constexpr vector2& operator-=(vector2 other) { return *this = *this - other; }

    friend constexpr Real dot(vector2 a, vector2 b) { return a.x * b.x + a.y * b.y; }
};

using FPoint = vector2<float>;
using DPoint = vector2<double>;

template <std::floating_point Real>
struct vector3 {
    Real x = 0;
    Real y = 0;
    Real z = 0;

    static constexpr vector3 unit_x() { return {1, 0, 0}; }
    static constexpr vector3 unit_y() { return {0, 1, 0}; }
    static constexpr vector3 unit_z() { return {0, 0, 1}; }

    constexpr void set(Real new_x, Real new_y, Real new_z) { *this = {new_x, new_y, new_z}; }

    // The same vector in another precision.
    template <std::floating_point Other>
    constexpr vector3<Other> as() const {
        return {static_cast<Other>(x), static_cast<Other>(y), static_cast<Other>(z)};
    }

    // Squaring overflows for a float vector longer than some 1.8e19, as from a far light to the ground: such a one is
    // scaled down first. Shorter ones keep the plain sum of squares, to the last bit.
    Real length() const {
        const Real squared = dot(*this, *this);
        return squared <= std::numeric_limits<Real>::max() ? std::sqrt(squared) : scaled_length();
    }

    // None of these guards against a length of zero.
    constexpr void normalize_by(Real divisor) { *this = *this / divisor; }
    void normalize() { normalize_by(length()); }
    [[nodiscard]] vector3 normalized() const { return *this / length(); }

    // A triangle's unit normal, or straight up when it has no area. The two point opposite ways.
    void set_normal_of(const vector3& p0, const vector3& p1, const vector3& p2) {
        *this = cross(p1 - p0, p2 - p0).normalized_or_up();
    }
    void set_triangle_normal(std::span<const vector3, 3> points) {
        *this = cross(points[0] - points[1], points[2] - points[1]).normalized_or_up();
    }
    [[nodiscard]] vector3 normalized_or_up() const {
        const Real size = length();
        return size > 0 ? *this / size : unit_y();
    }

    // In degrees. Without `normalize_first`, both are taken to be unit vectors.
    Real angle_to(const vector3& other, bool normalize_first = false) const {
        const double cosine = normalize_first ? dot(normalized(), other.normalized()) : dot(*this, other);
        return static_cast<Real>(to_degrees(std::acos(cosine >= -1 ? std::min(cosine, 1.0) : -1.0)));
    }

    // a x b, reversed unless it agrees well with `reference`. Only a float vector is normalised afterwards.
    void set_oriented_cross(const vector3& reference, const vector3& a, const vector3& b) {
        const vector3 product = cross(a, b);
        *this = dot(product, reference) >= Real{0.5} ? product : -product;
        if constexpr (std::same_as<Real, float>) normalize();
    }

    friend constexpr bool operator==(const vector3&, const vector3&) = default;
    friend constexpr vector3 operator-(const vector3& v) { return {-v.x, -v.y, -v.z}; }
    friend constexpr vector3 operator+(const vector3& a, const vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr vector3 operator-(const vector3& a, const vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr vector3 operator*(const vector3& v, Real s) { return {v.x * s, v.y * s, v.z * s}; }
    friend constexpr vector3 operator*(Real s, const vector3& v) { return v * s; }
    friend constexpr vector3 operator/(const vector3& v, Real s) { return {v.x / s, v.y / s, v.z / s}; }
    constexpr vector3& operator+=(const vector3& other) { return *this = *this + other; }
    constexpr vector3& operator-=(const vector3& other) { return *this = *this - other; }
    constexpr vector3& operator*=(Real factor) { return *this = *this * factor; }
    constexpr vector3& operator/=(Real divisor) { return *this = *this / divisor; }

    friend constexpr Real dot(const vector3& a, const vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    friend constexpr vector3 cross(const vector3& a, const vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }

private:
    // Infinite or not a number stays so.
    [[gnu::cold, gnu::noinline]] Real scaled_length() const {
        const Real largest = std::max({std::abs(x), std::abs(y), std::abs(z)});
        if (!std::isfinite(largest) || std::isnan(x + y + z)) return std::sqrt(dot(*this, *this));
        const vector3 within = *this / largest;
        return largest * std::sqrt(dot(within, within));
    }
};

using FVector = vector3<float>;
using DVector = vector3<double>;

// A unit vector in six bytes.
struct packed_normal {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t z = 0;

    void pack(const FVector& unit);
    FVector unpack() const;
};

// "< x, y, z >" with eleven decimals, each component multiplied by `scale`.
std::string format_precise(const DVector& vector, double scale = 1);

// Turns (x, y) about the origin, counter-clockwise when y points up. Quarter turns are exact.
void rotate_point_2d(double& x, double& y, double degrees);

[[nodiscard]] inline DPoint rotate_point_2d(DPoint point, double degrees) {
    rotate_point_2d(point.x, point.y, degrees);
    return point;
}

}  // namespace quorin
