// The base of the edits that replace the heightfield: its size, its georeference or both. Its backing store is a copy
// of the two.
#pragma once

#include <memory>

#include "document/doc_state.h"
#include "document/edits/doc_edit.h"

namespace mesaform {

class whole_hf_edit : public doc_edit {
public:
    explicit whole_hf_edit(action_texts texts = {}, edit_flags traits = {});

    // Restoring clears the selection, so nothing is saved while there is one.
    void save_backing_store(doc_state& state, int budget_kb) override;
    bool has_backing_store() const override { return backing_store.has_elevations(); }
    void restore_backing_store(doc_state& state) override;
    std::size_t memory_used() const override;

protected:
    // Saves whatever is selected: for an edit that puts the selection back itself.
    void save_whole_heightfield(const doc_state& state, int budget_kb);

    quorin::heightfield backing_store;
    std::unique_ptr<quorin::heightfield_coordsys> saved_coordsys;
};

}  // namespace mesaform
