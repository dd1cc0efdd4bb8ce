// The report of the Document Properties window.
#include "document/doc.h"
#include "foundation/text/format_text.h"
#include "foundation/text/number_text.h"
#include "heightfield/grid/report.h"

namespace mesaform {
namespace {

using quorin::format_text;

// Lays out a report line: add_line(text, "Author", "Ann") appends the name, a colon, a tab, the
// value and a CR LF pair. Both parts go in as they stand.
void add_line(std::string& text, std::string_view name, std::string_view value) {
    text.append(name).append(":\t").append(value).append("\r\n");
}

void add_flag(std::string& text, std::string_view name, bool value) {
    add_line(text, name, value ? "TRUE" : "FALSE");
}

// Expects the text so far to end with a line break. The first CR LF then makes an empty line,
// before a rule of 80 underscores and the heading.
void add_section(std::string& text, std::string_view heading) {
    text.append("\r\n").append(80, '_').append("\r\n").append(heading).append("\r\n\r\n");
}

std::string number(double value, int decimals) {
    return quorin::format_number(value, decimals, ',');
}

void describe_file(const doc& document, std::string& text) {
    add_line(text, "File", document.title());
    // A document without a path has no folder to name, so the path is tested before its file name
    // is stripped.
    add_line(text, "Stored in", document.path().empty() ? "(not saved yet)" : quorin::strip_file_name(document.path()));
    add_flag(text, "Latest changes saved", !document.is_modified());
    add_line(text, "Title", document.info.title);
    add_line(text, "Author", document.info.author);
    add_line(text, "Copyright", document.info.copyright);
    add_flag(text, "Stay above ground", document.stay_above.active);
    // Measures are reported by their text, in the unit it was written in, such as "0 px", and are
    // not converted to the units listed under the coordinate system.
    if (document.stay_above.active) add_line(text, "    Clearance", document.stay_above.clearance.text);
    add_line(text, "Water level", document.water.main_elev.text);
}

// Needs a coordinate system with an elevation mapping, since both are dereferenced untested. A
// state has neither until its first set_coordsys.
void describe_georeference(const doc& document, std::string& text) {
    const quorin::heightfield_coordsys& cs = *document.coordsys();
    add_line(text, "Coordinate system", cs.kind_name());
    add_line(text, "  Units", cs.linear_unit().plural);
    // The span runs from the first post to the last, so it is one less than the number of posts: a
    // grid 513 posts wide covers 512 spacings.
    add_line(text, "  Extents",
             format_text("%.3f x %.3f %s", cs.pixel_span_to_ground(document.hf.width() - 1, quorin::ground_axis::x),
                         cs.pixel_span_to_ground(document.hf.breadth() - 1, quorin::ground_axis::z),
                         cs.linear_unit().abbreviation));
    add_line(text, "  Elevation units", cs.elevation()->units().plural);
    add_line(text, "  Elevation origin", format_text("%.3f", cs.elevation()->base()));
    add_line(text, "  Elevation scale", format_text("%.3f", cs.elevation()->scale()));
}

// Says less the less there is to say: without a selection only the first flag, for a floating one
// also its size, and the count and elevation span only for a selection that is not floating.
void describe_selection(const doc& document, std::string& text) {
    add_flag(text, "Selection present", document.selection.has_selection());
    if (!document.selection.has_selection()) return;

    const quorin::int_rect& bounds = document.selection_bounds();
    add_flag(text, "Selection floating", document.selection.is_floating());
    add_line(text, "Selection size", number(bounds.width(), 0) + " x " + number(bounds.height(), 0) + " vertices");
    if (document.selection.is_floating()) return;

    const auto extent = document.selection_extent();
    add_line(text, "Pixels selected", std::to_string(extent.count));
    // The brackets hold the difference of the two ends: a lowest of 2 and a highest of 5 give 3,
    // with six decimals like the ends.
    add_line(text, "Elevation span within mask",
             number(extent.lowest, 6) + " to " + number(extent.highest, 6) + " (" +
                 number(extent.highest - extent.lowest, 6) + ") pixels");
}

}  // namespace

// Appends to what the caller passes and does not clear it. The parts write into the same string in
// turn, so the order of the calls is the order of the report.
void doc::describe_properties(std::string& text) const {
    text += "DOCUMENT PROPERTIES\r\n\r\n";
    describe_file(*this, text);

    add_section(text, "DOCUMENT STATE TRACKING PROPERTIES");
    journal.describe(text);

    add_section(text, "HEIGHTFIELD PROPERTIES");
    describe_georeference(*this, text);
    describe(hf, text);
    // Adds no heading of its own, so its lines belong to the heightfield section and must follow
    // directly.
    describe_selection(*this, text);

    // Without markers the whole section is left out, heading included.
    if (!markers.empty()) {
        add_section(text, "MARKER PROPERTIES");
        add_line(text, "Number of markers", std::to_string(markers.count()));
    }

    add_section(text, "NAVIGATION APPEARANCE SETTINGS");
    text += nav_appearance.describe();
    add_section(text, "EDITING APPEARANCE SETTINGS");
    text += edit_appearance.describe();
}

}  // namespace mesaform
