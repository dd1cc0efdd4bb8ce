// The base of the edits that make a new area and combine it with the old selection.
#pragma once

#include <cstdint>
#include <string>

#include "document/edits/sel_edit.h"

namespace mesaform {

class create_selection_edit : public sel_edit {
public:
    explicit create_selection_edit(action_texts texts) : sel_edit(std::move(texts), {.shows_progress = true}) {}

protected:
    std::string mode_name() const { return std::string(quorin::selection_mode_name(mode)); }

    // Drops the old selection if the mode replaces it. Gives the value for the posts of the new area.
    std::uint16_t begin_area(hf_selection& selection) const {
        if (mode == quorin::selection_mode::replace) selection.clear();
        return mode == quorin::selection_mode::subtract ? 0 : hf_selection::full_value;
    }

    quorin::selection_mode mode = quorin::selection_mode::replace;
};

}  // namespace mesaform
