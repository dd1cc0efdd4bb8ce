// The base of the edits of the markers. Its backing store is a copy of them all.
#pragma once

#include "document/doc_state.h"
#include "document/edits/doc_edit.h"

namespace mesaform {

class marker_edit : public doc_edit {
public:
    explicit marker_edit(action_texts texts = {}, edit_flags traits = {})
        : doc_edit(std::move(texts), traits | edit_flags{.changes_markers = true}) {}

    void save_backing_store(doc_state& state, int budget_kb) override;
    bool has_backing_store() const override { return has_saved_; }
    void restore_backing_store(doc_state& state) override { state.markers.assign(saved_markers_); }
    std::size_t memory_used() const override { return sizeof *this + saved_markers_.memory_used(); }

private:
    hf_markerset saved_markers_;
    bool has_saved_ = false;
};

}  // namespace mesaform
