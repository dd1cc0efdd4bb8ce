// A coordinate system with a place on the Earth: longitudes and latitudes on a datum, or a projection of them.
//
// The definition is kept as its well-known text, along with the answers to the usual questions. Those and copying cost
// nothing; OGR is called only to change the definition or to convert points. A definition whose datum or projection we
// do not support is cleared, and conversions then fail.
#pragma once

#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "georef/coordsys/heightfield_coordsys.h"
#include "georef/geodesy/projections.h"

namespace quorin {

class geographic_transform;
struct srs_definition;

// In degrees, whatever the datum counts in.
struct lon_lat {
    double lon = 0;
    double lat = 0;

    double along(ground_axis axis) const { return axis == ground_axis::x ? lon : lat; }
};

class dem_coordsys final : public heightfield_coordsys {
public:
    dem_coordsys();  // WGS 84, UTM zone 1 north
    dem_coordsys(const dem_coordsys& other);
    dem_coordsys& operator=(const dem_coordsys& other);
    ~dem_coordsys() override;

    std::unique_ptr<heightfield_coordsys> clone() const override;
    coordsys_kind kind() const override { return coordsys_kind::dem; }
    const char* kind_name() const override { return "Geographic"; }

    // The definition

    std::string wkt() const override;  // empty once cleared
    void set_wkt(std::string_view text);
    void validate() override;
    bool is_valid() const override;  // also: all four corners have a longitude and latitude

    int datum_code() const;    // one of supported_datums(), or 0
    void set_datum(int code);  // keeps the projection; a code that OGR does not know is no error
    void set_geographic_from_datum(int code);

    const std::string& projection_name() const;
    projection projection_type() const;
    void set_projection_type(projection type);  // with its default parameters

    int utm_zone() const;  // negative in the south; 0 when not UTM
    bool is_utm() const { return utm_zone() != 0; }
    void set_utm_zone(int zone);

    // Without a unit, the zone's own.
    void set_state_plane(int zone, bool nad83, const char* units_name = nullptr, double units_factor = 0);

    const std::vector<projection_parameter>& parameters() const;
    std::size_t parameter_count() const { return parameters().size(); }

    // In the order of parameters(). Throws text_error "Bad projection", and changes nothing, when there is no
    // definition or a value is no number.
    void set_parameters(std::span<const std::string> values);

    // Units and sizes

    const measurement::unit& linear_unit() const override;  // "px" for one that we have no name for
    void set_linear_unit(const measurement::unit& unit) override;
    std::span<const std::string_view> selectable_units() const override { return measurement::ground_unit_labels(); }
    double units_per_metre(const measurement::unit& unit) const override;
    double angular_unit_in_degrees() const;  // 1, but the Paris datums count in grads

    double metres_per_pixel(ground_axis along) const override;  // at the raster's centre; exact only on UTM
    double degrees_per_pixel(ground_axis along) const;
    double mean_degrees_per_pixel() const;
    double metres_per_degree(ground_axis along) const { return metres_per_pixel(along) / degrees_per_pixel(along); }
    double mean_metres_per_degree() const;

    // Conversions. They throw text_error "can't create transformation" or "can't convert coord". Threads that share a
    // system take turns, so give each its own clone for bulk work.

    lon_lat to_geographic(DPoint ground) const;
    DPoint from_geographic(lon_lat place) const;
    lon_lat pixel_to_geographic(DPoint pixel) const { return to_geographic(pixel_to_ground(pixel)); }

    // These use the axes as of the last prepare(), and throw "can't convert coordinate". Arrays are converted in place.

    void prepare() override;
    void pixel_to_geographic_cached(std::span<double> xs, std::span<double> zs) const;
    void geographic_to_pixel_cached(std::span<double> lons, std::span<double> lats) const;

    void archive(const archiver& ar) override;
    std::size_t memory_size() const override;

private:
    void define(std::shared_ptr<const srs_definition> definition);
    void define_if_supported(std::shared_ptr<const srs_definition> definition);
    geographic_transform& transform() const;

    std::shared_ptr<const srs_definition> definition_;         // never null
    mutable std::unique_ptr<geographic_transform> transform_;  // made when first needed
    mutable std::mutex transform_mutex_;
};

// Null for the other kinds.
inline const dem_coordsys* as_dem(const heightfield_coordsys& cs) {
    return dynamic_cast<const dem_coordsys*>(&cs);
}

inline dem_coordsys* as_dem(heightfield_coordsys& cs) {
    return dynamic_cast<dem_coordsys*>(&cs);
}

}  // namespace quorin
