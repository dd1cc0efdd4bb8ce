/*
 * Edits the list of external tools in place: a list box picks an entry, and the fields below show
 * and change it. A change in a field runs store_fields, which writes all the fields into the
 * selected entry. Adding, deleting and moving change list_ first, then call refill to rebuild the
 * box and set its index, and last show_fields, which reads that index. While updating_ is set, the
 * dialog itself is writing to its controls, and store_fields does nothing.
 */
#include "app/external_tools/tools_menu_dialog.h"

#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QStyle>

#include "foundation/files/pathspec.h"
#include "foundation/logging/command_log.h"
#include "foundation/text/encoding.h"
#include "foundation/text/text_utilities.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/forms/dialog_form.h"

namespace mesaform {
namespace {

// What runs here: programs, that is files that may be executed, and shell scripts.
constexpr const char* program_filter = "Programs (*)|*|Shell scripts (*.sh)|*.sh|All files (*.*)|*.*||";

// Folders, and the files that may be run, or everything that the dialog's own filter lets through.
class runnable_files : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void set_programs_only(bool only) {
        programs_only_ = only;
        // The proxy keeps its earlier verdicts on the rows until it is told to filter again.
        invalidateRowsFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        // Without a file system model as its source there is nothing to judge a row by, so the row
        // passes.
        if (!programs_only_ || !files) return true;
        const QFileInfo file = files->fileInfo(files->index(row, 0, parent));
        // Folders pass whatever their permissions, since the user has to walk through them to
        // reach a program.
        return file.isDir() || file.isExecutable();
    }

private:
    bool programs_only_ = true;
};

}  // namespace

tools_menu_dialog::tools_menu_dialog(tools_menu& list)
    : quorin::CRuggedDialog("Customize Tools Menu", "preferences/tools_menu.htm"), list_(list) {
    set_log_name("");  // its one line follows
    form().on_save([] { quorin::command_log().write_message("tools_menu_dialog closing:\n"); });
    quorin::dialog_form& top = form().add_row();
    entries_ = &top.add_list("", chosen_, {}, {.lines = 8}).named("Entries");
    entries_->on_change([this] { show_fields(); });
    quorin::dialog_form& buttons = top.add_section();
    buttons.add_button("&Add...", [this] { add_entry(); }).named("Add");
    buttons.add_button("&Delete", [this] { delete_entry(); }).enabled_when([this] { return list_.size() > 0; });
    // selected() is -1 when nothing is selected, so this one test covers that case as well as the
    // first entry.
    buttons.add_button("Move &Up", [this] { move_entry(-1); }).enabled_when([this] { return selected() > 0; });
    buttons.add_button("Move Dow&n", [this] { move_entry(1); }).enabled_when([this] {
        return selected() >= 0 && static_cast<std::size_t>(selected()) + 1 < list_.size();
    });

    const auto has_entries = [this] { return list_.size() > 0; };
    const auto store = [this] { store_fields(); };
    name_field_ = &form()
                       .add_text("&Command:", name_, {.max_length = tool_command::max_name_length, .width = 40})
                       .enabled_when(has_entries)
                       .on_change(store);
    // While the user types, store updates list_ but not the names in the list box. Those follow
    // when editing ends, by Enter or by leaving the field, so the box is not rebuilt at each
    // keystroke.
    connect(qobject_cast<QLineEdit*>(name_field_->control()), &QLineEdit::editingFinished, this, [this] { rename(); });
    exe_field_ = &form()
                      .add_text("&Program:", exe_, {.max_length = quorin::pathspec::max_length, .width = 40})
                      .enabled_when(has_entries)
                      .on_change(store);
    QWidget* browse = exe_field_->beside()
                          .add_button("...", [this] { browse_program(); })
                          .named("Browse")
                          .enabled_when(has_entries)
                          .control();
    browse->setMaximumWidth(browse->fontMetrics().averageCharWidth() * 6);
    args_field_ = &form()
                       .add_text("A&rguments:", args_, {.max_length = tool_command::max_args_length, .width = 40})
                       .enabled_when(has_entries)
                       .on_change(store);
    dir_field_ = &form()
                      .add_text("&Initial folder:", dir_, {.max_length = quorin::pathspec::max_length, .width = 40})
                      .enabled_when(has_entries)
                      .on_change(store);
    copy_field_ =
        &form().add_check("C&opy <HF> selection to clipboard", copy_).enabled_when(has_entries).on_change(store);

    // Each field takes no more than the preferences keep of it, so that what is typed is what a restart reads back.
    const std::pair<quorin::text_field*, std::size_t> limits[] = {
        {name_field_, tool_command::max_name_length},
        {exe_field_, quorin::pathspec::max_length},
        {args_field_, tool_command::max_args_length},
        {dir_field_, quorin::pathspec::max_length},
    };
    for (const auto& [field, limit] : limits) {
        qobject_cast<QLineEdit*>(field->control())->setMaxLength(static_cast<int>(limit));
    }

    // The list reaches as far to the right as the fields below it, and its buttons stand above "...".
    const QWidget* field = name_field_->control();
    // The width of the longest label plus the style's gap between a label and its field gives the
    // left edge of the fields; adding a field's width gives their right edge.
    const int label = fontMetrics().horizontalAdvance("Initial folder:") +
                      style()->layoutSpacing(QSizePolicy::Label, QSizePolicy::LineEdit, Qt::Horizontal);
    entries_->control()->setMinimumWidth(label + std::max(field->sizeHint().width(), field->minimumWidth()));

    form().on_load([this] {
        refill(list_.size() > 0 ? 0 : -1);
        show_fields();
    });
}

// Gives -1 also for an index past the end of list_, as the box can hold between a removal from
// list_ and the next refill. Callers may therefore use any result from 0 up as an index into
// list_.
int tools_menu_dialog::selected() const {
    const int index = entries_->index();
    return index >= 0 && static_cast<std::size_t>(index) < list_.size() ? index : -1;
}

// Rebuilds the names from list_ and selects `select`, where -1 means none. The earlier value of
// updating_ is put back rather than false, so that a call made inside another guarded stretch does
// not end that guard early.
void tools_menu_dialog::refill(int select) {
    const bool was_updating = std::exchange(updating_, true);
    std::vector<std::string> names;
    for (const tool_command& tool : list_.commands()) names.push_back(tool.name);
    entries_->set_choices(quorin::choices_from(names));
    entries_->set_index(select);
    updating_ = was_updating;
}

void tools_menu_dialog::show_fields() {
    const int index = selected();
    if (index >= 0) {
        const tool_command& tool = list_.get(static_cast<std::size_t>(index));
        // The fields are filled one after another, so a change report halfway would find the new
        // entry's name beside the old entry's program. The guard keeps store_fields from saving
        // such a mixture.
        const bool was_updating = std::exchange(updating_, true);
        name_field_->set_value(tool.name);
        exe_field_->set_value(tool.exe.str());
        args_field_->set_value(tool.args);
        dir_field_->set_value(tool.dir.str());
        copy_field_->set_value(tool.copy);
        updating_ = was_updating;
    }
    update_enabling();
}

// Builds the whole entry anew from the fields, so a member added to tool_command must be read here
// too, or each edit resets it to its default.
void tools_menu_dialog::store_fields() {
    const int index = selected();
    if (updating_ || index < 0) return;
    tool_command tool;
    tool.name = quorin::trim(name_field_->value());
    // A path longer in bytes than in characters is cut where a character ends.
    tool.exe = std::string(quorin::cut_utf8(quorin::trim(exe_field_->value()), quorin::pathspec::max_length));
    tool.args = quorin::trim(args_field_->value());
    tool.dir = std::string(quorin::cut_utf8(quorin::trim(dir_field_->value()), quorin::pathspec::max_length));
    tool.copy = copy_field_->value();
    list_.assign(static_cast<std::size_t>(index), tool);
}

void tools_menu_dialog::rename() {
    const int index = selected();
    if (index < 0) return;
    // Starts from the stored entry and replaces its name alone; the index stays valid because the
    // list keeps its length.
    tool_command tool = list_.get(static_cast<std::size_t>(index));
    tool.name = quorin::trim(name_field_->value());
    list_.assign(static_cast<std::size_t>(index), tool);
    refill(index);
}

void tools_menu_dialog::update_enabling() {
    // With no entries left, show_fields has nothing to show and would leave the last entry's
    // values standing, so they are blanked here. The buttons and fields are then enabled or
    // disabled by the conditions given in the constructor.
    if (list_.size() == 0) {
        const bool was_updating = std::exchange(updating_, true);
        for (quorin::text_field* field : {name_field_, exe_field_, args_field_, dir_field_}) field->set_value("");
        copy_field_->set_value(false);
        updating_ = was_updating;
    }
    form().refresh_items();
}

void tools_menu_dialog::add_entry() {
    tool_command untitled;
    untitled.name = "Untitled";
    list_.append(untitled);
    refill(static_cast<int>(list_.size()) - 1);
    show_fields();
}

void tools_menu_dialog::delete_entry() {
    const int index = selected();
    if (index < 0) return;
    list_.remove(static_cast<std::size_t>(index));
    // Selects the entry that moved into the gap, or the new last one: deleting index 2 of 3 gives
    // min(2, 1) = 1. Deleting the only entry gives min(0, -1) = -1, which selects nothing.
    refill(std::min(index, static_cast<int>(list_.size()) - 1));
    show_fields();
}

void tools_menu_dialog::move_entry(int step) {
    const int index = selected();
    // Both ends are checked before the cast, since a negative sum would turn into a huge unsigned
    // number. With 3 entries, index 2 and step 1 give 3, which is out of range.
    if (index < 0 || index + step < 0 || static_cast<std::size_t>(index + step) >= list_.size()) return;
    step < 0 ? list_.swap_with_previous(static_cast<std::size_t>(index))
             : list_.swap_with_next(static_cast<std::size_t>(index));
    // The selection follows the moved entry, so pressing the button again carries the same entry
    // further.
    refill(index + step);
    show_fields();
}

// The first type shows only the files that may be run.
void tools_menu_dialog::browse_program() {
    quorin::nice_file_dialog chooser({.filter = program_filter}, exe_field_->value(), this);
    auto* shown = new runnable_files(&chooser);
    chooser.setProxyModel(shown);
    const auto follow_type = [&chooser, shown] { shown->set_programs_only(chooser.type_index() == 0); };
    connect(&chooser, &QFileDialog::filterSelected, &chooser, follow_type);
    // filterSelected is emitted only when the user picks a type, so the first state has to be set
    // by hand.
    follow_type();
    // A cancelled chooser leaves the field alone. updating_ is not set here, so a change report
    // from this write is stored like typed text.
    if (const auto chosen = chooser.run()) exe_field_->set_value(chosen->str());
}

}  // namespace mesaform
