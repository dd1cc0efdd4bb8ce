// The base shapes that sweep an arc about an axis through the origin. Lengths are in scene units, angles in radians.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "foundation/numbers/angles.h"
#include "scene/base_shapes/hf_uv_map.h"

namespace quorin {

class curved_hf_uv_map : public hf_uv_map {
public:
    float arc = two_pi;

    bool uses_slabs() const override { return true; }
    std::string_view validate() const override;
    void set_size(int width, int breadth, const heightfield_coordsys* coordsys = nullptr) override;
    DVector offset() const override { return {}; }

protected:
    // The cosine and sine of an angle swept along the arc.
    struct bearing {
        double cos;
        double sin;

        explicit bearing(double radians);

        // Columns start on the negative x axis and go round through the positive z axis.
        DVector about_y(double x_radius, double y, double z_radius) const {
            return {-cos * x_radius, y, sin * z_radius};
        }
        // Rows start at the top and go round through the positive z axis.
        DVector about_x(double x, double y_radius, double z_radius) const {
            return {x, cos * y_radius, sin * z_radius};
        }
    };

    // `s` runs from 0 to 1 over the columns, and `t` over the rows.
    virtual DVector wrap(double s, double e, double t) const = 0;
    // The other way: (s, e, t) of a model point, or none.
    virtual std::optional<DVector> unwrap(const DVector& point) const = 0;

    // atan2(z, x), but 0 on the axis itself: every column or row maps there alike, and a zero of either sign would
    // otherwise turn it half a turn, beyond a short arc.
    static double angle_about_axis(double x, double z);
    // The s or t of such an angle along the arc.
    double along_arc(double angle) const;

    // The t of one row.
    double row_step() const { return row_step_; }

    // A direction of no length leaves the point where it is.
    static DVector displaced(const DVector& point, double distance, const DVector& direction);

    parameter arc_parameter() { return {"arc", "Arc:", &arc, parameter::unit::angle}; }

private:
    DVector map(double u, double e, double v) const final;
    std::optional<DVector> unmap(const DVector& point) const final;

    double column_step_ = 0;
    double row_step_ = 0;
};

// Row 0 is the north pole.
class sphere_hf_uv_map : public uv_map_of_kind<sphere_hf_uv_map, uv_map_kind::sphere, curved_hf_uv_map> {
public:
    FVector radius{50, 50, 50};

protected:
    std::vector<parameter> parameters() override;
    DVector above_sphere(double longitude, double colatitude, double e) const;
    // The longitude, the height and the colatitude of a point, the height along the line from the centre.
    std::optional<DVector> beneath(const DVector& point) const;

private:
    DVector wrap(double s, double e, double t) const override;
    std::optional<DVector> unwrap(const DVector& point) const override;
};

// A band of a sphere. A small one is turned face up and lowered onto the origin, where it lies like flat terrain.
class sphere_section_hf_uv_map
    : public uv_map_of_kind<sphere_section_hf_uv_map, uv_map_kind::sphere_section, sphere_hf_uv_map> {
public:
    float south_colatitude = pi;  // from the north pole
    float north_colatitude = 0;

    bool is_small_section() const;

    bool supports_coordsys() const override { return true; }
    std::string_view validate() const override;
    void set_size(int width, int breadth, const heightfield_coordsys* coordsys = nullptr) override;
    void archive(const archiver& ar) override;
    void build_panel(dialog_form& form) override;

private:
    DVector wrap(double s, double e, double t) const override;
    std::optional<DVector> unwrap(const DVector& point) const override;
    void fit_to_earth(const heightfield_coordsys& coordsys);

    bearing middle_{0};  // the colatitude halfway between the two
};

// Row 0 is the top edge.
class cylinder_hf_uv_map : public uv_map_of_kind<cylinder_hf_uv_map, uv_map_kind::cylinder, curved_hf_uv_map> {
public:
    float x_radius = 50;
    float height = 100;
    float z_radius = 50;

private:
    std::vector<parameter> parameters() override;
    DVector wrap(double s, double e, double t) const override;
    std::optional<DVector> unwrap(const DVector& point) const override;
};

class horz_cylinder_hf_uv_map
    : public uv_map_of_kind<horz_cylinder_hf_uv_map, uv_map_kind::horz_cylinder, curved_hf_uv_map> {
public:
    float length = 100;
    float y_radius = 50;
    float z_radius = 50;

private:
    std::vector<parameter> parameters() override;
    DVector wrap(double s, double e, double t) const override;
    std::optional<DVector> unwrap(const DVector& point) const override;
};

// Row 0 is the apex.
class cone_hf_uv_map : public uv_map_of_kind<cone_hf_uv_map, uv_map_kind::cone, cylinder_hf_uv_map> {
    // The point `down` of the way from the apex to the base.
    DVector surface(const bearing& around, double down) const;
    DVector wrap(double s, double e, double t) const override;
    std::optional<DVector> unwrap(const DVector& point) const override;
};

// The last column is the apex.
class horz_cone_hf_uv_map : public uv_map_of_kind<horz_cone_hf_uv_map, uv_map_kind::horz_cone, curved_hf_uv_map> {
public:
    float length = 100;
    float y_radius = 50;
    float z_radius = 50;

private:
    std::vector<parameter> parameters() override;
    // The point `along` the way from the base to the apex.
    DVector surface(const bearing& around, double along) const;
    DVector wrap(double s, double e, double t) const override;
    std::optional<DVector> unwrap(const DVector& point) const override;
};

// Row 0 is the centre, and elevations are plain heights.
class disc_hf_uv_map : public uv_map_of_kind<disc_hf_uv_map, uv_map_kind::disc, curved_hf_uv_map> {
public:
    float x_radius = 50;
    float y_scale = 1;
    float z_radius = 50;

private:
    std::vector<parameter> parameters() override;
    DVector wrap(double s, double e, double t) const override;
    std::optional<DVector> unwrap(const DVector& point) const override;
};

}  // namespace quorin
