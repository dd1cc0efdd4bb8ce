// Sharpen: each post moves away from the mean of its neighbourhood.
#include "document/doc.h"
#include "document/edits/hf_edit.h"
#include "edits/macros/macro_keywords.h"
#include "heightfield/filters/smooth.h"
#include "ui/commands/command_table.h"

namespace mesaform {
namespace {

// Sharpens the heightfield in one fixed way, with no dialog or stored settings. The menu command
// and the macro keyword both make the same edit, whose perform hands the whole grid to sharpen.
class sharpen_hf_edit : public hf_edit {
public:
    sharpen_hf_edit()
        : hf_edit({"Sharpen Heightfield", "Sharpen heightfield", "Sharpening heightfield"}, {.shows_progress = true}) {}

    // Empty because there is nothing to set; the macro keyword stands alone.
    void read_macro_args(quorin::script_args&, doc_state&) override {}
    bool settles_range() const override { return true; }
    void perform(doc_state& state) override { sharpen(state.hf, quorin::whole_grid, progress); }
};

void on_filter_sharpen(doc& document) {
    // refuse_if_floating returns true when the command may go ahead.
    if (document.refuse_if_floating()) document.perform_edit(std::make_unique<sharpen_hf_edit>());
}

}  // namespace

void add_sharpen_commands(quorin::command_table& table) {
    table.add({{"filter.sharpen", "S&harpen", "F4", "Sharpen the heightfield", on_filter_sharpen}});
    add_macro_keywords({{"sharpen", maker_of<sharpen_hf_edit>(), while_floating::refused}});
}

}  // namespace mesaform
