#include "foundation/geometry/matrix.h"

#include <cmath>
#include <utility>

#include "foundation/errors/exceptions.h"

namespace quorin {

namespace {

constexpr float shortest_direction = 1e-6f;
constexpr double least_determinant = 1e-8;

std::pair<float, float> sine_and_cosine(float degrees) {
    const double radians = to_radians(degrees);
    return {static_cast<float>(std::sin(radians)), static_cast<float>(std::cos(radians))};
}

// Each of the two keeps to the side that it pointed to, so a mirrored matrix stays mirrored.
template <class Real>
void square_up(vector3<Real>& right, vector3<Real>& up, const vector3<Real>& forward) {
    right.set_oriented_cross(right, up, forward);
    up.set_oriented_cross(up, right, forward);
}

}  // namespace

void CFMatrix::set_axis_rotation(const FVector& axis, float degrees) {
    const auto [x, y, z] = axis.normalized();
    const auto [s, c] = sine_and_cosine(degrees);
    const float k = 1 - c;
    right.set(x * x + (1 - x * x) * c, x * y * k + z * s, x * z * k - y * s);
    up.set(x * y * k - z * s, y * y + (1 - y * y) * c, y * z * k + x * s);
    forward.set(x * z * k + y * s, y * z * k - x * s, z * z + (1 - z * z) * c);
}

void CFMatrix::set_from_angles(const FVector& degrees) {
    const auto [sa, ca] = sine_and_cosine(degrees.x);
    const auto [sb, cb] = sine_and_cosine(degrees.y);
    const auto [sc, cc] = sine_and_cosine(degrees.z);
    right.set(sa * sb * sc + cb * cc, sa * sc * cb - sb * cc, sc * ca);
    up.set(sb * ca, cb * ca, -sa);
    forward.set(sa * sb * cc - sc * cb, sb * sc + sa * cb * cc, cc * ca);
}

void CFMatrix::set_product(const CFMatrix& first, const CFMatrix& second) {
    *this = {second.transform(first.right), second.transform(first.up), second.transform(first.forward)};
}

void CFMatrix::rotate_about_axis(const FVector& axis, float degrees) {
    CFMatrix rotation;
    rotation.set_axis_rotation(axis, degrees);
    set_product(*this, rotation);
}

void CFMatrix::transpose() {
    std::swap(right.y, up.x);
    std::swap(right.z, forward.x);
    std::swap(up.z, forward.y);
}

void CFMatrix::invert() {
    CDMatrix old;
    old.assign(*this);
    const double determinant = dot(old.right, cross(old.up, old.forward));
    if (std::abs(determinant) < least_determinant) throw math_error();

    const auto row = [&](const DVector& a, const DVector& b) { return (cross(a, b) / determinant).as<float>(); };
    *this = {row(old.up, old.forward), row(old.forward, old.right), row(old.right, old.up)};
    transpose();
}

void CFMatrix::orthonormalize() {
    forward.normalize();
    square_up(right, up, forward);
}

FVector CFMatrix::rotate_vector(const FVector& v) const {
    const float length = v.length();
    return length < shortest_direction ? v : transform(v / length) * length;
}

std::array<double, 16> CFMatrix::get_matrix4d() const {
    return {right.x, right.y, right.z, 0, up.x, up.y, up.z, 0, forward.x, forward.y, forward.z, 0, 0, 0, 0, 1};
}

std::string CFMatrix::axis_text(matrix_axis which, double scale) const {
    CDMatrix precise;
    precise.assign(*this);
    precise.orthogonalize();
    return precise.axis_text(which, scale);
}

generic_object* CFMatrix::find_child(std::string_view name) {
    if (name == "right") return &right;
    if (name == "up") return &up;
    if (name == "forward") return &forward;
    return generic_object::find_child(name);
}

void CDMatrix::assign(const CFMatrix& source) {
    *this = {source.right.as<double>(), source.up.as<double>(), source.forward.as<double>()};
}

void CDMatrix::orthogonalize() {
    square_up(right, up, forward);
}

std::string CDMatrix::axis_text(matrix_axis which, double scale) const {
    return format_precise(which == matrix_axis::forward ? forward : which == matrix_axis::up ? up : right, scale);
}

FVector rotate_point_about_axis(const FVector& point, const FVector& centre, const FVector& axis, float degrees) {
    CFMatrix rotation;
    rotation.set_axis_rotation(axis, degrees);
    return rotation.rotate_vector(point - centre) + centre;
}

FVector align_to_normal(const FVector& vector, const FVector& unit_normal) {
    constexpr FVector up = FVector::unit_y();
    if (vector == up) return unit_normal;
    if (unit_normal == up) return vector;

    // A vertical normal gives no axis; any level one will do for it.
    const FVector axis = cross(unit_normal, up);
    CFMatrix tilt;
    tilt.set_axis_rotation(axis.length() > 0 ? axis.normalized() : FVector::unit_x(), -unit_normal.angle_to(up));
    return tilt.transform(vector);
}

}  // namespace quorin
