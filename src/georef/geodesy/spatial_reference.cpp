/*
 * Wraps OGR's spatial reference so that it can be read from text, set up from datum codes, zones
 * or default projections, and have its projection parameters edited. Constructing one starts GDAL
 * and fixes the axis order. Parameters are listed and replaced by position, through the same walk
 * over the reference's tree, so both sides agree on the order. An edit is made on a copy of the
 * tree, which is then written as text and read back in.
 */
#include "georef/geodesy/spatial_reference.h"

#include <cpl_conv.h>
#include <cpl_string.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>

#include "foundation/text/format_text.h"
#include "foundation/text/number_text.h"
#include "foundation/text/text_utilities.h"
#include "georef/gdal_setup.h"

namespace quorin {
namespace {

// GDAL would swap a deprecated code for its successor, which has another datum or projection.
scoped_gdal_option keep_deprecated_codes() {
    return {"OSR_USE_NON_DEPRECATED", "NO"};
}

// Of a spatial reference or a node.
template <class Exportable>
std::string export_wkt(const Exportable& object) {
    // OGR allocates the text and leaves it to the caller to free; the owner does so even when the
    // export fails.
    char* buffer = nullptr;
    const OGRErr result = object.exportToWkt(&buffer);
    const std::unique_ptr<char, decltype(&VSIFree)> owner(buffer, &VSIFree);
    return result == OGRERR_NONE && buffer ? buffer : "";
}

// Each has its name and its value as children.
template <class Node>
std::vector<Node*> parameter_nodes(Node* root) {
    std::vector<Node*> nodes;
    // Looks at direct children alone. In a compound reference the projected system lies a level
    // deeper, so its parameters are not found until make_horizontal has run.
    for (int i = 0; root && i < root->GetChildCount(); ++i) {
        Node* child = root->GetChild(i);
        if (equals_nocase(child->GetValue(), "PARAMETER") && child->GetChildCount() >= 2) nodes.push_back(child);
    }
    return nodes;
}

// Whole means that the number must fill the text, not that it is an integer: " 12.5 " gives 12.5,
// while "12.5 m" gives nothing.
std::optional<double> whole_number_text(std::string_view text) {
    text = trim_view(text);
    const auto number = scan_number(text);
    if (!number || number->length != text.size() || !std::isfinite(number->value)) return std::nullopt;
    return number->value;
}

}  // namespace

spatial_reference::spatial_reference() {
    start_gdal();
    // EPSG puts latitude first in many geographic systems; with this strategy x is the longitude
    // there too.
    SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
}

spatial_reference::spatial_reference(std::string_view text) : spatial_reference() {
    // A failed import is cleared, so callers can recognise bad text by IsEmpty.
    if (importFromWkt(std::string(text).c_str()) != OGRERR_NONE) Clear();
}

std::string spatial_reference::wkt() const {
    return export_wkt<OGRSpatialReference>(*this);
}

void spatial_reference::make_horizontal() {
    if (IsCompound()) StripVertical();
    if (GetAxesCount() == 3) DemoteTo2D(nullptr);
}

bool spatial_reference::set_geographic(int datum_code) {
    constexpr long long datum_to_system = -2000;  // how EPSG numbers the geographic system of each of our datums
    // Must be a named local: a temporary would restore the option before OGR looks up the code
    // below.
    const auto option = keep_deprecated_codes();
    Clear();
    // For WGS 84 the datum code 6326 becomes EPSG:4326.
    if (SetWellKnownGeogCS(format_text("EPSG:%lld", datum_code + datum_to_system).c_str()) == OGRERR_NONE) return true;
    Clear();
    return false;
}

void spatial_reference::set_default_projection(projection type) {
    using enum projection;
    switch (type) {
        case albers_equal_area_conic: SetACEA(60, 68, 59, -132.5, 500000, 500000); break;
        case lambert_azimuthal_equal_area: SetLAEA(51, -150, 1000000, 0); break;
        case lambert_conformal_conic: SetLCC(10, 20, 0, 15, 0, 0); break;
        case new_zealand_map_grid: SetNZMG(41, 173, 2510000, 6023150); break;  // PROJ takes 41° S whatever is given
        case oblique_stereographic: SetOS(45, 25, 0.99975, 500000, 500000); break;
        case polar_stereographic: SetPS(90, 0, 1, 0, 0); break;
        case sinusoidal: SetSinusoidal(0, 0, 0); break;
        case stereographic: SetStereographic(0, 0, 1, 0, 0); break;
        case transverse_mercator: SetTM(49, -2, 0.999601272, 400000, -100000); break;
        // A geographic or unknown type leaves the reference as it was.
        case geographic:
        case unknown: break;
    }
}

void spatial_reference::set_utm_zone(int zone) {
    // Nothing but the datum may survive: the axes of a polar projection, say, would not suit UTM.
    spatial_reference geographic;
    // Copied by way of a second object, because the assignment that follows replaces everything in
    // this one.
    geographic.CopyGeogCSFrom(this);
    *this = geographic;
    SetProjCS("unnamed");
    SetLinearUnits("Meter", 1.0);
    // The sign carries the hemisphere: -33 becomes zone 33 south.
    SetUTM(std::abs(zone), zone > 0);
}

void spatial_reference::set_state_plane(int zone, bool nad83, const char* units_name, double units_factor) {
    const auto option = keep_deprecated_codes();
    Clear();
    SetStatePlane(zone, nad83, units_name, units_factor);
}

std::vector<projection_parameter> spatial_reference::parameters() const {
    std::vector<projection_parameter> list;
    for (const OGR_SRSNode* node : parameter_nodes(GetRoot())) {
        list.push_back({node->GetChild(0)->GetValue(), node->GetChild(1)->GetValue()});
    }
    return list;
}

bool spatial_reference::set_parameters(std::span<const std::string> values) {
    if (!GetRoot()) return false;
    // The copy keeps this reference unchanged while the values are checked, so a text that is no
    // number leaves it as it was.
    const std::unique_ptr<OGR_SRSNode> root(GetRoot()->Clone());
    const auto nodes = parameter_nodes(root.get());
    bool changed = false;
    // Values pair with parameters in the order that parameters() lists them. Surplus values are
    // ignored, and parameters without a value stay.
    for (std::size_t i = 0; i < nodes.size() && i < values.size(); ++i) {
        OGR_SRSNode& node = *nodes[i]->GetChild(1);
        const auto number = whole_number_text(values[i]);
        if (!number) return false;
        // Compared as numbers, so "500000.0" for "500000" is no change, and a reference without
        // real changes keeps its authority code.
        if (*number == parse_double(node.GetValue())) continue;
        // Seventeen significant digits bring back the same double when the text is read again.
        node.SetValue(CPLSPrintf("%.17g", *number));
        changed = true;
    }
    if (!changed) return true;

    // Either would go on describing the old projection, and exporters trust them more than the parameters.
    for (const char* stale : {"AUTHORITY", "EXTENSION"}) {
        // Looks at the root's own children, so the authority codes of the datum and the geographic
        // system further down stay.
        if (const int index = root->FindChild(stale); index >= 0) root->DestroyChild(index);
    }
    return importFromWkt(export_wkt(*root).c_str()) == OGRERR_NONE;
}

}  // namespace quorin
