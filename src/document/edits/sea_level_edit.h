// Sets the water level. The water tool and the Water Level dialog both end in it.
#pragma once

#include <optional>
#include <string>

#include "document/doc_state.h"
#include "document/edits/doc_edit.h"

namespace mesaform {

class sea_level_edit : public doc_edit {
public:
    explicit sea_level_edit(float raw_level, edit_flags traits = {})
        : doc_edit({"Change Water Level", "Change water level"}, traits | edit_flags{.changes_water = true}),
          new_level_(raw_level) {}

    void perform(doc_state& state) override { state.set_water_level(new_level_); }

    void save_backing_store(doc_state& state, int) override { old_level_ = state.water.main_elev.text; }
    bool has_backing_store() const override { return old_level_.has_value(); }
    void restore_backing_store(doc_state& state) override { state.water.main_elev.text = *old_level_; }

private:
    float new_level_;
    std::optional<std::string> old_level_;  // as text, so that Undo also gives back the unit and every digit
};

}  // namespace mesaform
