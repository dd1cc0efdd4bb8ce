// Save Selection and Load Selection: the mask as a grey image.
#include <optional>
#include <utility>

#include "document/document_hooks.h"
#include "edits/selection/making/integrate_selection_dialog.h"
#include "edits/selection/selection_rules.h"
#include "foundation/errors/catch_ladder.h"
#include "foundation/errors/exceptions.h"
#include "images/dialogs/channel_mapping_dialog.h"
#include "images/dialogs/image_choosers.h"
#include "images/io/image_dataset.h"
#include "images/io/whole_bitmap_io.h"
#include "images/masks/intensity_map_files.h"
#include "ui/commands/command_table.h"
#include "ui/cursors.h"
#include "ui/status/status_busy_scope.h"

namespace mesaform {
namespace {

using quorin::selection_mode;

// Where a document's selection was last saved.
struct saved_selection_file {
    quorin::image_output_ref ref;
};

// The last one loaded, into any document.
quorin::image_input_ref& loaded_selection_file() {
    static quorin::image_input_ref file({}, quorin::data_format_id::mvs);
    return file;
}

// Call it inside a catch block.
void report_failed_load() {
    try {
        throw;
    } catch (const quorin::user_cancelled_process&) {
        // The user knows.
    } catch (const quorin::exception& error) {
        quorin::report_exception(error);
    } catch (...) {
        quorin::report_error(
            "The selection mask file could not be loaded. Possible reasons include:\n\n"
            "• The file format is not recognized.\n"
            "• The file is damaged.\n"
            "• There is not enough memory available.");
    }
}

// Asks which channels of the file mean what while the edit is being made, not while it runs: a cancel then reaches the
// command as it is ("Operation stopped."), before the document is busy. A file that cannot be read is left to the edit.
quorin::channel_mapping_hook ask_channel_mapping_beforehand(const quorin::image_input_ref& file) {
    std::optional<quorin::channel_mapping> chosen;
    try {
        quorin::whole_bitmap_io::create_reader(file).open_dataset(
            [&chosen](quorin::channel_mapping& mapping, int channel_count) {
                quorin::ask_channel_mapping(mapping, channel_count);
                chosen = mapping;
            });
    } catch (const quorin::user_cancelled_process&) {
        throw;
    } catch (...) {
        // The edit meets the failure again, and reports it.
    }
    if (!chosen) return {};
    return [mapping = *chosen](quorin::channel_mapping& asked, int) { asked = mapping; };
}

class load_selection_edit : public doc_edit {
public:
    load_selection_edit(const quorin::image_input_ref& source, selection_mode mode,
                        quorin::channel_mapping_hook channels)
        : doc_edit({"Load Selection", "Load selection from '" + source.path().str() + "'", "Loading selection mask"},
                   {.changes_selection = true, .resets_journal = true}),
          source_(source),
          mode_(mode),
          channels_(std::move(channels)) {}

    // Into a copy, so that a file that turns out to be damaged leaves the selection as it was.
    void perform(doc_state& state) override {
        try {
            quorin::mask_map16 loaded;
            loaded.assign_mask(state.selection);
            quorin::load(loaded, source_, mode_, true, nullptr, channels_);
            state.selection.assign_mask(loaded);
        } catch (...) {
            report_failed_load();
            throw quorin::code_error{failure_already_handled};
        }
    }

private:
    quorin::image_input_ref source_;
    selection_mode mode_;
    quorin::channel_mapping_hook channels_;
};

// Beside the document; a new one has only its title, which a file must not be left with alone, or it has no folder.
quorin::pathspec default_selection_file(const doc& document) {
    quorin::pathspec name = document.path();
    if (name.empty()) {
        name.set_to_current_folder();
        name.append(document.title());
    }
    return name.with_extension("mvs");
}

void on_save_selection(doc& document) {
    quorin::image_output_ref& file = document.attachment<saved_selection_file>().ref;
    if (file.path().empty() || file.format() == quorin::data_format_id::none) {
        file.set_pathspec(default_selection_file(document));
    }
    if (!quorin::choose_image_output("Save Selection", file)) return;

    const status_busy_scope busy("Saving selection mask...");
    const quorin::wait_cursor hourglass;
    quorin::save(document.selection, file, busy.reporter());
}

void run_load_selection(doc& document, const quorin::image_input_ref& file) {
    const selection_mode mode = is_anything_selected(document) ? ask_integrate_mode() : selection_mode::replace;
    auto edit = std::make_unique<load_selection_edit>(file, mode, ask_channel_mapping_beforehand(file));
    const status_busy_scope busy("Loading selection mask...");
    document.perform_edit(std::move(edit));
}

void on_load_selection(doc& document) {
    quorin::image_input_ref& file = loaded_selection_file();
    if (quorin::choose_image_input("Load Selection", file)) run_load_selection(document, file);
}

void load_dropped_selection(doc& document, const quorin::pathspec& path) {
    if (!document.refuse_if_floating()) return;
    loaded_selection_file() = quorin::image_input_ref(path);
    try {
        run_load_selection(document, loaded_selection_file());
    } catch (const quorin::dialog_cancelled&) {
        // No failure: after one, the map would go on to open the file as a document.
    }
}

}  // namespace

void add_selection_file_commands(quorin::command_table& table) {
    table.add({
        {"selection.save", "Sa&ve Selection...", "", "Save the current selection marquee to disk", on_save_selection},
        {"selection.load",
         "&Load Selection...",
         "",
         "Set the current selection to a previously saved one (cannot undo)",
         on_load_selection,
         {.enabled = is_nothing_floating}},
    });
    document_hooks().load_selection = load_dropped_selection;
}

}  // namespace mesaform
