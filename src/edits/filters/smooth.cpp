// Smooth and Smooth More: each post becomes a weighted mean of its neighbourhood.
#include "heightfield/filters/smooth.h"
#include "document/doc.h"
#include "document/edits/hf_edit.h"
#include "edits/macros/macro_keywords.h"
#include "heightfield/operations/options.h"
#include "ui/commands/command_table.h"

namespace mesaform {
namespace {

// Smooths the heightfield at one of two fixed strengths. Each strength has its own edit class,
// menu command and macro keyword, and the two classes differ only in their texts and in the
// smooth_kind they pass to smooth. Neither has settings, so an edit is ready to perform as soon as
// it is made.
class smooth_hf_edit : public hf_edit {
public:
    smooth_hf_edit()
        : hf_edit({"Smooth Heightfield", "Smooth heightfield", "Smoothing heightfield"}, {.shows_progress = true}) {}

    // The strength lies in the keyword itself, so there are no arguments to read.
    void read_macro_args(quorin::script_args&, doc_state&) override {}
    bool settles_range() const override { return true; }
    void perform(doc_state& state) override {
        smooth(state.hf, quorin::whole_grid, quorin::smooth_kind::smooth, progress);
    }
};

// A separate type and not a flag, so that maker_of can make it for its keyword without being told
// the strength.
class smooth_hf_more_edit : public hf_edit {
public:
    smooth_hf_more_edit()
        : hf_edit({"Smooth Heightfield More", "Smooth heightfield more", "Smoothing heightfield more"},
                  {.shows_progress = true}) {}

    void read_macro_args(quorin::script_args&, doc_state&) override {}
    bool settles_range() const override { return true; }
    void perform(doc_state& state) override {
        smooth(state.hf, quorin::whole_grid, quorin::smooth_kind::smooth_more, progress);
    }
};

void on_filter_smooth(doc& document) {
    // Nothing happens to the document when this returns false, which it does if a floating
    // selection makes it refuse.
    if (document.refuse_if_floating()) document.perform_edit(std::make_unique<smooth_hf_edit>());
}

void on_filter_smooth_more(doc& document) {
    if (document.refuse_if_floating()) document.perform_edit(std::make_unique<smooth_hf_more_edit>());
}

}  // namespace

void add_smooth_commands(quorin::command_table& table) {
    // The kernel sizes named here count posts: 3 x 3 takes in 9 and 5 x 5 takes in 25, each
    // including the post itself.
    table.add({
        {"filter.smooth", "&Smooth", "F3", "Smooth the heightfield (3 x 3 kernel)", on_filter_smooth},
        {"filter.smooth_more", "Smooth &More", "Shift+F3", "Smooth the heightfield more (5 x 5 kernel)",
         on_filter_smooth_more},
    });
    add_macro_keywords({
        {"smooth", maker_of<smooth_hf_edit>(), while_floating::refused},
        {"smooth_more", maker_of<smooth_hf_more_edit>(), while_floating::refused},
    });
}

}  // namespace mesaform
