#include "edits/shapes/text_selection.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "document/doc_state.h"
#include "edits/macros/macro_args.h"
#include "edits/macros/macro_keywords.h"
#include "foundation/drawing/dib_pane.h"
#include "foundation/errors/exceptions.h"
#include "foundation/numbers/to_int.h"
#include "foundation/text/format_text.h"
#include "settings/user_elevs.h"
#include "ui/commands/command_table.h"

namespace mesaform {
namespace {

using quorin::dib;
using quorin::int_point;
using quorin::int_size;

// Beyond this either way, text is drawn three times its size rather than four, to keep the work picture bounded.
constexpr int large_text = 4096;

constexpr std::size_t longest_face_name = 31;  // in characters

constexpr std::string_view weight_words = "thin extralight light plain medium demi bold extra ultra heavy black";
constexpr std::array weights_by_word{100, 200, 300, 400, 500, 600, 700, 800, 800, 900, 900};

int supersampling(bool antialias, int_size measured) {
    if (!antialias) return 1;
    return std::max(measured.width, measured.height) > large_text ? 3 : 4;
}

bool has_black(const dib& picture) {
    for (int y = 0; y < picture.height(); ++y) {
        const std::uint8_t* row = picture.picture_row(y);
        if (std::find(row, row + picture.width(), std::uint8_t{0}) != row + picture.width()) return true;
    }
    return false;
}

dib shrunk(const dib& picture, int factor) {
    std::optional<quorin::dib_pane> smaller = factor == 3 ? picture.shrink_by_3() : picture.shrink_by_4();
    if (!smaller) throw quorin::general_error("memfull: can't allocate bitmap");
    return std::move(*smaller);
}

// The glyphs are black, and are to be selected.
void invert(dib& picture) {
    for (int y = 0; y < picture.height(); ++y) {
        std::uint8_t* row = picture.picture_row(y);
        std::transform(row, row + picture.width(), row, [](std::uint8_t level) { return 255 - level; });
    }
}

std::size_t character_count(std::string_view utf8) {
    return static_cast<std::size_t>(std::ranges::count_if(utf8, [](char byte) { return (byte & 0xC0) != 0x80; }));
}

}  // namespace

selection_create_from_text_edit::selection_create_from_text_edit() : sel_edit({"Create Text", {}, {}}) {}

void selection_create_from_text_edit::set_parameters(std::string text, const ground_point_measure& at,
                                                     const elev_measure& elevation, const quorin::text_font& font,
                                                     bool antialias) {
    description = quorin::format_text("Create text selection at %s, %s, text = \"%s\"", at.x.text.c_str(),
                                      at.z.text.c_str(), text.c_str());
    at_ = at.to_pixel_position_point();
    elevation_ = static_cast<float>(elevation.to_raw());
    text_ = std::move(text);
    font_ = font;
    antialias_ = antialias;
    drawn_.reset();
}

// One blank after the text widens the piece a little, as it always has.
quorin::dib selection_create_from_text_edit::draw() const {
    const std::string line = text_ + " ";
    if (font_.pixel_size() > longest_side) throw quorin::range_error();
    const int_size measured = quorin::measure_text(font_, line);
    if (measured.width <= 0 || measured.height <= 0 || measured.width > longest_side ||
        measured.height > longest_side) {
        throw quorin::range_error();
    }

    const int factor = supersampling(antialias_, measured);
    dib picture = quorin::draw_text(font_, line, {measured.width * factor, measured.height * factor}, factor);
    if (!has_black(picture)) throw quorin::range_error();
    if (factor > 1) picture = shrunk(picture, factor);
    invert(picture);
    return picture;
}

void selection_create_from_text_edit::perform(doc_state& state) {
    if (!drawn_) drawn_ = draw();
    const int_point centre = at_ + int_point{drawn_->width() / 2, drawn_->height() / 2};
    state.selection.float_from_bitmap(*drawn_, centre, elevation_);
}

std::size_t selection_create_from_text_edit::memory_used() const {
    return sel_edit::memory_used() + (drawn_ ? drawn_->stride() * static_cast<std::size_t>(drawn_->height()) : 0);
}

// selection_create_from_text "<text>" at "<x>" "<z>" [elev "<elevation>"] fontname "<face>" fontsize "<height>"
//     [fontweight <weight>] [italic true] [antialias true]
void selection_create_from_text_edit::read_macro_args(quorin::script_args& args, doc_state& state) {
    std::string text = read_text(args);
    const ground_point_measure at = get_ground_point_measure(args, "at", state);
    const elev_measure elevation = get_elev_measure(args, "elev", state, user_elevations().primary.text);

    quorin::text_font font;
    font.face = get_text(args, "fontname");
    if (character_count(font.face) > longest_face_name) throw quorin::script_arg_rangecheck_error();
    const double height = get_ground_measure(args, "fontsize", state).to_pixel_span(quorin::ground_axis::z);
    font.height = quorin::to_int(-height);
    if (args.find_arg("fontweight", false)) {
        font.weight = weights_by_word.at(static_cast<std::size_t>(args.read_enum(weight_words)));
    }
    font.italic = get_boolean(args, "italic", false);
    const bool antialias = get_boolean(args, "antialias", false);

    set_parameters(std::move(text), at, elevation, font, antialias);
}

void add_text_selection_commands(quorin::command_table&) {
    add_macro_keywords({{"selection_create_from_text", maker_of<selection_create_from_text_edit>()}});
}

}  // namespace mesaform
