// Base shapes: the surfaces onto which the scene wraps the heightfield. A map takes (column u, elevation e, row v) to a
// point of the scene, with the elevation pushing it away from the surface.
//
// This class is the default, flat shape; the others are in plane_map.h, curved_maps.h and lathe_map.h. Call set_size
// before mapping. Mapping changes nothing, so threads may share a map.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "foundation/archive/archivable.h"
#include "foundation/geometry/vector.h"

namespace quorin {

class dialog_form;
class heightfield_coordsys;

// Stored in view files.
enum class uv_map_kind : std::int32_t {
    flat = 0,
    plane = 1,
    sphere = 2,
    sphere_section = 3,
    cylinder = 4,
    horz_cylinder = 5,
    cone = 6,
    horz_cone = 7,
    disc = 8,
    lathe = 9,
};

inline constexpr int uv_map_kind_count = 10;

class hf_uv_map : public archivable {
public:
    // Lets set_size take the shape's measures from the heightfield's coordinate system. It is not stored.
    bool use_coordsys = false;

    virtual uv_map_kind kind() const { return uv_map_kind::flat; }
    std::string_view name() const;  // of its picture
    std::string_view display_name() const;
    virtual std::unique_ptr<hf_uv_map> clone() const;

    virtual bool uses_slabs() const { return false; }  // true of the curved shapes
    virtual bool supports_coordsys() const { return false; }

    // Why the settings are not usable, without a final period; empty when they are.
    virtual std::string_view validate() const { return {}; }

    // Mapping

    virtual void set_size(int width, int breadth, const heightfield_coordsys* coordsys = nullptr);
    int width() const { return width_; }
    int breadth() const { return breadth_; }

    // A scene point is the model point moved by the offset, which puts the shape's centre at the origin.
    FVector map_model_point(double u, double e, double v) const { return map(u, e, v).as<float>(); }
    FVector map_scene_point(double u, double e, double v) const { return (map(u, e, v) + offset()).as<float>(); }
    virtual DVector offset() const;
    void apply_gl_offset() const;

    // The model points of row `v`, one for each elevation, in the columns first_u, first_u + u_step and so on.
    void map_model_row(int first_u, int u_step, double v, std::span<const float> elevations,
                       std::span<FVector> points) const;

    // The unit direction in which the elevation moves a point; straight up where it moves it nowhere.
    FVector displacement_direction(double u, double v) const;

    // The grid position (u, e, v) that maps onto a scene point, or none where the shape's measures leave it open. A
    // point off the shape, such as one between mapped posts, gives the position it lies above or below. A whole turn
    // is counted from column or row 0; a point beyond a shorter arc's ends lies before the first or after the last.
    std::optional<DVector> grid_position(const FVector& scene_point) const;

    // Settings

    // Stores the kind as the item "class", but does not load it: the reader needs it first, to make the map.
    void archive(const archiver& ar) override;

    // Adds the shape's own controls. Saving the form reads them back into this map, without any check.
    virtual void build_panel(dialog_form& form);

protected:
    struct parameter {
        enum class unit { plain, angle, colatitude };  // the last two are held in radians and shown in degrees

        std::string_view key;
        std::string_view label;
        float* value;
        unit measured_as = unit::plain;
    };

    // In the order in which they are stored and shown.
    virtual std::vector<parameter> parameters() { return {}; }
    static void add_field(dialog_form& form, const parameter& item);

    virtual DVector map(double u, double e, double v) const { return {u, e, v}; }
    // The other way, from a model point.
    virtual std::optional<DVector> unmap(const DVector& point) const { return point; }

private:
    int width_ = 0;
    int breadth_ = 0;
};

// Gives a shape its kind and its clone.
template <class Self, uv_map_kind Kind, class Base = hf_uv_map>
class uv_map_of_kind : public Base {
public:
    uv_map_kind kind() const override { return Kind; }
    std::unique_ptr<hf_uv_map> clone() const override {
        return std::make_unique<Self>(static_cast<const Self&>(*this));
    }
};

// Null for a number that is no kind.
std::unique_ptr<hf_uv_map> make_hf_uv_map(uv_map_kind kind);
std::unique_ptr<hf_uv_map> make_hf_uv_map_by_class(std::int32_t class_id);

}  // namespace quorin
