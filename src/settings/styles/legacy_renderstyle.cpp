/*
 * Reads render styles in the older layout and turns them into view_aspects. load_legacy() fills a
 * temporary legacy::renderstyle through the nested archive methods, then from_legacy() copies it
 * field by field into the general, solid and object parts. Aspects that from_legacy() does not
 * assign keep the values they had.
 */
#include "settings/styles/legacy_renderstyle.h"

#include "foundation/errors/exceptions.h"

namespace mesaform {

void legacy::wireframe_renderstyle::archive(const quorin::archiver& ar) {
    ar.exchange_enum("style", style, wire_style::points);
    ar.exchange_bool("useHSR", useHSR);
    ar.exchange_bool("clr", clr);
}

void legacy::solid_renderstyle::archive(const quorin::archiver& ar) {
    ar.exchange_bool("smooth", smooth);
    ar.exchange_enum("shading", shading, lighting_level::best);
    ar.exchange_bool("shadows", shadows);
    ar.exchange("shadowtint", shadowtint);
}

void legacy::renderstyle::archive(const quorin::archiver& ar) {
    ar.exchange_bool("drawsome", drawsome);
    ar.exchange_bool("drawbbox", drawbbox);
    ar.exchange_bool("cullbackfaces", cullbackfaces);
    ar.exchange("subgridsize", subgridsize);
    ar.exchange("stepx", stepx);
    ar.exchange("stepz", stepz);
    ar.exchange_bool("alod", alod);
    ar.exchange("backplane", backplane);
    ar.exchange_bool("fog", fog);
    ar.exchange_object("fog_", fog_color);
    ar.exchange("fov", fov);
    ar.exchange_bool("drawsolid", drawsolid);
    ar.exchange_object("wireframe_", wireframe);
    ar.exchange_object("solid_", solid);
}

void view_aspects::load_legacy(quorin::chunkfile& file, std::string_view prefix, int version) {
    // Version 0 is the only older layout, and any other number is refused before anything is read.
    if (version != 0) throw quorin::enum_error(version);
    legacy::renderstyle old;
    old.load(file, prefix);
    from_legacy(old);
}

void view_aspects::from_legacy(const legacy::renderstyle& old) {
    general.solidity = old.drawsolid ? solidity_kind::solid : solidity_kind::wireframe;
    // Hidden lines need a surface to hide them, so this overrides drawsolid: a style with
    // drawsolid off and useHSR on becomes solid and wireframe, not plain wireframe.
    if (old.wireframe.useHSR) general.solidity = solidity_kind::solid_and_wireframe;
    general.cullbf = old.cullbackfaces;
    general.farp = static_cast<float>(old.backplane);

    general.solid.smoothpolys = old.solid.smooth;
    general.solid.lighting = old.solid.shading;
    general.solid.shadows = old.solid.shadows;
    general.solid.shadowbr = old.solid.shadowtint;

    objects.shown.fog = old.fog;
    objects.shown.bounding_box = old.drawbbox;
    objects.fog.c = old.fog_color;

    objects.hf.subsect = old.drawsome;
    objects.hf.subsectdiam = static_cast<std::uint32_t>(old.subgridsize);
    objects.hf.stepx = old.stepx;
    objects.hf.stepz = old.stepz;
    objects.hf.alod = old.alod;
    // The line style belongs to the heightfield here, no longer to the wireframe part.
    objects.hf.wirestyle = old.wireframe.style;
    // The sense is reversed: clr asks for the heixels' colours, constwclr for one constant colour,
    // so clr = false gives constwclr = true.
    objects.hf.constwclr = !old.wireframe.clr;
}

}  // namespace mesaform
