// What Interpolate and Combine have in common: two of the open documents, any of them, whose heightfields make a new
// one in the active document.
#pragma once

#include <string>
#include <vector>

#include "document/doc.h"
#include "ui/forms/choice_field.h"

namespace mesaform {

// The open documents as the dialogs list them, and the two that the user picks. The first is picked for both at first.
class document_pair_choice {
public:
    document_pair_choice();

    quorin::choices titles() const;
    doc& first() const { return *documents_.at(first_index); }
    doc& second() const { return *documents_.at(second_index); }

    // Its lines in the command log, after the dialog's own: the properties of both.
    void log_properties() const;

    int first_index = 0;
    int second_index = 0;

private:
    std::vector<doc*> documents_;
};

// Whether the two can be mixed into `active`. Stops silently at a document that is not whole, and reports sizes that
// differ.
bool can_mix_into(const doc& active, const doc& first, const doc& second);

// The heightfield that such an edit reads: the one of the state that it works on, or another document's. Another
// document's can be read only once, as the edit is first performed.
class hf_source {
public:
    hf_source(const doc& chosen, const doc& active) : other_(&chosen == &active ? nullptr : &chosen.hf) {}

    const quorin::heightfield& in(const doc_state& state) const { return other_ ? *other_ : state.hf; }
    bool is_other_document() const { return other_ != nullptr; }

private:
    const quorin::heightfield* other_;
};

}  // namespace mesaform
