/*
 * Runs the two menu commands that send elevation data to a file, up to the call of export_dataset
 * that writes it. Each command settles its source, lets the user edit a copy of the last
 * destination, and takes that copy over only once the dialog is confirmed. Choices then go into
 * the preferences before any sample is written, so a failed or cancelled run still remembers them.
 * Export keeps its destination with the document, whereas Convert keeps one source and one
 * destination for the whole session.
 */
#include "formats/export/export_commands.h"

#include "document/doc.h"
#include "formats/dialogs/hf_io_ref_dialog.h"
#include "formats/export/export_dataset.h"
#include "formats/import/import_job.h"
#include "formats/io/dataset_transfer.h"
#include "formats/io/hf_formats.h"
#include "formats/io/hf_io_params_prefs.h"
#include "formats/io/msfdoc_dataset.h"
#include "foundation/errors/catch_ladder.h"
#include "foundation/errors/exceptions.h"
#include "foundation/errors/message_box.h"
#include "foundation/logging/command_log.h"
#include "foundation/text/format_text.h"
#include "settings/prefs.h"
#include "settings/prefs_file.h"
#include "ui/commands/command_table.h"
#include "ui/cursors.h"
#include "ui/status/status_busy_scope.h"
#include "ui/status/status_text.h"

namespace mesaform {
namespace {

// The preferences keep a path and a format but no parameters, so these are reset once the location
// is set.
template <class Reference>
Reference remembered(const remembered_hf_ref& stored) {
    Reference reference;
    reference.set_location(stored.path, stored.format);
    reference.reset_params();
    return reference;
}

quorin::hf_ref_dialog_setup output_dialog_setup(std::string caption) {
    return {.caption = std::move(caption),
            .formats = quorin::hf_formats::instance().writable_ids(),
            .icon = "export",
            .remembered = &remembered_hf_params()};
}

}  // namespace

// The static is filled from the preferences on the first call only. Preferences must be loaded by
// then, and changing them later does not alter this reference.
quorin::hf_input_ref& convert_source_reference() {
    static quorin::hf_input_ref reference = remembered<quorin::hf_input_ref>(preferences().conversion.source);
    return reference;
}

quorin::hf_output_ref& convert_destination_reference() {
    static quorin::hf_output_ref reference = remembered<quorin::hf_output_ref>(preferences().conversion.destination);
    return reference;
}

void on_file_export(doc& document) {
    quorin::command_log().write_message("doc::OnFileExport() called.\n");
    if (document.has_floating_selection())
        throw quorin::general_error("cannot export with a floating selection present");

    msfdoc_dataset source;
    source.attach(document);
    // A flat range is put to the user before the dialog opens. Any answer but yes ends the command
    // with nothing remembered.
    if (source.user_range.span() == 0) {
        const char* what = source.is_subarea() ? "selected area" : "heightfield";
        if (quorin::ask_question(quorin::format_text("The %s is flat. Export anyway?", what),
                                 quorin::question_kind::yes_no) != quorin::answer::yes)
            return;
    }

    quorin::hf_output_ref& kept = document.attachment<export_destination>().reference;
    // A format of none means that this document has not been given a destination yet, so the one
    // in the preferences serves as its start.
    if (kept.format() == quorin::data_format_id::none)
        kept = remembered<quorin::hf_output_ref>(preferences().hf_export.destination);
    // The dialog works on a copy, so that cancelling leaves the document's destination as it was.
    quorin::hf_output_ref chosen = kept;
    quorin::command_log().write_message("About to open hf_output_ref_dialog.\n");
    // The document's own file is a source too: it is not to be overwritten behind the user's back.
    if (!quorin::hf_output_ref_dialog(output_dialog_setup("Export Elevation Data"), chosen, &source, document.path())
             .confirmed())
        return;
    kept = chosen;
    preferences().hf_export.destination = {chosen.format(), chosen.path()};

    status_busy_scope busy("Exporting current document...", {.cancellable = true});
    export_dataset(source, chosen, busy.reporter());
}

bool choose_convert_destination(quorin::hf_output_ref& reference, const quorin::pathspec& source_path,
                                convert_destination* chosen, bool open_dataset) {
    quorin::hf_output_ref edited = reference;
    if (!quorin::hf_output_ref_dialog(output_dialog_setup("Convert Elevation Data To"), edited, nullptr, source_path)
             .confirmed())
        return false;
    reference = edited;
    // Without `chosen`, `open_dataset` has no effect. The dataset made here is not yet open for
    // writing; export_dataset shows that open(true) is a further step.
    if (chosen) {
        chosen->format = &quorin::hf_formats::instance().get(reference.format());
        if (open_dataset) chosen->dataset = chosen->format->open(reference.path());
    }
    return true;
}

void on_file_convert() {
    import_job job;
    try {
        job.choose_source(convert_source_reference(), "Choose Format from which to Convert");
    } catch (const download_failed&) {
        return quorin::report_error(download_failed_text);
    }
    // The source comes first because its path goes to the destination dialog. Cancelling here
    // leaves the preferences untouched, even though a source was chosen.
    if (!choose_convert_destination(convert_destination_reference(), quorin::pathspec(job.base->path))) return;
    {
        // The scope ends the wait cursor once the preferences are on disk, before the conversion
        // shows its own progress.
        const quorin::wait_cursor waiting;
        conversion_prefs& stored = preferences().conversion;
        stored.source = {convert_source_reference().format(), convert_source_reference().path()};
        stored.destination = {convert_destination_reference().format(), convert_destination_reference().path()};
        write_prefs_file();
    }

    quorin::hf_dataset& source = job.source();
    status_busy_scope busy(quorin::format_text("Converting %s...", source.name().c_str()), {.cancellable = true});
    // An overview only samples the data, and would let the peaks it missed wrap round.
    source.user_range = quorin::scan_value_range(source, busy.reporter());
    // A flat source is refused outright here, while Export asks whether to go on.
    if (source.user_range.span() == 0) throw quorin::text_error("source heightfield is flat.");
    export_dataset(source, convert_destination_reference(), busy.reporter());
    set_status_text("_");
}

void add_export_commands(quorin::command_table& table) {
    table.add({
        {"file.export", "&Export...", "", "Export the current document to a different format", on_file_export},
        {"file.convert", "Con&vert...", "", "Convert a heightfield from one format to another", on_file_convert},
    });
}

}  // namespace mesaform
