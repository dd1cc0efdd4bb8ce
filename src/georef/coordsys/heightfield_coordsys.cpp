/*
 * Maps pixels to the ground and back with one spacing and one origin per axis. The plain forward
 * conversions work these out from the axes on each call, while the cached ones and the way back
 * use what prepare() stored, and go stale when an axis changes. The axes need the raster's size,
 * so a size source must be set before origins, spacings or extents are read or written. Copying,
 * archiving and cropping work on the same axes and the optional elevation mapping.
 */
#include "georef/coordsys/heightfield_coordsys.h"

#include <gdal.h>

#include <algorithm>
#include <cmath>

#include "foundation/errors/exceptions.h"
#include "georef/coordsys/dem_coordsys.h"
#include "georef/coordsys/simple_coordsys.h"

namespace quorin {
namespace {

using enum ground_axis;

// The terms at 2 and 4 are left out: get_geotransform() sets both to 0, so neither axis depends on
// the other.
DPoint transformed(const geotransform& transform, DPoint point) {
    return {point.x * transform[1] + transform[0], point.y * transform[5] + transform[3]};
}

void transform_all(const geotransform& transform, std::span<double> xs, std::span<double> zs) {
    for (double& value : xs) value = value * transform[1] + transform[0];
    for (double& value : zs) value = value * transform[5] + transform[3];
}

// Makes the axis run from pixel `first` to pixel `last` of the source.
void crop_axis(const heightfield_coordsys& source, heightfield_coordsys& target, ground_axis along, int first,
               int last) {
    // With origin 100 and spacing 10, pixels 2 to 5 give a start of 120 and an extent of 30.
    const double start = source.pixel_to_ground(first, along);
    target.set_origin(along, start);
    if (last > first) {
        target.set_extent(along, source.pixel_to_ground(last, along) - start);
    } else {
        // A single pixel has an extent of 0, which would make the spacing 0 and the axis
        // impossible to invert, so the source's spacing is used.
        target.set_spacing(along, source.spacing(along));
    }
    target.set_origin(along, start);  // on an axis anchored at its end, the new extent has moved it
}

geotransform shifted(geotransform transform, double pixels) {
    transform[0] += transform[1] * pixels;
    transform[3] += transform[5] * pixels;
    return transform;
}

}  // namespace

std::unique_ptr<heightfield_coordsys> heightfield_coordsys::create(coordsys_kind kind) {
    switch (kind) {
        case coordsys_kind::raster: return std::make_unique<raster_hf_coordsys>();
        case coordsys_kind::local: return std::make_unique<local_hf_coordsys>();
        case coordsys_kind::dem: return std::make_unique<dem_coordsys>();
    }
    throw general_error("unknown coordinate system type");
}

heightfield_coordsys& heightfield_coordsys::operator=(const heightfield_coordsys& other) {
    copy_from(other);
    return *this;
}

void heightfield_coordsys::copy_from(const heightfield_coordsys& other) {
    name = other.name;
    raster_size_source = other.raster_size_source;
    axes_ = other.axes_;
    // The prepared state comes along, so a copy of a prepared system can convert at once.
    cached_ = other.cached_;
    inverse_ = other.inverse_;
    // When both have a mapping, ours is filled in place: pointers to it stay good, and it keeps
    // its own range source. When the other has none, ours is destroyed.
    enable_elevation_mapping(other.elevation_ != nullptr);
    if (elevation_) elevation_->copy_from(*other.elevation_);
}

bool heightfield_coordsys::equals(const heightfield_coordsys& other) const {
    if (linear_unit() != other.linear_unit()) return false;
    // This is one-sided: a system without a mapping can equal one that has a mapping, but not the
    // other way round.
    if (elevation_ && !(other.elevation_ && elevation_->equals(*other.elevation_))) return false;
    return get_geotransform() == other.get_geotransform();
}

bool heightfield_coordsys::is_valid() const {
    constexpr double least_extent = 1e-12;
    // The source is tested first because the extents throw without one. Extents are signed, hence
    // the absolute values. A raster one pixel wide that stores a spacing has an extent of 0 and is
    // not valid.
    return raster_size_source && std::abs(extent_x()) >= least_extent && std::abs(extent_z()) >= least_extent;
}

void heightfield_coordsys::set_raster_size(int_size size) {
    raster_size_source = [size] { return size; };
}

int_size heightfield_coordsys::raster_size() const {
    if (!raster_size_source) throw null_pointer_argument();
    return raster_size_source();
}

bool heightfield_coordsys::is_inside(DPoint pixel) const {
    const int_size size = raster_size();
    // The upper bounds are exclusive: at width 100, 99.9 is inside and 100 is not.
    return pixel.x >= 0 && pixel.y >= 0 && pixel.x < size.width && pixel.y < size.height;
}

void heightfield_coordsys::fit_to_raster(int width, int breadth) {
    for (const auto& [along, pixels] : {std::pair(x, width), std::pair(z, breadth)}) {
        // The other styles store an end or an extent, which a resize leaves alone. Here extent()
        // still sees the old size, and the stored spacing is recomputed for the new one: 11 pixels
        // at 10 cover 100, so 21 pixels get 5.
        if (axis(along).style == axis_style::start_and_spacing) axis(along).set_extent(extent(along), pixels);
    }
}

void heightfield_coordsys::offset(double dx, double dz) {
    set_origin_x(origin_x() + dx);
    set_origin_z(origin_z() + dz);
}

void heightfield_coordsys::scale(double sx, double sz) {
    // On an axis anchored at its end this moves the origin, since v1 is what stays.
    set_spacing_x(spacing_x() * sx);
    set_spacing_z(spacing_z() * sz);
}

geotransform heightfield_coordsys::get_geotransform() const {
    return {origin_x(), spacing_x(), 0, origin_z(), 0, spacing_z()};
}

void heightfield_coordsys::set_geotransform(const geotransform& transform) {
    const auto place = [this](ground_axis along, double start, double step) {
        // On an axis of style start_and_end, the spacing is stored as an end counted from v0, so
        // the start must be in place before it.
        set_origin(along, start);
        set_spacing(along, step);
        set_origin(along, start);  // on an axis anchored at its end, the new spacing has moved it
    };
    place(x, transform[0], transform[1]);
    place(z, transform[3], transform[5]);
}

double heightfield_coordsys::mean_metres_per_pixel() const {
    return (metres_per_pixel(z) + metres_per_pixel(x)) / 2;
}

DPoint heightfield_coordsys::pixel_to_ground(DPoint pixel) const {
    return transformed(get_geotransform(), pixel);
}

void heightfield_coordsys::pixels_to_ground(std::span<double> xs, std::span<double> zs) const {
    transform_all(get_geotransform(), xs, zs);
}

void heightfield_coordsys::pixels_to_ground_cached(std::span<double> xs, std::span<double> zs) const {
    transform_all(cached_, xs, zs);
}

double heightfield_coordsys::pixel_span_to_ground(double pixels, ground_axis along) const {
    // The origin cancels out, and a negative spacing still gives a length: 2 pixels at -30 span
    // 60.
    return std::abs(pixel_to_ground(pixels, along) - origin(along));
}

void heightfield_coordsys::prepare() {
    // A failure is not reported here; it shows when a ground position is first converted to a
    // pixel.
    compute_inverse_geotransform();
    cached_ = get_geotransform();
}

bool heightfield_coordsys::compute_inverse_geotransform() {
    geotransform forward = get_geotransform();
    geotransform inverse{};
    // Extreme spacings can invert to infinities, so success alone is not enough.
    const bool found = GDALInvGeoTransform(forward.data(), inverse.data()) == 1 &&
                       std::ranges::all_of(inverse, [](double value) { return std::isfinite(value); });
    // A failure also drops the earlier inverse, so positions cannot be mapped with outdated axes.
    inverse_ = found ? std::optional(inverse) : std::nullopt;
    return found;
}

const geotransform& heightfield_coordsys::inverse_geotransform() const {
    if (!inverse_) throw text_error("can't map coordinate");
    return *inverse_;
}

DPoint heightfield_coordsys::ground_to_pixel(DPoint ground) const {
    return transformed(inverse_geotransform(), ground);
}

void heightfield_coordsys::ground_to_pixel_many(std::span<double> xs, std::span<double> zs) const {
    transform_all(inverse_geotransform(), xs, zs);
}

void heightfield_coordsys::enable_elevation_mapping(bool on) {
    if (!on) {
        elevation_.reset();
    } else if (!elevation_) {
        elevation_ = std::make_unique<elevation_coordsys>();
    }
}

property_value heightfield_coordsys::get_property(std::string_view property) const {
    return property == "class" ? property_value(kind_name()) : unit_property(linear_unit(), property);
}

generic_object* heightfield_coordsys::find_child(std::string_view child) {
    if (child != "vertcs") throw invalid_argument();
    // This is null when the mapping is disabled, whereas an unknown name throws.
    return elevation();
}

void heightfield_coordsys::archive(const archiver& ar) {
    ar.exchange_text("name", name, max_name_length);
    // The z axis goes under da0_ and the x axis under da1_. Swapping the names would exchange the
    // axes of files already stored.
    ar.exchange_object("da0_", axis(z));
    ar.exchange_object("da1_", axis(x));

    bool has_mapping = ar.storing() && elevation_;
    // When storing, the flag is written only if there is a mapping; when loading, it is asked for
    // every time, starting from false.
    if (ar.loading() || has_mapping) ar.exchange_bool("haselevm", has_mapping);
    if (ar.loading()) {
        // Measures point at the mapping, so it is reset rather than replaced.
        enable_elevation_mapping(true);
        // The reset also clears the mapping's range source.
        if (!has_mapping) *elevation_ = {};
    }
    if (has_mapping) ar.exchange_object("em_", *elevation_);
}

std::size_t heightfield_coordsys::memory_size() const {
    constexpr std::size_t own_part = 200;
    return own_part + (elevation_ ? elevation_->memory_size() : 0);
}

bool is_geographic(const heightfield_coordsys& cs) {
    const dem_coordsys* dem = as_dem(cs);
    return dem && dem->projection_type() == projection::geographic;
}

void crop_heightfield_coordsys(const heightfield_coordsys& source, heightfield_coordsys& target, const int_rect& rect) {
    // For the whole raster the target is left untouched, its size source included.
    if (rect == int_rect::of_size(source.raster_size())) return;
    // The size must be set before the axes, which use the target's pixel count to turn extents
    // into spacings and back.
    target.set_raster_size({std::max(rect.width(), 2), std::max(rect.height(), 2)});
    crop_axis(source, target, x, rect.left, rect.right);
    crop_axis(source, target, z, rect.top, rect.bottom);
}

geotransform extents_corner_to_center(geotransform transform) {
    // With origin 100 and spacing 10, a corner-based origin becomes 105; the opposite function
    // takes it back to 100.
    return shifted(transform, 0.5);
}

geotransform extents_center_to_corner(geotransform transform) {
    return shifted(transform, -0.5);
}

ground_bounds metric_bounds(const heightfield_coordsys& cs) {
    const double metres = cs.metres_per_unit(cs.linear_unit());
    const double x0 = cs.origin_x() * metres;
    const double z0 = cs.origin_z() * metres;
    // The extents keep their sign, so x1 is below x0 on an axis with a negative extent, and
    // likewise for z.
    return {x0, z0, cs.extent_x() * metres + x0, cs.extent_z() * metres + z0};
}

}  // namespace quorin
