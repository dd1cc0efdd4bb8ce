/*
 * Implements the two systems without a place on the Earth. The raster one knows pixels alone, so
 * asking it for a description, a move, a rescaling or a ground size throws. The local one keeps a
 * pointer to its unit, and its description, its ground size and its archive draw on that unit.
 */
#include "georef/coordsys/simple_coordsys.h"

#include <cmath>

#include "foundation/errors/exceptions.h"
#include "georef/geodesy/spatial_reference.h"

namespace quorin {
namespace {

// Every length but the typographers'.
constexpr std::string_view local_unit_labels[] = {
    "ym",  "zm",  "am",  "fm", "pm", "A",   "nm",  "u",   "um",  "mm",   "cm",  "in",  "dft",
    "dm",  "li",  "sli", "sp", "ft", "sft", "yd",  "syd", "m",   "fath", "rd",  "dam", "dkm",
    "ch",  "sch", "hm",  "f",  "km", "mi",  "smi", "nmi", "Mm",  "ls",   "Gm",  "lm",  "AU",
    "lhr", "Tm",  "ld",  "Pm", "ly", "pc",  "Em",  "kly", "kpc", "Zm",   "Mly", "Mpc", "Ym"};

}  // namespace

std::unique_ptr<heightfield_coordsys> raster_hf_coordsys::clone() const {
    return std::make_unique<raster_hf_coordsys>(*this);
}

std::string raster_hf_coordsys::wkt() const {
    throw general_error("raster coordinate systems don't have WKT descriptions");
}

void raster_hf_coordsys::offset(double, double) {
    throw function_not_supported();
}

void raster_hf_coordsys::scale(double, double) {
    throw function_not_supported();
}

void raster_hf_coordsys::set_linear_unit(const measurement::unit&) {
    throw function_not_supported();
}

double raster_hf_coordsys::units_per_metre(const measurement::unit&) const {
    throw function_not_supported();
}

double raster_hf_coordsys::metres_per_pixel(ground_axis) const {
    throw function_not_supported();
}

std::unique_ptr<heightfield_coordsys> local_hf_coordsys::clone() const {
    // The copy points to the same unit object, which neither system owns, so a unit given to
    // set_linear_unit must outlive the copies too.
    return std::make_unique<local_hf_coordsys>(*this);
}

std::string local_hf_coordsys::wkt() const {
    spatial_reference srs;
    srs.SetLocalCS(name.c_str());
    // OGR wants metres per unit, which is the factor itself; units_per_metre gives its inverse.
    srs.SetLinearUnits(unit_->abbreviation, unit_->factor);
    return srs.wkt();
}

std::span<const std::string_view> local_hf_coordsys::selectable_units() const {
    return local_unit_labels;
}

double local_hf_coordsys::metres_per_pixel(ground_axis along) const {
    // With a factor of 0.3048, a spacing of -2 gives 2 / (1 / 0.3048) = 0.6096 metres: the size is
    // positive whichever way the axis runs.
    return std::abs(spacing(along)) / units_per_metre(*unit_);
}

void local_hf_coordsys::archive(const archiver& ar) {
    heightfield_coordsys::archive(ar);
    exchange_unit(ar, unit_);
}

}  // namespace quorin
