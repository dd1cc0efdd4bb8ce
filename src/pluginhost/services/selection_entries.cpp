// The selection entries of the host service table: the weights of the current document's selection mask, which only
// selectors may write.
#include <cmath>

#include "document/doc_state.h"
#include "pluginhost/services/entry_guard.h"
#include "pluginhost/services/host_entries.h"

namespace mesaform::entries {

namespace {

// With no client bound this is false, so the entries that change the mask refuse such a call just
// as they refuse a client of another kind.
bool is_selector() {
    const host_client* const client = bound().client;
    return client && client->kind == MSF_KIND_SELECTOR;
}

// The document state behind slot 1, when the slot asked for is that one.
doc_state* document_of(int32_t slot) {
    host_binding& binding = bound();
    // Null covers another slot, a binding without state and a document slot without a grid, so
    // callers need one test before they use the state.
    if (slot != document_slot || !binding.state || !binding.grid(document_slot)) return nullptr;
    return binding.state;
}

bool outside(const doc_state& state, int32_t column, int32_t row) {
    // With a width of 512, columns 0 to 511 pass and 512 is outside.
    return column < 0 || row < 0 || column >= state.hf.width() || row >= state.hf.breadth();
}

}  // namespace

MSF_ERRCODE get_selection_weight(int32_t slot, int32_t column, int32_t row, float* weight) {
    if (!weight) return MSF_NULL_POINTER;
    const doc_state* const state = document_of(slot);
    if (!state) return MSF_BAD_SLOT;
    if (outside(*state, column, row)) return MSF_OUTSIDE_HEIGHTFIELD;
    const hf_selection& selection = state->selection;
    // Without a usable settled mask each cell counts as fully selected. The sizes are compared
    // because column and row were checked against the heightfield, not against the mask.
    if (!selection.is_valid() || !selection.has_selection() || selection.is_floating() ||
        selection.width() != state->hf.width() || selection.height() != state->hf.breadth()) {
        *weight = 1;
    } else {
        *weight = selection.get(column, row);
    }
    return MSF_OK;
}

MSF_ERRCODE get_selection_bounds(int32_t slot, MSF_RECT* bounds) {
    // The order of the tests decides the code: a slot without a grid is a bad slot, a grid other
    // than the document's has no mask, and a null pointer is reported last.
    if (!bound().grid(slot)) return MSF_BAD_SLOT;
    const doc_state* const state = document_of(slot);
    if (!state) return MSF_UNSUPPORTED_MODE;
    if (!bounds) return MSF_OUT_OF_RANGE;
    const quorin::int_rect& kept = state->selection_bounds();
    *bounds = {kept.left, kept.top, kept.right, kept.bottom};
    return MSF_OK;
}

MSF_ERRCODE set_selection_weight(int32_t slot, int32_t column, int32_t row, float weight) {
    if (!is_selector()) return MSF_NOT_FOR_THIS_KIND;
    doc_state* const state = document_of(slot);
    if (!state) return MSF_BAD_SLOT;
    if (outside(*state, column, row)) return MSF_OUTSIDE_HEIGHTFIELD;
    return keeping_failure(MSF_FAILED, [&] {
        hf_selection& selection = state->selection;
        // The mask must have the heightfield's size before it is written, since only the
        // heightfield's limits were tested above.
        if (!selection.is_valid() || selection.width() != state->hf.width() ||
            selection.height() != state->hf.breadth())
            selection.reset_to_heightfield();
        // Weights beyond 0 to 1 are held to them; one that is not a number counts as 0.
        const float held = std::isnan(weight) ? 0.0f : std::fmin(std::fmax(weight, 0.0f), 1.0f);
        // Weights are stored in 16 bits: 0 gives 0, 0.25 gives 16384 and 1 gives 65535.
        selection.set_value(column, row, static_cast<std::uint16_t>(std::lround(held * 65535.0f)));
        return MSF_OK;
    });
}

MSF_ERRCODE begin_selection_change(int32_t slot) {
    if (!is_selector()) return MSF_NOT_FOR_THIS_KIND;
    // Nothing is opened or locked here; the call only tells a selector whether its writes can be
    // taken.
    if (!document_of(slot)) return MSF_UNSUPPORTED_MODE;
    return MSF_OK;
}

MSF_ERRCODE end_selection_change(int32_t slot) {
    if (!is_selector()) return MSF_NOT_FOR_THIS_KIND;
    doc_state* const state = document_of(slot);
    if (!state) return MSF_BAD_SLOT;
    return keeping_failure(MSF_FAILED, [&] {
        // Single writes do not call this, so a selector ends its run of writes with this entry to
        // have the mask updated once.
        state->selection.update_selection();
        return MSF_OK;
    });
}

MSF_ERRCODE has_selection(int32_t slot, uint8_t* answer) {
    if (!bound().grid(slot)) return MSF_BAD_SLOT;
    const doc_state* const state = document_of(slot);
    if (!state) return MSF_UNSUPPORTED_MODE;
    if (!answer) return MSF_OUT_OF_RANGE;
    // A full mask answers 0, the same as no selection at all.
    const hf_selection& selection = state->selection;
    *answer = selection.is_valid() && selection.has_selection() && !selection.is_full() ? 1 : 0;
    return MSF_OK;
}

}  // namespace mesaform::entries
