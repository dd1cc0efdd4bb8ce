// The check that every edit and tool goes through: Undo and Redo give back each earlier state, bit for bit.
// Link document_test_support to use it.
//
//     test::expect_exact_undo({test::edit<elevate_hf_edit>(10.0f), on_filter_smooth});
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/doc.h"

namespace test {

// Something that the user does. It may journal any number of edits, and is run on several documents.
using doc_step = std::function<void(mesaform::doc&)>;

template <class Edit, class... Arguments>
doc_step edit(Arguments... arguments) {
    return [=](mesaform::doc& document) { document.perform_edit(std::make_unique<Edit>(arguments...)); };
}

// Gives the document test::rough elevations, 1 m apart and in metres, and an empty journal.
void make_rough(mesaform::doc& document, int width = 24, int breadth = 16);

// A line for each part that differs. Stricter than doc_state::equals: nothing that an edit can change is left out.
std::string differences(const mesaform::doc_state& a, const mesaform::doc_state& b);

// Takes the steps on a new document that `set_up` has prepared (by default with make_rough), and goes back and forth
// through them: by replay, from backing stores, and after they have been folded into the journal's initial state. After
// each step, Undo and Redo the slabs and range must also be those that a scan of the posts finds.
void expect_exact_undo(const std::vector<doc_step>& steps, const doc_step& set_up = nullptr);

}  // namespace test
