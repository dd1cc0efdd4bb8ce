/*
 * Reads typed values off a macro line. The get_ functions let find_arg pass the name, then read
 * the value or take the fallback; the read_ functions take the next value straight away. Texts are
 * decoded by read_text, and measures are built from such a text and the state's coordinate data.
 */
#include "edits/macros/macro_args.h"

#include <utility>

#include "document/doc_state.h"
#include "foundation/text/encoding.h"
#include "heightfield/merge_function.h"

namespace mesaform {

using quorin::script_args;

// The order must follow merge_mode, whose values are the positions; reading and writing a mode
// share this list.
constexpr std::string_view blend_mode_words = "replace add subtract union intersect difference average";

bool get_boolean(script_args& args, std::string_view name, std::optional<bool> fallback) {
    // The test is whether a fallback was given, not its value: a fallback of false still makes the
    // argument optional. Without one, a missing argument throws, so an empty fallback is not
    // dereferenced.
    return args.find_arg(name, !fallback) ? args.read_bool() : *fallback;
}

int get_count(script_args& args, std::string_view name, std::optional<int> fallback) {
    return args.find_arg(name, !fallback) ? args.read_count() : *fallback;
}

float get_number(script_args& args, std::string_view name, std::optional<float> fallback) {
    return args.find_arg(name, !fallback) ? args.read_float() : *fallback;
}

std::string read_text(script_args& args) {
    return quorin::decode_text(args.read_string());
}

std::string get_text(script_args& args, std::string_view name, std::optional<std::string> fallback) {
    // The fallback is not decoded, so it must already be UTF-8.
    return args.find_arg(name, !fallback) ? read_text(args) : std::move(*fallback);
}

quorin::merge_mode get_blend_mode(script_args& args, std::string_view name,
                                  std::optional<quorin::merge_mode> fallback) {
    return get_enum(args, name, blend_mode_words, fallback);
}

std::string blend_mode_word(quorin::merge_mode mode) {
    std::string_view rest = blend_mode_words;
    // Each pass drops one word: mode 2 removes "replace" and "add", which leaves "subtract" in
    // front.
    for (int skipped = 0; skipped < static_cast<int>(mode); ++skipped) rest.remove_prefix(rest.find(' ') + 1);
    return std::string(rest.substr(0, rest.find(' ')));
}

quorin::selection_mode get_simple_blend_mode(script_args& args, std::string_view name,
                                             std::optional<quorin::selection_mode> fallback) {
    return get_enum(args, name, "replace add subtract", fallback);
}

quorin::scaling_mode get_resample_style(script_args& args, std::string_view name) {
    // The enum is named explicitly because there is no fallback to deduce it from.
    return get_enum<quorin::scaling_mode>(args, name, "plain bilinear bicubic");
}

elev_measure read_measure(script_args& args, const doc_state& state) {
    return elev_measure(read_text(args), state.elevation_mapping());
}

elev_measure get_elev_measure(script_args& args, std::string_view name, const doc_state& state,
                              std::optional<std::string> fallback) {
    return elev_measure(get_text(args, name, std::move(fallback)), state.elevation_mapping());
}

ground_measure read_ground_measure(script_args& args, const doc_state& state) {
    return ground_measure(read_text(args), state.coordsys());
}

ground_measure get_ground_measure(script_args& args, std::string_view name, const doc_state& state,
                                  std::optional<std::string> fallback) {
    return ground_measure(get_text(args, name, std::move(fallback)), state.coordsys());
}

ground_point_measure read_ground_point_measure(script_args& args, const doc_state& state) {
    return {read_ground_measure(args, state), read_ground_measure(args, state)};  // braces keep the order
}

ground_point_measure get_ground_point_measure(script_args& args, std::string_view name, const doc_state& state) {
    // The result can be ignored, since a missing required argument throws.
    args.find_arg(name, true);
    return read_ground_point_measure(args, state);
}

}  // namespace mesaform
