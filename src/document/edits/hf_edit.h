// The base of the edits that change elevations in place. Its backing store is the rectangle that they can touch.
#pragma once

#include "document/doc_state.h"
#include "document/edits/doc_edit.h"

namespace mesaform {

class hf_edit : public doc_edit {
public:
    explicit hf_edit(action_texts texts = {}, edit_flags traits = {})
        : doc_edit(std::move(texts), traits | edit_flags{.changes_heightfield = true}) {}

    void save_backing_store(doc_state& state, int budget_kb) override;
    bool has_backing_store() const override { return backing_store.has_elevations(); }
    void restore_backing_store(doc_state& state) override;
    std::size_t memory_used() const override { return sizeof *this + heap_memory_of(backing_store); }

protected:
    quorin::heightfield backing_store;
    quorin::int_rect backing_area;
};

// Cuts `area` (without `keep_area`, the whole grid) to the grid and to the selection's bounds, and copies those
// elevations into `store`, unless there are none or they exceed the budget.
void save_hf_backing_store(const doc_state& state, int budget_kb, quorin::heightfield& store, quorin::int_rect& area,
                           bool keep_area);
void restore_hf_backing_store(doc_state& state, const quorin::heightfield& store, const quorin::int_rect& area);

}  // namespace mesaform
