// Where the pixels of a heightfield or an image lie on the ground: ground = spacing × pixel + origin on each axis, the
// origin being the centre of pixel 0. In a DPoint, y is the north-south coordinate z.
//
// There are three kinds: raster_hf_coordsys and local_hf_coordsys (simple_coordsys.h), and dem_coordsys.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "foundation/archive/archivable.h"
#include "foundation/geometry/int_rect.h"
#include "foundation/geometry/vector.h"
#include "foundation/objects/generic_object.h"
#include "georef/coordsys/digital_axis.h"
#include "georef/coordsys/elevation_coordsys.h"
#include "georef/ground_axis.h"
#include "georef/units/unit.h"

namespace quorin {

// Owners store this beside the system's own items, and hand it to create() before they load those.
enum class coordsys_kind : std::int32_t { raster = 0, local = 1, dem = 2 };

// In GDAL's order: origin x, spacing x, 0, origin z, 0, spacing z.
using geotransform = std::array<double, 6>;

class heightfield_coordsys : public generic_object, public archivable {
public:
    static constexpr std::size_t max_name_length = 31;

    std::string name;

    // The axes need the raster's size, so the owner sets this first. A copy goes on asking the same source until its
    // new owner sets another.
    std::function<int_size()> raster_size_source;

    static std::unique_ptr<heightfield_coordsys> create(coordsys_kind kind);

    // Threads may clone one system at the same time.
    virtual std::unique_ptr<heightfield_coordsys> clone() const = 0;

    // Takes what all kinds have: the name, the axes, the size source and the elevation mapping.
    void copy_from(const heightfield_coordsys& other);

    // Compares the unit, origins and spacings, and the elevation mappings if this system has one.
    bool equals(const heightfield_coordsys& other) const;

    virtual coordsys_kind kind() const = 0;
    virtual const char* kind_name() const = 0;
    bool has_ground_coordinates() const { return kind() != coordsys_kind::raster; }

    virtual std::string wkt() const = 0;
    virtual void validate() {}  // after the definition has changed
    virtual bool is_valid() const;

    // The raster. Without a source these throw null_pointer_argument.

    void set_raster_size(int_size size);  // a source that always answers this
    int_size raster_size() const;
    int raster_width() const { return raster_size().width; }
    int raster_breadth() const { return raster_size().height; }
    int pixel_count(ground_axis along) const { return along == ground_axis::x ? raster_width() : raster_breadth(); }
    bool is_inside(DPoint pixel) const;

    // Call before the raster is resized: it goes on covering the same ground.
    void fit_to_raster(int width, int breadth);

    // The axes

    digital_axis& axis(ground_axis which) { return axes_[static_cast<std::size_t>(which)]; }
    const digital_axis& axis(ground_axis which) const { return axes_[static_cast<std::size_t>(which)]; }

    virtual double origin(ground_axis along) const { return axis(along).start(pixel_count(along)); }
    virtual double spacing(ground_axis along) const { return axis(along).spacing(pixel_count(along)); }
    double extent(ground_axis along) const { return axis(along).extent(pixel_count(along)); }
    void set_origin(ground_axis along, double value) { axis(along).set_start(value, pixel_count(along)); }
    void set_spacing(ground_axis along, double value) { axis(along).set_spacing(value, pixel_count(along)); }
    void set_extent(ground_axis along, double value) { axis(along).set_extent(value, pixel_count(along)); }

    double origin_x() const { return origin(ground_axis::x); }
    double origin_z() const { return origin(ground_axis::z); }
    double spacing_x() const { return spacing(ground_axis::x); }
    double spacing_z() const { return spacing(ground_axis::z); }
    double extent_x() const { return extent(ground_axis::x); }
    double extent_z() const { return extent(ground_axis::z); }
    void set_origin_x(double value) { set_origin(ground_axis::x, value); }
    void set_origin_z(double value) { set_origin(ground_axis::z, value); }
    void set_spacing_x(double value) { set_spacing(ground_axis::x, value); }
    void set_spacing_z(double value) { set_spacing(ground_axis::z, value); }
    void set_extent_x(double value) { set_extent(ground_axis::x, value); }
    void set_extent_z(double value) { set_extent(ground_axis::z, value); }

    virtual void offset(double dx, double dz);  // of the origins
    virtual void scale(double sx, double sz);   // of the spacings

    // Based on pixel centres, unlike those of GDAL's datasets: see extents_corner_to_center.
    geotransform get_geotransform() const;
    void set_geotransform(const geotransform& transform);

    // Units. Apart from linear_unit, these mean nothing to the raster kind, which throws function_not_supported.

    virtual const measurement::unit& linear_unit() const = 0;  // of ground coordinates; degrees too
    virtual void set_linear_unit(const measurement::unit& unit) = 0;
    virtual std::span<const std::string_view> selectable_units() const = 0;
    virtual double units_per_metre(const measurement::unit& unit) const = 0;
    double metres_per_unit(const measurement::unit& unit) const { return 1 / units_per_metre(unit); }
    virtual double metres_per_pixel(ground_axis along) const = 0;
    double mean_metres_per_pixel() const;

    // From pixels to the ground

    double pixel_to_ground(double pixel, ground_axis along) const { return spacing(along) * pixel + origin(along); }
    DPoint pixel_to_ground(DPoint pixel) const;
    void pixels_to_ground(std::span<double> xs, std::span<double> zs) const;  // in place
    double pixel_span_to_ground(double pixels, ground_axis along) const;      // never negative

    // From the ground to pixels. These need prepare() after every change of the axes or the unit; without it, or with
    // a spacing of 0, they throw text_error "can't map coordinate".

    virtual void prepare();
    bool compute_inverse_geotransform();
    DPoint ground_to_pixel(DPoint ground) const;
    void ground_to_pixel_many(std::span<double> xs, std::span<double> zs) const;  // in place

    // The elevation mapping; null when there is none. A system that was loaded always has one.

    elevation_coordsys* elevation() { return elevation_.get(); }
    const elevation_coordsys* elevation() const { return elevation_.get(); }
    void enable_elevation_mapping(bool on);

    // The properties "class", "units", "units_singular" and "units_plural", and the child "vertcs". Other names throw
    // invalid_argument.
    property_value get_property(std::string_view property) const override;
    generic_object* find_child(std::string_view child) override;

    void archive(const archiver& ar) override;
    virtual std::size_t memory_size() const;

protected:
    heightfield_coordsys() = default;
    heightfield_coordsys(const heightfield_coordsys& other) : generic_object(), archivable() { copy_from(other); }
    heightfield_coordsys& operator=(const heightfield_coordsys& other);

    // By the axes as of the last prepare().
    void pixels_to_ground_cached(std::span<double> xs, std::span<double> zs) const;

private:
    const geotransform& inverse_geotransform() const;

    std::array<digital_axis, 2> axes_;
    std::unique_ptr<elevation_coordsys> elevation_;
    geotransform cached_{};
    std::optional<geotransform> inverse_;
};

// Whether its ground coordinates are longitudes and latitudes.
bool is_geographic(const heightfield_coordsys& cs);

// Makes `target`, a copy of `source`, describe that rectangle of the raster. Unless it is the whole raster, `target`
// reports the rectangle's size (at least 2 by 2) until its owner sets a size source again.
void crop_heightfield_coordsys(const heightfield_coordsys& source, heightfield_coordsys& target, const int_rect& rect);

// GDAL's datasets start at the outer corner of the first pixel, we at its centre.
[[nodiscard]] geotransform extents_corner_to_center(geotransform transform);
[[nodiscard]] geotransform extents_center_to_corner(geotransform transform);

// The centres of the first and the last pixel.
struct ground_bounds {
    double x0 = 0;
    double z0 = 0;
    double x1 = 0;
    double z1 = 0;
};

ground_bounds metric_bounds(const heightfield_coordsys& cs);  // in metres

}  // namespace quorin
