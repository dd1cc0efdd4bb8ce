// The changes of the selection mask that need no values: Blur, Equalize, Rectify, Pad and Shrink.
#include "document/edits/sel_edit.h"
#include "edits/macros/macro_keywords.h"
#include "edits/selection/changing/outline_posts.h"
#include "edits/selection/selection_rules.h"
#include "ui/commands/command_table.h"

namespace mesaform {
namespace {

using quorin::mask_map16;

// Sets each edge post and its four direct neighbours to full strength, so a partly selected edge
// becomes fully selected too. An edge post at (5, 5) also sets (4, 5), (6, 5), (5, 4) and (5, 6),
// but no diagonal ones.
void pad(mask_map16& mask) {
    constexpr quorin::int_point plus_shape[] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    outline_posts(mask).for_each([&](int column, int row) {
        for (const auto [across, down] : plus_shape) {
            // Edge posts may lie on the border of the mask: from (0, 0) the neighbours (-1, 0) and
            // (0, -1) are skipped.
            if (mask.extents().contains(column + across, row + down)) {
                mask.set_value(column + across, row + down, mask_map16::full_value);
            }
        }
    });
}

void shrink(mask_map16& mask) {
    // The temporary lives to the end of the statement and holds its own record of the edge, so
    // clearing posts does not expose new ones to the same pass. A piece made up of edge posts
    // alone vanishes.
    outline_posts(mask).for_each([&mask](int column, int row) { mask.set_value(column, row, 0); });
}

// One row is a whole command; adding a row to the table below is enough to get both the menu item
// and the macro keyword.
struct mask_operation {
    const char* name;  // of the command after "selection.", and of the macro keyword after "selection_"
    const char* menu_text;
    const char* prompt;
    const char* title;
    const char* description;
    void (*change)(mask_map16&);
};

// The lambdas capture nothing and so convert to the plain function pointer in change; pad and
// shrink already have that signature.
constexpr mask_operation operations[] = {
    {"blur", "&Blur", "Blur the selection mask", "Blur Selection", "Blur heightfield selection",
     [](mask_map16& mask) { mask.blur(); }},
    {"equalize", "E&qualize", "Remap mask pixels to use entire available value range", "Equalize Selection",
     "Equalize heightfield selection", [](mask_map16& mask) { mask.normalize(); }},
    {"rectify", "&Rectify", "Convert the selection mask to its minimum bounding rectangle", "Rectify Selection",
     "Rectify selection", [](mask_map16& mask) { mask.rectify(); }},
    {"pad", "&Pad", "Enlarge the selection by padding its edges", "Pad Selection", "Pad selection", pad},
    {"shrink", "S&hrink", "Reduce the selection's area by deselecting its edges", "Shrink Selection",
     "Shrink selection", shrink},
};

class mask_operation_edit : public sel_edit {
public:
    // Copies the function pointer, so perform does not go back to the table.
    explicit mask_operation_edit(const mask_operation& operation)
        : sel_edit({operation.title, operation.description}), change_(operation.change) {}

    void read_macro_args(quorin::script_args&, doc_state&) override {}
    void perform(doc_state& state) override { change_(state.selection); }

private:
    void (*change_)(mask_map16&);
};

}  // namespace

void add_mask_operation_commands(quorin::command_table& table) {
    for (const mask_operation& operation : operations) {
        const std::string name = operation.name;
        // Capturing by reference is sound because operations has static storage; the command
        // outlives this loop.
        const auto perform = [&operation](doc& document) {
            document.perform_edit(std::make_unique<mask_operation_edit>(operation));
        };
        // The row named "pad" becomes the command "selection.pad" and the keyword "selection_pad".
        table.add({{"selection." + name,
                    operation.menu_text,
                    "",
                    operation.prompt,
                    perform,
                    {.enabled = has_normal_selection}}});
        add_macro_keywords({{"selection_" + name, maker_of<mask_operation_edit>(operation)}});
    }
}

}  // namespace mesaform
