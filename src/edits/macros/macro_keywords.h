// The words of the macro language. Each feature adds its own, beside its commands:
//
//     add_macro_keywords({
//         {"smooth", maker_of<smooth_hf_edit>(), while_floating::refused},
//         {"select_no_markers", maker_of<select_all_markers_edit>(false)},
//     });
//
// The new action then reads the rest of its line in `read_macro_args` (see macro_args.h).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "document/edits/doc_edit.h"

namespace mesaform {

// Makes a doc_edit or a doc_nonedit.
using action_maker = std::function<std::unique_ptr<action>()>;

template <class Action, class... Arguments>
action_maker maker_of(Arguments... arguments) {
    return [=] { return std::make_unique<Action>(arguments...); };
}

// A floating selection's mask has the piece's size, so an edit that lays the mask over the heightfield must be refused.
enum class while_floating { allowed, refused };

struct macro_keyword {
    std::string word;
    action_maker make;
    while_floating floating = while_floating::allowed;
};

void add_macro_keywords(const std::vector<macro_keyword>& rows);

// By the exact word. Throws unknown_action.
const macro_keyword& find_macro_keyword(std::string_view word);

}  // namespace mesaform
