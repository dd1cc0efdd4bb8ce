// The base of the edits of the selection. Its backing store is the packed mask, with the floating piece if there is
// one.
#pragma once

#include <optional>

#include "document/doc_state.h"
#include "document/edits/doc_edit.h"
#include "heightfield/masks/compressed_intensity_map.h"

namespace mesaform {

// By itself for an edit that changes the elevations too, and so has another base.
class selection_backing_store {
public:
    void save(const hf_selection& selection, int budget_kb);  // or nothing, when it exceeds the budget
    bool has_saved() const { return mask_.is_valid(); }
    void restore(hf_selection& selection) const;
    std::size_t heap_memory() const { return mask_.memory_used() + heap_memory_of(piece_); }

private:
    quorin::compressed_intensity_map16 mask_;
    quorin::int_rect bounds_;  // of the part that is packed
    quorin::int_size mask_size_;
    bool relative_defloat_ = false;
    std::optional<float_placement> placement_;  // if it floated
    quorin::heightfield piece_;                 // empty, unless it had one of its own
};

class sel_edit : public doc_edit {
public:
    explicit sel_edit(action_texts texts = {}, edit_flags traits = {})
        : doc_edit(std::move(texts), traits | edit_flags{.changes_selection = true}) {}

    void save_backing_store(doc_state& state, int budget_kb) override { saved_.save(state.selection, budget_kb); }
    bool has_backing_store() const override { return saved_.has_saved(); }
    void restore_backing_store(doc_state& state) override { saved_.restore(state.selection); }
    std::size_t memory_used() const override { return sizeof *this + saved_.heap_memory(); }

private:
    selection_backing_store saved_;
};

}  // namespace mesaform
