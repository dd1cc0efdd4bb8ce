// The forms of value that an edit reads from its macro line:
//
//     // blur_motion distance "30 m" angle 45
//     const ground_measure distance = get_ground_measure(args, "distance", state);
//     const float angle = get_number(args, "angle");
//
// Arguments are found only in the order in which they are asked for, so read each in a statement of its own.
// A `get_` function reads a name and its value. The argument is required, unless there is a `fallback` for a line
// without it. A `read_` function reads a value that has no name, or whose name `args.find_arg` has just passed.
// The errors are script_args_exceptions.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "foundation/text/script_args.h"
#include "georef/measures/elev_measure.h"
#include "georef/measures/ground_measure.h"
#include "heightfield/heightfield.h"
#include "heightfield/masks/mask_map16.h"
#include "heightfield/merge_function.h"

namespace mesaform {

class doc_state;

// ---- Plain values ----

bool get_boolean(quorin::script_args& args, std::string_view name, std::optional<bool> fallback = {});
int get_count(quorin::script_args& args, std::string_view name, std::optional<int> fallback = {});
float get_number(quorin::script_args& args, std::string_view name, std::optional<float> fallback = {});

// As UTF-8, whichever encoding the file has.
std::string read_text(quorin::script_args& args);
std::string get_text(quorin::script_args& args, std::string_view name, std::optional<std::string> fallback = {});

// ---- Words from a list, which stand for their positions ----

template <class Enum>
Enum get_enum(quorin::script_args& args, std::string_view name, std::string_view words,
              std::optional<Enum> fallback = {}) {
    return args.find_arg(name, !fallback) ? static_cast<Enum>(args.read_enum(words)) : *fallback;
}

quorin::merge_mode get_blend_mode(quorin::script_args& args, std::string_view name,
                                  std::optional<quorin::merge_mode> fallback = {});
std::string blend_mode_word(quorin::merge_mode mode);  // as get_blend_mode reads it
quorin::selection_mode get_simple_blend_mode(quorin::script_args& args, std::string_view name,
                                             std::optional<quorin::selection_mode> fallback = {});
quorin::scaling_mode get_resample_style(quorin::script_args& args, std::string_view name);

// ---- Measures. They are bound to the state's present coordinate system, so convert them before that changes. ----

elev_measure read_measure(quorin::script_args& args, const doc_state& state);
elev_measure get_elev_measure(quorin::script_args& args, std::string_view name, const doc_state& state,
                              std::optional<std::string> fallback = {});

ground_measure read_ground_measure(quorin::script_args& args, const doc_state& state);
ground_measure get_ground_measure(quorin::script_args& args, std::string_view name, const doc_state& state,
                                  std::optional<std::string> fallback = {});

// West-east, then north-south.
ground_point_measure read_ground_point_measure(quorin::script_args& args, const doc_state& state);
ground_point_measure get_ground_point_measure(quorin::script_args& args, std::string_view name, const doc_state& state);

}  // namespace mesaform
