// Three edits for a point of the scene, which the user may type in scene coordinates or, after choosing "document",
// as a ground position and an altitude of the document. Each choice keeps what was last typed in it.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "foundation/geometry/vector.h"

namespace quorin {
class choice_field;
class dialog_form;
class text_field;
}  // namespace quorin

namespace mesaform {

class doc_state;
class view;

struct position_fields {
    quorin::FVector position;
    int units = 0;  // 0 scene, 1 document

    // The choice goes on `line`, after `label`; the edits on a line of their own in `part`. Both are enabled while
    // `enabled` says so.
    void add_to(quorin::dialog_form& line, quorin::dialog_form& part, std::string_view label,
                std::function<bool()> enabled);

    // Fills the edits from `position`.
    void show_position();
    // Throws, when a text is no measure of the document, what the measures throw; a scene coordinate that is no
    // number fails its edit.
    quorin::FVector read(const doc_state* document, const view* shown) const;

    quorin::choice_field* choice = nullptr;

private:
    void choose_units();

    std::array<std::string, 3> texts_;
    std::array<std::string, 3> other_texts_;  // of the choice that is not shown
    std::array<quorin::text_field*, 3> edits_{};
};

}  // namespace mesaform
