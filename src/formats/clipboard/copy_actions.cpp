#include "formats/clipboard/copy_actions.h"

#include "document/doc.h"
#include "edits/macros/doc_nonedit.h"
#include "edits/macros/macro_keywords.h"
#include "formats/clipboard/clipboard_copy.h"

namespace mesaform {
namespace {

// As Copy of the Edit menu does for the heightfield. The rest of the line is ignored.
class copy_selected_hf_nonedit : public doc_nonedit {
public:
    void read_macro_args(quorin::script_args&, doc&) override {}
    void execute(doc& document) override { copy_hf_to_clipboard(document); }
};

// A failure stops the macro, as that of the heightfield does.
class copy_selected_markers_nonedit : public doc_nonedit {
public:
    void read_macro_args(quorin::script_args&, doc&) override {}
    void execute(doc& document) override { copy_markers_to_clipboard(document, marker_copy_failure::reported); }
};

}  // namespace

void add_copy_macro_keywords() {
    add_macro_keywords({
        {"copy_selected_hf", maker_of<copy_selected_hf_nonedit>()},
        {"copy_selected_markers", maker_of<copy_selected_markers_nonedit>()},
    });
}

}  // namespace mesaform
