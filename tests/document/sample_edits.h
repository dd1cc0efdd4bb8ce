// Edits of each kind, made from a function.
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "document/doc.h"
#include "document/edits/hf_edit.h"
#include "document/edits/marker_edit.h"
#include "document/edits/sel_edit.h"
#include "document/edits/whole_hf_edit.h"
#include "heightfield/operations/values.h"
#include "support/exact_undo.h"

namespace test {

using state_change = std::function<void(mesaform::doc_state&)>;

// Turns a function into an edit of the kind that Base stands for. Base must take a braced name and
// the traits in its constructor and have a duration member. The function runs on each perform,
// long after the helper that made it has returned, so the lambdas below capture by value.
template <class Base>
class function_edit : public Base {
public:
    explicit function_edit(state_change change, mesaform::edit_flags traits = {}, float seconds = 0)
        : Base({"Change"}, traits), change_(std::move(change)) {
        this->duration = seconds;
    }

    void perform(mesaform::doc_state& state) override { change_(state); }

private:
    state_change change_;
};

template <class Base>
doc_step change(state_change what, mesaform::edit_flags traits = {}, float seconds = 0) {
    return edit<function_edit<Base>>(std::move(what), traits, seconds);
}

inline doc_step elevate(float amount, float seconds = 0) {
    // The inner call has three arguments and is found through their types, so it is not this
    // function calling itself.
    return change<mesaform::hf_edit>([=](auto& state) { elevate(state.hf, quorin::whole_grid, amount); }, {}, seconds);
}

inline doc_step select(quorin::int_rect area) {
    return change<mesaform::sel_edit>([=](auto& state) { state.selection.select_shape(area); });
}

inline doc_step add_marker(int x) {
    return change<mesaform::marker_edit>(
        [=](auto& state) { state.markers.append(state.markers.new_marker()).set_position(x, 2, 3); });
}

inline doc_step resample(int width, int breadth) {
    return change<mesaform::whole_hf_edit>([=](auto& state) {
        // The selection is emptied before the size changes and reset only after the heightfield
        // has its new size, as it must match that size.
        state.selection.clear();
        state.coordsys()->fit_to_raster(width, breadth);
        state.hf.resize(width, breadth, true);
        state.selection.reset_to_heightfield();
    });
}

}  // namespace test
