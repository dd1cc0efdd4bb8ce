/*
 * Exchanges the aspects of a view with an archive and compares them. The archive methods nest:
 * view_aspects hands the archiver to its general and object parts, and these pass it on to the
 * solid, wireframe and element parts. Storing covers settings that are switched off as well, while
 * the comparisons written out here skip many of them. Two styles can thus be equal and still store
 * different values.
 */
#include "settings/styles/view_aspects.h"

#include <tuple>

namespace mesaform {

using quorin::archiver;

void solid_aspects::archive(const archiver& ar) {
    // The last argument names the highest enumerator expected, so one added above best has to take
    // its place here.
    ar.exchange_enum("lighting", lighting, lighting_level::best);
    ar.exchange("shadowbr", shadowbr);
    ar.exchange_bool("shadows", shadows);
    ar.exchange_bool("smoothpolys", smoothpolys);
}

// The shadow brightness counts only while shadows are shown: with shadows off, 0.3 and 0.7 compare
// equal.
bool solid_aspects::operator==(const solid_aspects& other) const {
    return lighting == other.lighting && smoothpolys == other.smoothpolys && shadows == other.shadows &&
           (!shadows || shadowbr == other.shadowbr);
}

void wireframe_aspects::archive(const archiver& ar) {
    ar.exchange("linewidth", linewidth);
    ar.exchange_bool("tritess", tritess);
    ar.exchange_bool("offsg", offsg);
}

void general_view_aspects::archive(const archiver& ar) {
    ar.exchange_enum("solidity", solidity, solidity_kind::solid_and_wireframe);
    ar.exchange("nearp", nearp);
    ar.exchange("farp", farp);
    // These two switches are exchanged as a byte and not through exchange_bool like the others.
    // Keep the type, since changing it may change what a file holds.
    ar.exchange_as<std::uint8_t>("acpc", acpc);
    ar.exchange_as<std::uint8_t>("cullbf", cullbf);
    ar.exchange_object("s_", solid);
    ar.exchange_object("w_", wireframe);
}

// Each part is compared only if it is drawn. Culling belongs to the surface, so in a pure
// wireframe style a different cullbf makes no difference. The solidity is compared first, so
// asking this object alone what it draws is enough.
bool general_view_aspects::operator==(const general_view_aspects& other) const {
    return solidity == other.solidity && nearp == other.nearp && farp == other.farp &&
           (!draws_solid() || (solid == other.solid && cullbf == other.cullbf)) &&
           (!draws_wireframe() || wireframe == other.wireframe);
}

void background_view_aspects::archive(const archiver& ar) {
    ar.exchange_object("sky_", sky);
}

// Called first by the heightfield and water versions, which add their own values. Those share one
// set of names with these, so a name used here must not be used again there.
void surface_view_aspects::archive(const archiver& ar) {
    ar.exchange("stepx", stepx);
    ar.exchange("stepz", stepz);
    ar.exchange_bool("alod", alod);
    ar.exchange_bool("tx", tx);
    ar.exchange_bool("vol", vol);
    ar.exchange("adsctr", adsctr);
}

bool surface_view_aspects::operator==(const surface_view_aspects& other) const {
    // The downsampling focus matters only with alod on, which by then is known to be the same on
    // both sides.
    return stepx == other.stepx && stepz == other.stepz && tx == other.tx && vol == other.vol && alod == other.alod &&
           (!alod || adsctr == other.adsctr);
}

void hf_view_aspects::archive(const archiver& ar) {
    // The qualified name calls the shared part; an unqualified call would come back to this
    // method.
    surface_view_aspects::archive(ar);
    ar.exchange_bool("subsect", subsect);
    ar.exchange_bool("wcull", wcull);
    ar.exchange_bool("fliptris", fliptris);
    ar.exchange_bool("constwclr", constwclr);
    ar.exchange_enum("wirestyle", wirestyle, wire_style::points);
    ar.exchange_bool("usetxo", usetxo);
    ar.exchange_bool("showmarq", showmarq);
    ar.exchange_bool("showmask", showmask);
    ar.exchange_object("wire_", wire);
    ar.exchange("subsectctr", subsectctr);
    ar.exchange("subsectdiam", subsectdiam);
    ar.exchange("txo", txo);
    ar.exchange("maskbro", maskbro);
    ar.exchange("maskbri", maskbri);
}

bool hf_view_aspects::operator==(const hf_view_aspects& other) const {
    // Ties the switches together by reference, so that both sides list them in the same order. A
    // new switch needs to be added only once for the comparison, besides its line in archive().
    const auto switches = [](const hf_view_aspects& hf) {
        return std::tie(hf.subsect, hf.wcull, hf.fliptris, hf.constwclr, hf.wirestyle, hf.usetxo, hf.showmarq,
                        hf.showmask);
    };
    // The base comparison runs first and covers tx, so the test of tx below holds for both sides.
    // Likewise subsect and showmask are already known to match when the values under them are
    // looked at: with subsect off, diameters of 64 and 128 compare equal.
    return surface_view_aspects::operator==(other) && switches(*this) == switches(other) && wire == other.wire &&
           (!subsect || (subsectctr == other.subsectctr && subsectdiam == other.subsectdiam)) &&
           (!tx || txo == other.txo) && (!showmask || (maskbro == other.maskbro && maskbri == other.maskbri));
}

void water_view_aspects::archive(const archiver& ar) {
    surface_view_aspects::archive(ar);
    // Fog, reticle, cursor and bounding box use the name c_ too; the names that
    // object_view_aspects gives these parts keep them apart.
    ar.exchange_object("c_", c);
    ar.exchange("Os", Os);
    ar.exchange_bool("useOs", useOs);
}

void grid_view_aspects::archive(const archiver& ar) {
    ar.exchange_bool("inccaps", inccaps);
}

void fog_view_aspects::archive(const archiver& ar) {
    ar.exchange_object("c_", c);
    ar.exchange("start", start);
    ar.exchange("dist", dist);
    ar.exchange("density", density);
    ar.exchange_enum("atten", atten, fog_attenuation::squared_exponential);
}

void markerset_view_aspects::archive(const archiver& ar) {
    ar.exchange_bool("incids", incids);
    ar.exchange_bool("inccaps", inccaps);
}

void brush_reticle_view_aspects::archive(const archiver& ar) {
    ar.exchange_object("c_", c);
    ar.exchange("Os", Os);
}

void cursor_view_aspects::archive(const archiver& ar) {
    ar.exchange_bool("incelevro", incelevro);
    ar.exchange_object("c_", c);
    ar.exchange("size", size);
}

void bounding_box_view_aspects::archive(const archiver& ar) {
    ar.exchange_bool("incslabs", incslabs);
    ar.exchange_object("c_", c);
    ar.exchange("linewidth", linewidth);
}

void camera_view_aspects::archive(const archiver& ar) {
    ar.exchange_bool("track", track);
}

// Each optional element has a switch ending in _do. Its settings are exchanged whatever the switch
// says, so an element that is hidden keeps them through storing and loading. Reference shapes and
// light have a switch and no settings.
void object_view_aspects::archive(const archiver& ar) {
    ar.exchange_object("bkgnd_", background);
    ar.exchange_object("hf_", hf);
    ar.exchange_bool("wtr_do", shown.water);
    ar.exchange_object("wtr_", water);
    ar.exchange_bool("grid_do", shown.grid);
    ar.exchange_object("grid_", grid);
    ar.exchange_bool("fog_do", shown.fog);
    ar.exchange_object("fog_", fog);
    ar.exchange_bool("markers_do", shown.markers);
    ar.exchange_object("markers_", markers);
    ar.exchange_bool("refshapes_do", shown.reference_shapes);
    ar.exchange_bool("light_do", shown.light);
    ar.exchange_bool("brtcle_do", shown.brush_reticle);
    ar.exchange_object("brtcle_", brush_reticle);
    ar.exchange_bool("crsr_do", shown.cursor);
    ar.exchange_object("crsr_", cursor);
    ar.exchange_bool("bbox_do", shown.bounding_box);
    ar.exchange_object("bbox_", bounding_box);
    ar.exchange_bool("cam_do", shown.camera);
    ar.exchange_object("cam_", camera);
}

// Settings of a hidden element do not count: with water off on both sides, two water colours
// compare equal. The switches are compared first, and && stops at a difference, so each later test
// needs to look at this object's switch only. Background and heightfield are always compared.
bool object_view_aspects::operator==(const object_view_aspects& other) const {
    return shown == other.shown && background == other.background && hf == other.hf &&
           (!shown.water || water == other.water) && (!shown.fog || fog == other.fog) &&
           (!shown.markers || markers == other.markers) &&
           (!shown.brush_reticle || brush_reticle == other.brush_reticle) &&
           (!shown.cursor || cursor == other.cursor) && (!shown.bounding_box || bounding_box == other.bounding_box) &&
           (!shown.camera || camera == other.camera);
}

// The order is general, then objects. Style files and documents find the values by these names, so
// renaming one would cut off what is already stored.
void view_aspects::archive(const archiver& ar) {
    ar.exchange_object("g_", general);
    ar.exchange_object("o_", objects);
}

}  // namespace mesaform
