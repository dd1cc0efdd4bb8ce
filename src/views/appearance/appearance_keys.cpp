/*
 * Ties each key to two functions, one that moves a member of view_aspects to or from a widget and
 * one that writes it as log text, and holds the rules by which a style is refused. The section
 * lists and map_keys only name keys; find_aspect_key turns a name into its entry in all_keys at
 * the time of use. The checks read the record and not the widgets, so a dialog has to exchange its
 * values into the record before it calls check_scene_style or check_map_style. Both report just
 * the first failure.
 */
#include "views/appearance/appearance_keys.h"

#include <array>
#include <cmath>
#include <type_traits>

#include "foundation/errors/exceptions.h"
#include "foundation/numbers/to_int.h"
#include "foundation/text/format_text.h"
#include "foundation/text/number_text.h"
#include "ui/layouts/xml_layout.h"

namespace mesaform {
namespace {

using quorin::layout_widget;

// Each kind of key is a template over the function that reaches its member; such a function is a lambda without
// captures, so one is made wherever it is needed.

template <class Access>
aspect_key flag(std::string_view key, Access) {
    // Access is passed for its type alone: Access{} makes the accessor anew inside each lambda. So
    // the lambdas capture nothing and convert to the plain function pointers that aspect_key
    // holds; capturing the argument instead would not compile.
    return {key,
            [](view_aspects& style, layout_widget* widget, bool to_record) {
                quorin::exchange_widget_bool(to_record, Access{}(style), widget);
            },
            [](const view_aspects& style) { return std::string(Access{}(style) ? "TRUE" : "FALSE"); }};
}

template <class Access>
aspect_key percent(std::string_view key, Access) {
    // The record holds a fraction and the log shows a percentage: 0.5 is logged as "50%".
    return {key,
            [](view_aspects& style, layout_widget* widget, bool to_record) {
                quorin::exchange_widget_percent(to_record, Access{}(style), widget);
            },
            [](const view_aspects& style) {
                const float value = Access{}(style);
                // Rounds because a float seldom holds a decimal fraction exactly: 0.29f times 100
                // is about 28.9999992, which plain truncation would log as 28%.
                return quorin::format_text("%d%%", quorin::round_to_int(static_cast<double>(value) * 100));
            }};
}

template <class Access>
aspect_key real(std::string_view key, Access) {
    // The member itself is handed to the exchange, so whatever the widget delivers lands in the
    // record at once. Limits are tested afterwards by the style checks, and finite_check stands
    // before them for the reals of the scene.
    return {key,
            [](view_aspects& style, layout_widget* widget, bool to_record) {
                quorin::exchange_widget_float(to_record, Access{}(style), widget);
            },
            [](const view_aspects& style) { return quorin::format_number(Access{}(style), 3); }};
}

template <class Access>
aspect_key integer(std::string_view key, Access) {
    return {key,
            [](view_aspects& style, layout_widget* widget, bool to_record) {
                // The exchange works on a local int, so the member may have another integer type.
                // It is copied back only when reading from the widget; in the other direction the
                // record is left untouched.
                int value = Access{}(style);
                quorin::exchange_widget_int(to_record, value, widget);
                if (to_record) Access{}(style) = value;
            },
            [](const view_aspects& style) { return std::to_string(Access{}(style)); }};
}

// Shown without a sign; a negative text reads as 0.
template <class Access>
aspect_key whole(std::string_view key, Access) {
    return {key,
            [](view_aspects& style, layout_widget* widget, bool to_record) {
                // The reference serves twice: the member's present value goes out through an
                // unsigned local, and a new one comes back with a cast to the member's own type.
                // decltype(member) is a reference type here, hence the remove_reference_t.
                auto& member = Access{}(style);
                auto value = static_cast<unsigned>(member);
                quorin::exchange_widget_uint(to_record, value, widget);
                if (to_record) member = static_cast<std::remove_reference_t<decltype(member)>>(value);
            },
            [](const view_aspects& style) { return std::to_string(static_cast<unsigned>(Access{}(style))); }};
}

// An enum shown as the position of its entry. An entry past the enum's last value changes nothing.
template <int Count, class Access>
aspect_key choice(std::string_view key, Access) {
    return {key,
            [](view_aspects& style, layout_widget* widget, bool to_record) {
                auto& member = Access{}(style);
                // The enum's numeric value is used as the entry's position, so the entries of the
                // layout must stand in the order of the enum's values, starting at 0. Changing
                // either order alone would make a choice select the wrong value.
                int index = static_cast<int>(member);
                quorin::exchange_widget_choice_index(to_record, index, widget);
                // Count is the number of accepted positions. For "mode", a choice<3>, the indexes
                // 0 to 2 are stored, while -1 or 3 leave the member with its earlier value.
                if (to_record && index >= 0 && index < Count) {
                    member = static_cast<std::remove_reference_t<decltype(member)>>(index);
                }
            },
            [](const view_aspects& style) { return std::to_string(static_cast<int>(Access{}(style))); }};
}

template <class Access>
aspect_key colour(std::string_view key, Access) {
    return {key,
            [](view_aspects& style, layout_widget* widget, bool to_record) {
                // The whole colour is exchanged as one value; there is no separate key for a
                // component.
                quorin::exchange_widget_color(to_record, Access{}(style), widget);
            },
            [](const view_aspects& style) {
                const quorin::_RGBcolor& c = Access{}(style);
                // Components of 0.5, 0.25 and 1 are logged as "rgb <0.50, 0.25, 1.00>".
                return quorin::format_text("rgb <%.2f, %.2f, %.2f>", c.r, c.g, c.b);
            }};
}

// The auto& parameter lets one accessor take a const style for logging and a mutable one for the
// exchange. The auto& result is needed too: without it the lambda would return a copy, and the
// exchange could not reach the member. Each use makes a lambda of its own type, so each key gets
// its own pair of functions.
#define MEMBER(path)       \
    [](auto& s) -> auto& { \
        return s.path;     \
    }

// To add a key, enter it here with the template that suits its member, and name it in a section
// list or in map_keys if a dialog is to exchange it. The name must also be that of the widget in
// the layout, since aspect_section looks the widget up by the same text. Names have to be unique:
// the search stops at the first match, so a second entry of the same name would never be found.
const std::array all_keys = {
    // The whole scene
    flag("shadows", MEMBER(general.solid.shadows)),
    flag("SmoothPolys", MEMBER(general.solid.smoothpolys)),
    flag("CullBackfacingPolys", MEMBER(general.cullbf)),
    flag("wire_tris", MEMBER(general.wireframe.tritess)),
    flag("wire_nice", MEMBER(general.wireframe.offsg)),
    real("wire_width", MEMBER(general.wireframe.linewidth)),
    real("clipplane_near", MEMBER(general.nearp)),
    real("clipplane_far", MEMBER(general.farp)),
    flag("clipplane_auto", MEMBER(general.acpc)),
    choice<3>("mode", MEMBER(general.solidity)),
    choice<5>("lighting", MEMBER(general.solid.lighting)),
    percent("shadowBrightness", MEMBER(general.solid.shadowbr)),
    // The heightfield
    percent("hf_ext_mask_brightness", MEMBER(objects.hf.maskbro)),
    percent("hf_int_mask_brightness", MEMBER(objects.hf.maskbri)),
    flag("hf_do_txo", MEMBER(objects.hf.usetxo)),
    percent("hf_tx_opacity", MEMBER(objects.hf.txo)),
    percent("hf_sub_ctr", MEMBER(objects.hf.subsectctr)),
    percent("hf_ads_center", MEMBER(objects.hf.adsctr)),
    flag("hf_const_wirecolor", MEMBER(objects.hf.constwclr)),
    flag("hf_do_tx", MEMBER(objects.hf.tx)),
    flag("hf_do_ads", MEMBER(objects.hf.alod)),
    flag("hf_volumetric", MEMBER(objects.hf.vol)),
    flag("hf_do_mask", MEMBER(objects.hf.showmask)),
    flag("hf_cull_by_water", MEMBER(objects.hf.wcull)),
    flag("hf_flip_tris", MEMBER(objects.hf.fliptris)),
    flag("hf_do_sub", MEMBER(objects.hf.subsect)),
    integer("hf_sr_x", MEMBER(objects.hf.stepx)),
    integer("hf_sr_z", MEMBER(objects.hf.stepz)),
    whole("hf_sub_size", MEMBER(objects.hf.subsectdiam)),
    choice<4>("hf_wire_method", MEMBER(objects.hf.wirestyle)),
    colour("hf_wire_color", MEMBER(objects.hf.wire)),
    flag("hf_do_marquee", MEMBER(objects.hf.showmarq)),
    // The water
    flag("water_do", MEMBER(objects.shown.water)),
    flag("water_do_tx", MEMBER(objects.water.tx)),
    flag("water_volumetric", MEMBER(objects.water.vol)),
    flag("water_do_o", MEMBER(objects.water.useOs)),
    percent("water_opacity", MEMBER(objects.water.Os)),
    colour("water_color", MEMBER(objects.water.c)),
    flag("water_do_ads", MEMBER(objects.water.alod)),
    integer("water_sr_x", MEMBER(objects.water.stepx)),
    integer("water_sr_z", MEMBER(objects.water.stepz)),
    percent("water_ads_center", MEMBER(objects.water.adsctr)),
    // The fog
    flag("fog_do", MEMBER(objects.shown.fog)),
    colour("fog_color", MEMBER(objects.fog.c)),
    flag("fog_color_match_bkgnd", MEMBER(objects.fog.match_background)),
    real("fog_density", MEMBER(objects.fog.density)),
    real("fog_distance", MEMBER(objects.fog.dist)),
    real("fog_start", MEMBER(objects.fog.start)),
    choice<3>("fog_attenuation", MEMBER(objects.fog.atten)),
    // The other elements
    colour("bkgnd_color", MEMBER(objects.background.sky)),
    flag("markers_do", MEMBER(objects.shown.markers)),
    flag("markers_do_IDs", MEMBER(objects.markers.incids)),
    flag("markers_do_captions", MEMBER(objects.markers.inccaps)),
    flag("light_do", MEMBER(objects.shown.light)),
    flag("refshapes_do", MEMBER(objects.shown.reference_shapes)),
    flag("bbox_do", MEMBER(objects.shown.bounding_box)),
    whole("bbox_linewidth", MEMBER(objects.bounding_box.linewidth)),
    colour("bbox_color", MEMBER(objects.bounding_box.c)),
    flag("bbox_inc_slabs", MEMBER(objects.bounding_box.incslabs)),
    flag("grid_do", MEMBER(objects.shown.grid)),
    flag("grid_do_captions", MEMBER(objects.grid.inccaps)),
    flag("cam_do", MEMBER(objects.shown.camera)),
    flag("cam_track", MEMBER(objects.camera.track)),
    // What tools show
    flag("reticle_do", MEMBER(objects.shown.brush_reticle)),
    colour("reticle_color", MEMBER(objects.brush_reticle.c)),
    percent("reticle_opacity", MEMBER(objects.brush_reticle.Os)),
    flag("cursor_do", MEMBER(objects.shown.cursor)),
    colour("cursor_color", MEMBER(objects.cursor.c)),
    whole("cursor_size", MEMBER(objects.cursor.size)),
    flag("elevreadout_do", MEMBER(objects.cursor.incelevro)),
};

#undef MEMBER

using namespace std::string_view_literals;

// The number in the name is the section number that scene_section_keys and the style checks use.
// Each name must also be in all_keys: a misspelt one compiles, but makes find_aspect_key throw
// when the section is exchanged. The sv suffix gives an array of string_view, as the returned span
// requires.
constexpr std::array section_0 = {
    "shadows"sv,        "SmoothPolys"sv,   "CullBackfacingPolys"sv, "wire_tris"sv, "wire_nice"sv, "wire_width"sv,
    "clipplane_near"sv, "clipplane_far"sv, "clipplane_auto"sv,      "mode"sv,      "lighting"sv,  "shadowBrightness"sv};
// A few keys of all_keys are in no section list and are named only in map_keys: hf_do_marquee,
// elevreadout_do, and the two grid and two cam keys.
constexpr std::array section_1 = {"hf_ext_mask_brightness"sv,
                                  "hf_int_mask_brightness"sv,
                                  "hf_do_txo"sv,
                                  "hf_tx_opacity"sv,
                                  "hf_sub_ctr"sv,
                                  "hf_ads_center"sv,
                                  "hf_const_wirecolor"sv,
                                  "hf_do_tx"sv,
                                  "hf_do_ads"sv,
                                  "hf_volumetric"sv,
                                  "hf_do_mask"sv,
                                  "hf_cull_by_water"sv,
                                  "hf_flip_tris"sv,
                                  "hf_do_sub"sv,
                                  "hf_sr_x"sv,
                                  "hf_sr_z"sv,
                                  "hf_sub_size"sv,
                                  "hf_wire_method"sv,
                                  "hf_wire_color"sv};
constexpr std::array section_2 = {"water_do"sv,      "water_do_tx"sv,     "water_volumetric"sv, "water_do_o"sv,
                                  "water_opacity"sv, "water_color"sv,     "water_do_ads"sv,     "water_sr_x"sv,
                                  "water_sr_z"sv,    "water_ads_center"sv};
// Three of these, fog_density, fog_distance and fog_start, are reals and so have a finite_check in
// scene_checks. A real added to a scene section needs one as well, with the same section number.
constexpr std::array section_3 = {"fog_do"sv,       "fog_color"sv, "fog_color_match_bkgnd"sv, "fog_density"sv,
                                  "fog_distance"sv, "fog_start"sv, "fog_attenuation"sv};
constexpr std::array section_4 = {"bkgnd_color"sv, "markers_do"sv,    "markers_do_IDs"sv, "markers_do_captions"sv,
                                  "light_do"sv,    "refshapes_do"sv,  "bbox_do"sv,        "bbox_linewidth"sv,
                                  "bbox_color"sv,  "bbox_inc_slabs"sv};
// The editing page's own section, whose values are checked only when check_scene_style is told
// that the style is for editing.
constexpr std::array section_5 = {"reticle_do"sv, "reticle_color"sv, "reticle_opacity"sv,
                                  "cursor_do"sv,  "cursor_color"sv,  "cursor_size"sv};

// One flat list that draws on several scene sections, because the map's dialog has a single page.
// The order here is the order of the exchange and of the log lines. Every key used in map_checks
// must be in this list, or a value could be refused that the dialog does not offer.
constexpr std::array map_keys = {"shadows"sv,
                                 "lighting"sv,
                                 "shadowBrightness"sv,
                                 "hf_ext_mask_brightness"sv,
                                 "hf_int_mask_brightness"sv,
                                 "hf_do_txo"sv,
                                 "hf_tx_opacity"sv,
                                 "hf_do_tx"sv,
                                 "hf_do_mask"sv,
                                 "water_do"sv,
                                 "water_do_tx"sv,
                                 "water_do_o"sv,
                                 "water_opacity"sv,
                                 "water_color"sv,
                                 "bkgnd_color"sv,
                                 "hf_do_marquee"sv,
                                 "reticle_do"sv,
                                 "elevreadout_do"sv,
                                 "grid_do"sv,
                                 "grid_do_captions"sv,
                                 "markers_do"sv,
                                 "markers_do_IDs"sv,
                                 "markers_do_captions"sv,
                                 "light_do"sv,
                                 "refshapes_do"sv,
                                 "cam_do"sv,
                                 "cam_track"sv};

// The limits belong to the range: 0 and 1 pass, while 1.01, shown as 101%, is outside. The members
// are fractions although the messages speak of percent.
bool outside_unit(float value) {
    return value < 0 || value > 1;
}

// The checks, each with the section that shows its value, in the order in which they are made.
struct style_check {
    // Copied into the refusal, so it must be the section whose list holds the key; with another
    // number the refusal would point to a page without that widget.
    int section;
    std::string_view key;
    // Returns true when the value is bad. Being a plain function pointer, it takes only lambdas
    // without captures; it gets the whole style, so a check can compare two members.
    bool (*fails)(const view_aspects& style);
    std::string_view message;
};

// This and the next four checks have names because the scene's and the map's lists both copy them,
// which keeps limit and wording the same in both dialogs. There is no upper limit here: a
// brightness of 1.5, or 150%, passes.
const style_check shadow_check{0, "shadowBrightness",
                               [](const view_aspects& s) { return s.general.solid.shadowbr < 0; },
                               "shadow brightness must be zero percent or greater"};
const style_check inner_mask_check{1, "hf_int_mask_brightness",
                                   [](const view_aspects& s) { return s.objects.hf.maskbri < 0; },
                                   "heightfield interior selection mask brightness must be zero percent or more"};
const style_check outer_mask_check{1, "hf_ext_mask_brightness",
                                   [](const view_aspects& s) { return s.objects.hf.maskbro < 0; },
                                   "heightfield exterior selection mask brightness must be zero percent or more"};
// Unlike the brightnesses, an opacity has an upper limit as well, so 1.5 is refused here.
const style_check texture_check{1, "hf_tx_opacity",
                                [](const view_aspects& s) { return outside_unit(s.objects.hf.txo); },
                                "heightfield texture opacity must be between zero and one hundred percent"};
const style_check water_check{2, "water_opacity",
                              [](const view_aspects& s) { return outside_unit(s.objects.water.Os); },
                              "water opacity must be between zero and one hundred percent"};

// A typed real that no float holds ("NaN", "inf", "1e308") would slip through the comparisons below, or fail on
// another field's account.
template <class Access>
constexpr style_check finite_check(int section, std::string_view key, Access) {
    // std::isfinite is false for NaN and for both infinities, so one test covers each text named
    // above.
    return {section, key, [](const view_aspects& s) { return !std::isfinite(Access{}(s)); }, "Please enter a number."};
}

// The order matters, since only the first failure is reported. All finite checks come first: with
// an infinite near plane and a far plane of 1000, the comparison of the two would otherwise blame
// clipplane_far. For the same reason a limit on one value precedes the comparison that relies on
// it: near -5 with far -10 is reported as a bad near plane, not a bad far one. The comparisons
// refuse equal values too, so near 10 with far 10 fails, as does a fog distance equal to its
// start.
const std::array scene_checks = {
    finite_check(
        0, "wire_width", [](auto& s) -> auto& { return s.general.wireframe.linewidth; }),
    finite_check(
        0, "clipplane_near", [](auto& s) -> auto& { return s.general.nearp; }),
    finite_check(
        0, "clipplane_far", [](auto& s) -> auto& { return s.general.farp; }),
    finite_check(
        3, "fog_density", [](auto& s) -> auto& { return s.objects.fog.density; }),
    finite_check(
        3, "fog_distance", [](auto& s) -> auto& { return s.objects.fog.dist; }),
    finite_check(
        3, "fog_start", [](auto& s) -> auto& { return s.objects.fog.start; }),
    shadow_check,
    style_check{0, "wire_width", [](const view_aspects& s) { return s.general.wireframe.linewidth < 1; },
                "wireframe line thickness must be 1.0 or greater"},
    style_check{0, "clipplane_near", [](const view_aspects& s) { return s.general.nearp <= 0; },
                "near clipping plane must be greater than zero"},
    style_check{0, "clipplane_far", [](const view_aspects& s) { return s.general.farp <= s.general.nearp; },
                "far clipping plane must be greater than near clipping plane"},
    style_check{3, "fog_start", [](const view_aspects& s) { return s.objects.fog.start < 0; },
                "fog start must be greater than or equal to zero"},
    style_check{3, "fog_distance", [](const view_aspects& s) { return s.objects.fog.dist <= s.objects.fog.start; },
                "fog distance must be greater than fog start"},
    style_check{3, "fog_density", [](const view_aspects& s) { return s.objects.fog.density < 0; },
                "fog density must be zero or greater"},
    style_check{1, "hf_ads_center", [](const view_aspects& s) { return outside_unit(s.objects.hf.adsctr); },
                "heightfield auto downsampling center must be between zero and one hundred percent"},
    inner_mask_check,
    outer_mask_check,
    texture_check,
    style_check{1, "hf_sub_ctr", [](const view_aspects& s) { return outside_unit(s.objects.hf.subsectctr); },
                "heightfield subsection center must be between zero and one hundred percent"},
    style_check{1, "hf_sub_size",
                [](const view_aspects& s) { return s.objects.hf.subsectdiam < 64 || s.objects.hf.subsectdiam > 32000; },
                "heightfield subsection diameter must be between 64 and 32,000"},
    water_check,
    style_check{4, "bbox_linewidth", [](const view_aspects& s) { return s.objects.bounding_box.linewidth < 1; },
                "bounding box line thickness must be 1.0 or greater"},
};

// Kept apart from scene_checks so that a style that is not for editing is never refused for a
// reticle or cursor value, which belong to section 5.
const std::array editing_checks = {
    style_check{5, "reticle_opacity", [](const view_aspects& s) { return outside_unit(s.objects.brush_reticle.Os); },
                "brush reticle opacity must be between zero and one hundred percent"},
    style_check{5, "cursor_size",
                [](const view_aspects& s) {
                    // As an unsigned number the size can be wrong in two ways only, 0 or above 32;
                    // both 1 and 32 pass.
                    const auto size = static_cast<unsigned>(s.objects.cursor.size);
                    return size == 0 || size > 32;
                },
                "cursor size must be between 1 and 32"},
};

// When a value fails, the dialog looks up the widget by the key of the check. A check added here
// therefore needs a key that the map's layout has, or find_widget throws in place of showing the
// message.
const std::array map_checks = {shadow_check, inner_mask_check, outer_mask_check, texture_check, water_check};

std::optional<aspect_refusal> first_failure(const view_aspects& style, std::span<const style_check> checks) {
    for (const style_check& check : checks) {
        // The members are given in the order of aspect_refusal, key first and section last, which
        // differs from style_check. The message becomes a string of its own; the key stays a view,
        // which is valid because the keys are string literals.
        if (check.fails(style)) return aspect_refusal{check.key, std::string(check.message), check.section};
    }
    // An empty result means that every check passed.
    return std::nullopt;
}

}  // namespace

// Searches from the front, which suits a table of this size. The reference leads into all_keys and
// stays valid while the program runs.
const aspect_key& find_aspect_key(std::string_view key) {
    for (const aspect_key& entry : all_keys) {
        if (entry.key == key) return entry;
    }
    // A string_view need not end in a null character, so "%.*s" is given the length, which must be
    // an int.
    throw quorin::general_error(
        quorin::format_text("unknown render style key \"%.*s\"", static_cast<int>(key.size()), key.data()));
}

// The spans view constant arrays, so a caller may keep them. A number outside 0 to 5 gives an
// empty span, and a loop over it does nothing. A new section needs a case here, its array above
// and a higher scene_section_count.
std::span<const std::string_view> scene_section_keys(int section) {
    switch (section) {
        case 0: return section_0;
        case 1: return section_1;
        case 2: return section_2;
        case 3: return section_3;
        case 4: return section_4;
        case 5: return section_5;
        default: return {};
    }
}

std::optional<aspect_refusal> check_scene_style(const view_aspects& style, bool editing) {
    // The general checks go first, so the editing values are looked at only when all of these
    // pass. With editing false, a reticle opacity of 150% is not examined at all.
    if (auto failure = first_failure(style, scene_checks)) return failure;
    if (editing) return first_failure(style, editing_checks);
    return std::nullopt;
}

std::span<const std::string_view> map_pane_keys() {
    return map_keys;
}

std::optional<aspect_refusal> check_map_style(const view_aspects& style) {
    auto failure = first_failure(style, map_checks);
    // The shared checks carry the scene's numbers: a refused texture opacity arrives with section
    // 1 and leaves with 0.
    if (failure) failure->section = 0;  // the map's dialog has one
    return failure;
}

std::string log_aspect_keys(const view_aspects& style, std::span<const std::string_view> keys) {
    std::string lines;
    for (const std::string_view key : keys) {
        // Reads the record, not the widgets, so text typed since the last exchange does not
        // appear. A brightness of 0.75 gives "\tshadowBrightness = 75%\n". Like the exchange, this
        // throws for a key missing from all_keys.
        lines.append("\t").append(key).append(" = ").append(find_aspect_key(key).logged(style)).append("\n");
    }
    return lines;
}

}  // namespace mesaform
