/*
 * Relates a heightfield's pixels to longitude and latitude. A shared, constant srs_definition says
 * what the ground coordinates mean; setters edit a temporary spatial_reference, describe it as a
 * new definition and hand that to define(). The geographic_transform is a cache derived from the
 * definition: define() drops it when the definition changes, and transform() rebuilds it on
 * demand. Most setters also validate, which swaps an unsupported definition for an empty one
 * instead of reporting an error.
 */
#include "georef/coordsys/dem_coordsys.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/errors/exceptions.h"
#include "foundation/numbers/angles.h"
#include "georef/geodesy/datums.h"
#include "georef/geodesy/geographic_transform.h"
#include "georef/geodesy/spatial_reference.h"
#include "georef/geodesy/srs_definition.h"

namespace quorin {
namespace {

using enum ground_axis;

// The lengths of full circles, of which metres_per_pixel() takes the share that a pixel's degrees
// make up.
constexpr double equator_metres = 40075004;
constexpr double meridian_metres = 40007849;

const std::shared_ptr<const srs_definition>& no_definition() {
    // One shared object, so that define() recognizes a repeated reset by its pointer.
    static const auto empty = std::make_shared<const srs_definition>();
    return empty;
}

const std::shared_ptr<const srs_definition>& default_definition() {
    // Worked out at the first call and then shared by every default-constructed object.
    static const auto utm_1_north = [] {
        spatial_reference srs;
        srs.set_geographic(wgs84_datum);
        srs.set_utm_zone(1);
        return describe(srs);
    }();
    return utm_1_north;
}

}  // namespace

dem_coordsys::dem_coordsys() : definition_(default_definition()) {}

// The transform is not copied; the copy shares the definition and builds a transform of its own
// when it first needs one.
dem_coordsys::dem_coordsys(const dem_coordsys& other) : heightfield_coordsys(other), definition_(other.definition_) {}

dem_coordsys& dem_coordsys::operator=(const dem_coordsys& other) {
    copy_from(other);
    define(other.definition_);
    return *this;
}

dem_coordsys::~dem_coordsys() = default;

std::unique_ptr<heightfield_coordsys> dem_coordsys::clone() const {
    return std::make_unique<dem_coordsys>(*this);
}

void dem_coordsys::define(std::shared_ptr<const srs_definition> definition) {
    // Must come before the move, which empties the argument. Pointers are compared, not contents:
    // an equal definition in another object merely costs a rebuild. References got from
    // transform() end here.
    if (definition != definition_) transform_.reset();
    definition_ = std::move(definition);
}

void dem_coordsys::define_if_supported(std::shared_ptr<const srs_definition> definition) {
    define(std::move(definition));
    validate();
}

// Does not throw, so after a setter that ends here the caller has to look at the definition to
// learn whether its choice was accepted.
void dem_coordsys::validate() {
    if (datum_code() == 0 || projection_type() == projection::unknown) define(no_definition());
}

std::string dem_coordsys::wkt() const {
    return definition_->wkt;
}

void dem_coordsys::set_wkt(std::string_view text) {
    spatial_reference srs(text);
    srs.make_horizontal();
    define_if_supported(describe(srs));
}

bool dem_coordsys::is_valid() const {
    if (!heightfield_coordsys::is_valid()) return false;
    const double width = raster_width();
    const double breadth = raster_breadth();
    try {
        // Tries the outer corners of the raster, since a projection may fail at one edge and work
        // elsewhere. Only a text_error counts as "not valid"; other exceptions pass through.
        for (const DPoint corner : {DPoint{0, 0}, {width, 0}, {0, breadth}, {width, breadth}})
            pixel_to_geographic(corner);
        return true;
    } catch (const text_error&) {
        return false;
    }
}

int dem_coordsys::datum_code() const {
    return definition_->datum_code;
}

void dem_coordsys::set_datum(int code) {
    spatial_reference geographic;
    const bool is_known = geographic.set_geographic(code);
    // With no projection to preserve, the new geographic system replaces everything, even for an
    // unknown code, which is then left to validate().
    if (definition_->wkt.empty() || projection_type() == projection::geographic) {
        define(describe(geographic));
    } else if (is_known) {
        spatial_reference srs(definition_->wkt);
        // Swaps the datum beneath the projection and keeps the projection's own parameters. With
        // an unknown code a projected system stays as it was.
        srs.CopyGeogCSFrom(&geographic);
        define(describe(srs));
    }
    validate();
}

void dem_coordsys::set_geographic_from_datum(int code) {
    spatial_reference srs;
    const bool is_known = srs.set_geographic(code);
    // Takes effect before the throw, so a caller that catches the error finds the definition
    // already replaced.
    define(describe(srs));
    if (!is_known) throw text_error("Can't set geographical coordinate system from datum");
}

const std::string& dem_coordsys::projection_name() const {
    return definition_->projection_name;
}

projection dem_coordsys::projection_type() const {
    return definition_->projection_type;
}

void dem_coordsys::set_projection_type(projection type) {
    // Setting the present type again must not reset its parameters to the defaults.
    if (type == projection_type()) return;
    // Goes back to a plain geographic system first, so that nothing of the old projection is
    // carried into the new one. Throws if the datum is unknown.
    set_geographic_from_datum(datum_code());
    spatial_reference srs(definition_->wkt);
    srs.set_default_projection(type);
    define_if_supported(describe(srs));
}

int dem_coordsys::utm_zone() const {
    return definition_->utm_zone;
}

void dem_coordsys::set_utm_zone(int zone) {
    // A zone needs a datum beneath it; WGS 84 fills in when there is none.
    if (datum_code() == 0) set_datum(wgs84_datum);
    spatial_reference srs(definition_->wkt);
    srs.set_utm_zone(zone);
    define_if_supported(describe(srs));
}

void dem_coordsys::set_state_plane(int zone, bool nad83, const char* units_name, double units_factor) {
    spatial_reference srs;
    srs.set_state_plane(zone, nad83, units_name, units_factor);
    define_if_supported(describe(srs));
}

const std::vector<projection_parameter>& dem_coordsys::parameters() const {
    return definition_->parameters;
}

void dem_coordsys::set_parameters(std::span<const std::string> values) {
    spatial_reference srs(definition_->wkt);
    // The edits are made on a local copy, so bad values leave the present definition in force.
    if (!srs.set_parameters(values)) throw text_error("Bad projection");
    define(describe(srs));
}

const measurement::unit& dem_coordsys::linear_unit() const {
    return *definition_->unit;
}

void dem_coordsys::set_linear_unit(const measurement::unit& unit) {
    if (!unit.is_length() || unit == linear_unit() || is_geographic(*this)) return;
    spatial_reference srs(definition_->wkt);
    // The false easting and northing are in this unit too; left as they are, they would move the heightfield.
    srs.SetLinearUnitsAndUpdateParameters(unit.abbreviation, unit.factor);
    define_if_supported(describe(srs));
}

double dem_coordsys::units_per_metre(const measurement::unit& unit) const {
    // A degree has no fixed length, so the mean at this heightfield stands in for it. For a foot
    // of 0.3048 metres the result is about 3.28.
    return 1 / (unit == measurement::degree() ? mean_metres_per_degree() : unit.factor);
}

double dem_coordsys::angular_unit_in_degrees() const {
    return definition_->angular_unit_in_degrees;
}

double dem_coordsys::metres_per_pixel(ground_axis along) const {
    // UTM ground coordinates are lengths already, so no conversion is needed; the spacing may be
    // negative, the result is not.
    if (is_utm()) return std::abs(spacing(along)) * linear_unit().factor;

    const DPoint centre{raster_width() * 0.5, raster_breadth() * 0.5};
    const lon_lat here = pixel_to_geographic(centre);
    // One diagonal step from the centre serves both axes; the one asked for is picked out below.
    const lon_lat next = pixel_to_geographic({centre.x + 1, centre.y + 1});
    // Circles of latitude shrink towards the poles: at 60 degrees the sine is 0.5, and the circle
    // about 20,037,502 metres. North to south, the full meridian counts at any latitude.
    const double circle = along == x ? std::sin(to_radians(90 - here.lat)) * equator_metres : meridian_metres;
    return std::abs(next.along(along) - here.along(along)) / 360 * circle;
}

double dem_coordsys::degrees_per_pixel(ground_axis along) const {
    // From the first pixel to the last there is one step fewer than there are pixels: 101 pixels
    // over 2 degrees give 0.02. The lower limit of 1 prevents a division by zero for a single row
    // or column.
    const DPoint last{std::max(raster_width() - 1.0, 1.0), std::max(raster_breadth() - 1.0, 1.0)};
    const double degrees = pixel_to_geographic(last).along(along) - pixel_to_geographic({0, 0}).along(along);
    return std::abs(degrees) / (along == x ? last.x : last.y);
}

double dem_coordsys::mean_degrees_per_pixel() const {
    return (degrees_per_pixel(z) + degrees_per_pixel(x)) / 2;
}

double dem_coordsys::mean_metres_per_degree() const {
    return (metres_per_degree(z) + metres_per_degree(x)) / 2;
}

geographic_transform& dem_coordsys::transform() const {
    // Const methods fill the cache too, so the lock keeps two threads from both building it. It is
    // released before the transform is used.
    const std::lock_guard lock(transform_mutex_);
    if (!transform_) transform_ = std::make_unique<geographic_transform>(*definition_);
    return *transform_;
}

lon_lat dem_coordsys::to_geographic(DPoint ground) const {
    // Converts the by-value parameter in place, as two arrays of one element: x turns into the
    // longitude, y into the latitude.
    if (!transform().to_degrees({&ground.x, 1}, {&ground.y, 1})) throw text_error("can't convert coord");
    return {ground.x, ground.y};
}

DPoint dem_coordsys::from_geographic(lon_lat place) const {
    if (!transform().from_degrees({&place.lon, 1}, {&place.lat, 1})) throw text_error("can't convert coord");
    return {place.lon, place.lat};
}

void dem_coordsys::prepare() {
    heightfield_coordsys::prepare();
    // Called for its side effect: the transform is built now rather than during the first
    // conversion.
    transform();
}

void dem_coordsys::pixel_to_geographic_cached(std::span<double> xs, std::span<double> zs) const {
    // The spans are input and output at once: pixels become ground coordinates here and degrees in
    // the next step. If that fails, the caller's pixels are already gone.
    pixels_to_ground_cached(xs, zs);
    if (!transform().to_degrees(xs, zs)) throw text_error("can't convert coordinate");
}

void dem_coordsys::geographic_to_pixel_cached(std::span<double> lons, std::span<double> lats) const {
    // The same two steps in reverse, again in place.
    if (!transform().from_degrees(lons, lats)) throw text_error("can't convert coordinate");
    ground_to_pixel_many(lons, lats);
}

void dem_coordsys::archive(const archiver& ar) {
    heightfield_coordsys::archive(ar);
    std::string text = ar.storing() ? wkt() : std::string();
    ar.exchange_string("wkt", text);
    // Loading goes through set_wkt(), so a stored system is checked like a new one and may end up
    // as the empty definition.
    if (ar.loading()) set_wkt(text);
}

std::size_t dem_coordsys::memory_size() const {
    constexpr std::size_t own_part = 120;
    // The definition counts in full for every object that shares it, so a sum over copies exceeds
    // the memory really used.
    return heightfield_coordsys::memory_size() + own_part + definition_->tree_size;
}

}  // namespace quorin
