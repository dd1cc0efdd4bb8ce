// A document and its file: opening, saving, and noticing that another program has written it.
#include "document/doc.h"
#include "document/doc_view.h"
#include "document/file/doc_file.h"
#include "foundation/app_identity.h"
#include "foundation/errors/message_box.h"
#include "foundation/logging/command_log.h"
#include "settings/prefs.h"
#include "ui/status/status_text.h"

namespace mesaform {
namespace {

void note_success() {
    quorin::command_log().write_message("File archive operation successful.\n");
    set_status_text("_");
}

}  // namespace

void doc::open(const quorin::pathspec& path) {
    read_file(path, false);
    set_path(path);
}

void doc::revert() {
    read_file(path_, true);
    notify(doc_event::replaced, this);
}

// The file is read beside the document, which changes only once all of it has proved sound.
void doc::read_file(const quorin::pathspec& path, bool reverting) {
    doc_state loaded;
    loaded.copy_options(*this);
    loaded.selection.relative_defloat = selection.relative_defloat;
    if (reverting) loaded.float_options = {};
    doc_settings loaded_settings = *this;

    // Looked at first, so that a write that comes while we read is noticed later.
    quorin::file_monitor watch;
    watch.set_file(path);

    bool has_content = false;
    {
        const work_scope working(*this);
        has_content = read_document(path, loaded, loaded_settings);
    }
    // Only once the file has been read, so that a failed read leaves the switch as the user set it; and before the
    // journal starts again from the document, which has it off.
    if (reverting) affect_unbrushed_only = false;

    if (has_content) {
        static_cast<doc_settings&>(*this) = loaded_settings;
        selection.relative_defloat = loaded.selection.relative_defloat;
        replace_content(loaded);
        place_cameras();
        note_success();
    } else if (!init_content()) {
        throw archive_error();
    }
    file_watch_ = watch;
    clear_modified();
}

void doc::place_cameras() {
    for (doc_view* view : views_) {
        if (!viewpoints.is_unset(0)) {
            view->post_go_to_viewpoint(0);
        } else {
            view->reset_camera();
        }
    }
}

void doc::save_as(const quorin::pathspec& path) {
    write_document(path, *this, *this);
    file_watch_.set_file(path);
    note_success();
    set_path(path);
    clear_modified();
}

bool doc::changed_outside(bool& error) {
    if (is_busy() || path_.empty() || !preferences().files.reload_documents) return false;
    return file_watch_.has_changed(error);
}

void doc::reload_if_changed_outside() {
    if (is_busy() || !path_.is_valid()) return;
    file_watch_.set_file(path_);
    if (preferences().files.confirm_reloads) {
        const std::string question = "The document\n\n" + path_.str() + "\n\nhas been modified \toutside of " +
                                     program_name() + ". Do you want to reload it?";
        if (quorin::ask_question(question, quorin::question_kind::yes_no) != quorin::answer::yes) return;
    }
    read_file(path_, false);
}

}  // namespace mesaform
