// A render style in words, for the properties reports and the driver test's log.

#include <cstdarg>

#include "foundation/numbers/to_int.h"
#include "foundation/text/format_text.h"
#include "foundation/text/number_text.h"
#include "foundation/text/report_stream.h"
#include "foundation/text/text_utilities.h"
#include "heightfield/display_names.h"
#include "settings/styles/view_aspects.h"

namespace mesaform {
namespace {

using quorin::bool_text;

// Indexed by the number of the enumerator, so the order has to follow solidity_kind.
constexpr std::array solidity_names{"Solid", "Wwireframe", "Solid and wireframe"};
// In the order of fog_attenuation, for the same reason.
constexpr std::array attenuation_names{"Linear", "Exponential", "Squared exponential"};

template <class Names, class Enum>
const char* name_of(const Names& names, Enum value) {
    // at() throws std::out_of_range for a value without a name, where plain indexing would read
    // past the table.
    return names.at(static_cast<std::size_t>(value));
}

// Takes a fraction in which 1 is 100%. The added half makes a conversion that drops the decimals
// round to the nearest percent: 0.256 gives 26.1 and so 26.
int percent(float fraction) {
    return quorin::to_int(fraction * 100.0 + 0.5);
}

// Passes the same comma for every number, so that distances, diameters and densities share one
// notation.
std::string number(double value, int decimals) {
    return quorin::format_number(value, decimals, ',');
}

// Two decimals a component, so that 0.5, 0 and 1 read "rgb <0.50, 0.00, 1.00>".
std::string rgb(const quorin::_RGBcolor& color) {
    return quorin::format_text("rgb <%.2f, %.2f, %.2f>", color.r, color.g, color.b);
}

// Lines at one depth of indentation.
class section {
public:
    // The indent is copied because deeper() passes a temporary string. The stream is only referred
    // to and has to outlive the section.
    section(quorin::stream& out, std::string_view indent) : out_(out), indent_(indent) {}

    // The attribute lets the compiler check the arguments as for printf; the format is number 2
    // because the hidden this is number 1. A std::string must therefore be passed through c_str().
    [[gnu::format(printf, 2, 3)]] void line(const char* format, ...) const {
        std::va_list arguments;
        va_start(arguments, format);
        const std::string text = quorin::vformat_text(format, arguments);
        va_end(arguments);
        // The finished text goes in as an argument and not as the format, so a percent sign in it,
        // as in "50%", is not read as a conversion.
        out_.put_line("%s%s", indent_.c_str(), text.c_str());
    }

    void gap() const { out_.end_line(); }
    // Gives a new section on the same stream, four spaces further in, and leaves this one as it
    // is. Callers can thus go on writing at their own depth.
    section deeper() const { return {out_, indent_ + "    "}; }

    // Writes the title and a blank line at this depth, and returns the section for what belongs
    // below. For the first block, which needs no blank line before it.
    section first_heading(const char* title) const {
        line("%s", title);
        gap();
        return deeper();
    }

    // For the blocks after the first: the blank line separates the title from the block above.
    section heading(const char* title) const {
        gap();
        return first_heading(title);
    }

private:
    quorin::stream& out_;
    std::string indent_;
};

// Labels are padded to 36 columns here and to 40 in describe_general. As this block is indented by
// four more, the values of both line up. A label of another length needs its padding adjusted.
void describe_solid(const section& out, const solid_aspects& solid) {
    out.line("Lighting:                           %s", quorin::lighting_quality_name(static_cast<int>(solid.lighting)));
    out.line("Polygon smoothing:                  %s", bool_text(solid.smoothpolys));
    out.line("Show shadows:                       %s", bool_text(solid.shadows));
    // A value that depends on a switch is listed only while the switch is on, so the report shows
    // what takes effect and not everything that is stored. The functions below do likewise.
    if (solid.shadows) out.line("    Shadow brightness:              %d%%", percent(solid.shadowbr));
}

void describe_wireframe(const section& out, const wireframe_aspects& wireframe) {
    out.line("Wireframe line thickness:           %.1f spx", wireframe.linewidth);
    out.line("Offset wireframing:                 %s", bool_text(wireframe.offsg));
    out.line("Show quad triangles:                %s", bool_text(wireframe.tritess));
}

void describe_general(const section& out, const general_view_aspects& general) {
    // With automatic clipping planes the stored distances are left out; otherwise both are given,
    // as in "1.00 to 50.00" for 1 and 50.
    const std::string planes = general.acpc ? "Automatic" : number(general.nearp, 2) + " to " + number(general.farp, 2);
    out.line("Representation:                         %s", name_of(solidity_names, general.solidity));
    out.line("Cull backfacing polygons:               %s", bool_text(general.cullbf));
    out.line("Clipping planes:                        %s", planes.c_str());
    // The two tests are independent, so a style that draws both surface and lines gets both
    // blocks.
    if (general.draws_solid()) {
        out.line("Solidity:");
        describe_solid(out.deeper(), general.solid);
    }
    if (general.draws_wireframe()) {
        out.line("Wireframing:");
        describe_wireframe(out.deeper(), general.wireframe);
    }
}

void describe_color(const section& out, const quorin::_RGBcolor& color) {
    out.line("Color:                              %s", rgb(color).c_str());
}

// Takes the part that heightfield and water have in common, so both blocks begin with the same
// lines.
void describe_sampling(const section& out, const surface_view_aspects& surface) {
    out.line("Sampling rate:                      %d x %d", surface.stepx, surface.stepz);
    out.line("Auto downsample:                    %s", bool_text(surface.alod));
    // operator== of surface_view_aspects ignores the focus under the same condition, so two styles
    // that differ only in an unused focus also read alike.
    if (surface.alod) out.line("    Auto downsampling focus:        %d%%", percent(surface.adsctr));
}

void describe_heightfield(const section& out, const hf_view_aspects& hf) {
    describe_sampling(out, hf);
    out.line("Draw partially:                     %s", bool_text(hf.subsect));
    if (hf.subsect) {
        out.line("    Subsection diameter:            %s", number(hf.subsectdiam, 0).c_str());
        out.line("    Subsection focus:               %d%%", percent(hf.subsectctr));
    }
    out.line("Use texture:                        %s", bool_text(hf.tx));
    if (hf.tx) {
        out.line("    Use texture opacity:            %s", bool_text(hf.usetxo));
        // Two switches guard this value: the opacity is listed only when the texture is used and
        // its opacity is too.
        if (hf.usetxo) out.line("        Texture opacity:            %d%%", percent(hf.txo));
    }
    out.line("Show selection mask: %s", bool_text(hf.showmask));
    if (hf.showmask) {
        out.line("    Brightness of selected areas:   %d%%", percent(hf.maskbri));
        out.line("    Brightness of unselected areas: %d%%", percent(hf.maskbro));
    }
    out.line("Wireframe style: %s", quorin::wireframe_style_name(static_cast<int>(hf.wirestyle)));
    out.line("Constant wireframing color:         %s", bool_text(hf.constwclr));
    // Without a constant colour the lines have no single colour to report.
    if (hf.constwclr) out.line("    Wirefame color:                 %s", rgb(hf.wire).c_str());
    out.line("Volumetric:                         %s", bool_text(hf.vol));
    out.line("Culled by water:                    %s", bool_text(hf.wcull));
    out.line("Flip triangles:                     %s", bool_text(hf.fliptris));
}

void describe_water(const section& out, const water_view_aspects& water) {
    describe_sampling(out, water);
    describe_color(out, water.c);
    out.line("Use opacity:                        %s", bool_text(water.useOs));
    if (water.useOs) out.line("    Opacity:                        %d%%", percent(water.Os));
    out.line("Use texture:                        %s", bool_text(water.tx));
    out.line("Volumetric:                         %s", bool_text(water.vol));
}

void describe_fog(const section& out, const fog_view_aspects& fog) {
    describe_color(out, fog.c);
    out.line("Attenuation:                        %s", name_of(attenuation_names, fog.atten));
    // Linear fog is set by where it starts and how far it reaches, the other two kinds by a
    // density.
    if (fog.atten == fog_attenuation::linear) {
        out.line("Start:                              %s", number(fog.start, 0).c_str());
        out.line("Distance:                           %s", number(fog.dist, 0).c_str());
    } else {
        // Densities can be small: six decimals keep 0.000125 visible, which the whole numbers used
        // for distances would lose.
        out.line("Density:                            %s", number(fog.density, 6).c_str());
    }
}

void describe_markers(const section& out, const markerset_view_aspects& markers) {
    out.line("Include IDs:                        %s", bool_text(markers.incids));
    out.line("Include captions:                   %s", bool_text(markers.inccaps));
}

void describe_bounding_box(const section& out, const bounding_box_view_aspects& box) {
    describe_color(out, box.c);
    out.line("Line thickness:                     %.2f spx", static_cast<double>(box.linewidth));
    out.line("Include slabs:                      %s", bool_text(box.incslabs));
}

void describe_reticle(const section& out, const brush_reticle_view_aspects& reticle) {
    out.line("Color: %s", rgb(reticle.c).c_str());
    out.line("Opacity: %d%%", percent(reticle.Os));
}

void describe_cursor(const section& out, const cursor_view_aspects& cursor) {
    out.line("Color: %s", rgb(cursor.c).c_str());
    out.line("Include elevation readout: %s", bool_text(cursor.incelevro));
    out.line("Size: %d spx", cursor.size);
}

// Writes a block for each element that is shown. Heightfield and background have no switch and are
// always described.
void describe_objects(const section& out, const object_view_aspects& objects) {
    const shown_elements& shown = objects.shown;
    // For elements that have no settings to list: a blank line and one remark, at the depth of the
    // headings.
    const auto mention = [&](const char* remark) {
        out.gap();
        out.line("%s", remark);
    };
    // first_heading, because the heading above this section has already left a blank line.
    describe_heightfield(out.first_heading("Heightfield:"), objects.hf);
    if (shown.water) describe_water(out.heading("Water:"), objects.water);
    if (shown.fog) describe_fog(out.heading("Fog:"), objects.fog);
    describe_color(out.heading("Background:"), objects.background.sky);
    if (shown.markers) describe_markers(out.heading("Markers:"), objects.markers);
    if (shown.light) mention("Lightsource visible");
    if (shown.reference_shapes) mention("Reference shapes visible");
    if (shown.bounding_box) describe_bounding_box(out.heading("Bounding box:"), objects.bounding_box);
    if (shown.brush_reticle) describe_reticle(out.heading("Brush reticle:"), objects.brush_reticle);
    if (shown.cursor) describe_cursor(out.heading("Cursor:"), objects.cursor);
}

}  // namespace

// Builds the report from two top-level blocks. The indent goes before each line that has text, so
// a caller can set the report inside a larger one.
void view_aspects::describe(quorin::stream& out, std::string_view indent) const {
    const section top(out, indent);
    describe_general(top.first_heading("General Render Settings"), general);
    describe_objects(top.heading("Scene elements:"), objects);
}

// Collects the same report in a string, without indentation, by pointing a report_stream at a
// local one.
std::string view_aspects::describe() const {
    std::string text;
    quorin::report_stream out(text);
    describe(out, {});
    return text;
}

}  // namespace mesaform
