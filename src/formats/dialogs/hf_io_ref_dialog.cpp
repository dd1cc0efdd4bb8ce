/*
 * Lets the user pick a format, a path and the format's options, and writes the choice into the
 * caller's reference. The base class builds the fields, while each derived constructor adds its
 * checks and calls finish_form(), which hooks up loading and saving. A change of format runs
 * through follow_format(): the old format's parameters are put by, the reference switches, and the
 * new format's parameters are fetched. On OK the source dialog opens the file as a trial and may
 * switch format by extension, whereas the destination dialog refuses the source's own file.
 */
#include "formats/dialogs/hf_io_ref_dialog.h"

#include <sys/stat.h>

#include <utility>

#include "formats/io/hf_dataset.h"
#include "formats/io/hf_formats.h"
#include "foundation/errors/catch_ladder.h"
#include "foundation/errors/exceptions.h"
#include "foundation/files/dir.h"
#include "foundation/logging/command_log.h"
#include "foundation/network/url.h"
#include "foundation/text/format_text.h"
#include "foundation/text/text_utilities.h"
#include "platform/input/input_gate.h"
#include "ui/forms/path_fields.h"

namespace quorin {
namespace {

constexpr const char* invalid_path_text = "Please specify a valid pathspec.";
constexpr const char* source_path_text =
    "That filesystem pathspec cannot be used (it may be the pathspec of the source dataset).";

// The length is tested before a pathspec is built, because building one from too long a text
// throws length_error. The order of the three conditions therefore matters.
bool is_valid_path_text(const std::string& text) {
    return !text.empty() && text.size() <= pathspec::max_length && pathspec(text).is_valid();
}

// Trailing line ends are dropped so that the readout does not finish with blank lines. A format
// without parameters gives an empty text.
std::string params_description(const hf_io_ref& reference) {
    std::string text = reference.params() ? reference.params()->description() : "";
    while (text.ends_with('\n')) text.pop_back();
    return text;
}

// Parameters of the reference's own format, with the values of `remembered` where it has any.
void take_params_of(hf_io_ref& reference, const io_ref& remembered) {
    // The reset comes first because it provides the object that assign() then fills. For a format
    // without parameters there is still none afterwards, hence the test.
    reference.reset_params();
    if (reference.params() && remembered.params()) reference.params()->assign(*remembered.params());
}

}  // namespace

std::string format_list_text(const hf_format& format) {
    if (format.file_patterns == "*") return format.name;
    return format_text("%s (%s)", format.name.c_str(), format.file_patterns.c_str());
}

// Only the extension is ever touched, and an empty or overlong path comes back unchanged. With a
// format whose extension is that of "dem.bt", "dem.tif" becomes "dem.bt", but "dem.BT" stays as
// typed.
std::string with_format_extension(const std::string& path, const hf_format& format) {
    if (path.empty() || format.extension.empty() || path.size() > pathspec::max_length) return path;
    try {
        const pathspec typed(path);
        if (equals_nocase(typed.extension(), format.extension)) return path;
        return typed.with_extension(format.extension).str();
    } catch (const length_error&) {
        return path;  // not a path yet; OK will say so
    }
}

namespace {

// Whether one of the format's patterns, such as "*.tif", matches the path's extension.
bool claims(const hf_format& format, const pathspec& path) {
    // A pattern of "*" claims any path, even one without an extension.
    return format.file_patterns == "*" || filter_claims_extension(format.file_patterns, path.extension());
}

}  // namespace

// An empty path matches nothing, not even another empty one. The text is compared first, so two
// equal paths match although no file exists there yet; after that both must exist, and links to
// one file count as the same because stat() follows them.
bool is_same_file(const pathspec& a, const pathspec& b) {
    if (a.empty() || b.empty()) return false;
    if (equals_nocase(a.str(), b.str())) return true;
    struct stat first {};
    struct stat second {};
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// Builds the fields but does not yet load the format's parameters: that needs remember_params()
// and take_params(), which are pure virtual here and cannot be called until the derived object
// exists. finish_form() defers the work to the form's loading.
hf_io_ref_dialog::hf_io_ref_dialog(const hf_ref_dialog_setup& setup, hf_io_ref& reference, std::string help_page,
                                   file_access access)
    : CRuggedDialog(setup.caption.empty() ? "Import/Export Elevation Data" : setup.caption, std::move(help_page)),
      setup_(setup),
      reference_(reference),
      access_(access),
      path_(reference.path().str()) {
    if (!setup_.icon.empty()) set_icon(setup_.icon);

    choices formats;
    const hf_formats& registry = hf_formats::instance();
    for (const data_format_id id : setup_.formats) {
        if (const hf_format* format = registry.find(id)) formats.emplace_back(format_list_text(*format), id);
    }
    // The first entry serves as the fallback below, so the list may not be empty.
    if (formats.empty()) throw general_error("unknown format");
    // A reference whose format is unknown to the registry, or known but not offered, starts on the
    // first entry of the list instead.
    const bool offered = registry.find(reference.format()) && std::ranges::count(setup_.formats, reference.format());
    format_id_ = offered ? static_cast<int>(reference.format()) : *formats.front().value;

    // The prompt is read when the note is shown, since finish_form() sets it only after this
    // constructor has ended.
    form().add_note([this] { return prompt_; });
    format_field_ = &form().add_choice("&Format:", format_id_, formats, {.log_name = "format"});
    format_field_->on_change([this] { follow_format(); });
    format_field_->beside().add_button("&Options...", [this] { options(); }).enabled_when([this] {
        return reference_.params() != nullptr;
    });
    form().add_note([this] { return chosen_format().description; }).named("Description");

    // path_ changes when the form saves; until then the text in the box is reached through
    // typed_path().
    const binding<std::string> path([this] { return path_; }, [this](const std::string& text) { path_ = text; });
    // The label for a file is provisional; update_layout() replaces it once the chosen format is
    // known to want a folder.
    path_field_ = &form().add_text(path_label(false), path, {.trimmed = true, .log_name = "path"});
    path_field_->control()->setMinimumWidth(path_field_->control()->fontMetrics().averageCharWidth() * 40);
    path_field_->named("Path");
    path_field_->beside().add_button("&Browse...", [this] { browse(); });

    form().add_readout(" ", [this] { return params_description(reference_); }).named("Parameters");
}

void hf_io_ref_dialog::finish_form(std::string prompt) {
    prompt_ = std::move(prompt);
    // The format's parameters as the store has them, and the labels that go with it.
    form().on_load([this] { follow_format(); });
    // The path and format are stored together from the saved variables, not from the controls. The
    // source dialog may store them again from read_with(), when it changes the format during the
    // same save.
    form().on_save([this] { reference_.set_location(pathspec(path_), data_format_id{format_id_}); });
}

// Asks the list itself rather than format_id_, so the answer is right between a change of the list
// and the next save.
const hf_format& hf_io_ref_dialog::chosen_format() const {
    return hf_formats::instance().get(format_field_->as<data_format_id>());
}

// Sets the variable as well as the list, because read_with() calls this in the middle of a save,
// when format_id_ may already have been filled with the former choice.
void hf_io_ref_dialog::select_format(data_format_id id) {
    format_field_->set_value(id);
    format_id_ = static_cast<int>(id);
}

std::string hf_io_ref_dialog::typed_path() const {
    return path_field_->value();
}

// The order matters: remember_params() files the parameters under the format that the reference
// still has, so it must precede set_format(), and take_params() looks up the new format, so it
// must follow. On loading, this also stores the caller's parameters before take_params() resets
// them.
void hf_io_ref_dialog::follow_format() {
    remember_params();
    const hf_format& format = chosen_format();
    reference_.set_format(format.id);
    take_params();
    // A folder has no extension to adapt, so its path stays as typed. For a file, the box is
    // written only when the text really differs.
    if (!format.path_is_folder) {
        const std::string typed = typed_path();
        const std::string changed = with_format_extension(typed, format);
        if (changed != typed) path_field_->set_value(changed);
    }
    update_layout();
    form().refresh_items();
}

void hf_io_ref_dialog::update_layout() {
    path_field_->set_label(path_label(chosen_format().path_is_folder));
}

void hf_io_ref_dialog::browse() {
    const hf_format& format = chosen_format();
    if (format.path_is_folder) {
        const std::string typed = typed_path();
        // Text that names no existing folder is cleared before the folder chooser gets the field.
        if (!is_valid_path_text(typed) || !pathspec(typed).exists(path_kind::folder)) path_field_->set_value("");
        browse_folder_for_item(*path_field_, "Choose folder containing dataset");
    } else {
        const char* patterns = format.file_patterns.c_str();
        // The patterns appear twice, once to be read and once to filter: a format "X" with "*.tif"
        // gives "X (*.tif)|*.tif||".
        const std::string filter = format_text("%s (%s)|%s||", format.name.c_str(), patterns, patterns);
        // Unusable text is not passed on; the file dialog then starts from an empty path.
        const bool valid = is_valid_path_text(typed_path());
        const auto chosen =
            nice_file_dialog({.access = access_, .filter = filter, .default_extension = format.extension},
                             valid ? typed_path() : std::string())
                .run();
        if (chosen) {
            path_field_->set_value(chosen->str());
            path_field_->changed();
        }
    }
    discard_mouse_messages();
    path_field_->focus();
}

std::string hf_io_ref_dialog::path_label(bool folder) const {
    if (access_ == file_access::open) return folder ? "Dataset folder to read:" : "File to read:";
    return folder ? "Dataset folder to output:" : "File to output:";
}

void hf_io_ref_dialog::options() {
    // edit_options() may throw, for instance bad_fid for an unusable path or file_not_found, so it
    // runs guarded and the dialog remains open.
    run_guarded([this] {
        edit_options();
        form().refresh_items();
    });
}

// ---- Sources ----

hf_input_ref_dialog::hf_input_ref_dialog(const hf_ref_dialog_setup& setup, hf_input_ref& reference,
                                         hf_import_span* span)
    : hf_io_ref_dialog(setup, reference, "modeling/creating/from_importing.htm", file_access::open), input_(reference) {
    set_log_name("hf_input_ref_dialog");
    // The reference holds a URL as it holds a path, so a longer one could not be kept.
    path_field_->must(
        [](const std::string& text) {
            // The URL test comes first, so a known URL is accepted without having to be a valid
            // path. Both kinds are held to the same length.
            return (text.size() <= pathspec::max_length && is_known_url(text)) || is_valid_path_text(text);
        },
        invalid_path_text);
    // The section follows the chosen format, appearing and vanishing as the list changes. Its
    // fields are bound straight to the caller's span, which must outlive the dialog.
    if (span) {
        dialog_form& shown = form().add_section().visible_when([this] { return !chosen_format().has_elev_coordsys; });
        shown.add_note("This format has no elevation coordinate system, so you need to choose an elevation span.");
        shown.add_range("&Span:", span->low, span->high, {.log_name = "span"});
        shown.add_check("From &max. possible", span->from_data_range, {.log_name = "full_range"});
    }
    finish_form("Choose the incoming heightfield's data format.");
    form().on_save([this] { check_source(); });
}

// A file whose extension only one of the offered formats claims is read with that format, whichever was left chosen.
// Otherwise the chosen format must open the file and read its header, or the dialog stays open on the path, saying
// why.
void hf_input_ref_dialog::check_source() {
    // A URL is accepted without a trial, so a failure to fetch or read it is not noticed here.
    if (is_known_url(saved_path())) return;
    const pathspec path(saved_path());
    const hf_format* format = &chosen_format();
    // The search is for a chosen file format whose patterns do not fit. Formats that take folders
    // or "*" are left out as candidates, since they would claim too much. If "dem.tif" is typed
    // under a "*.bt" format and one offered format lists "*.tif", that one takes over; with none
    // or two, the chosen format stays and must prove itself below.
    if (!format->path_is_folder && !claims(*format, path)) {
        const hf_formats& registry = hf_formats::instance();
        std::vector<const hf_format*> claimants;
        for (const data_format_id id : setup_.formats) {
            const hf_format* offered = registry.find(id);
            if (offered && !offered->path_is_folder && offered->file_patterns != "*" && claims(*offered, path))
                claimants.push_back(offered);
        }
        // The assignment inside the call makes the trial below use the new format too.
        if (claimants.size() == 1) read_with(*(format = claimants.front()));
    }
    // Each kind of error keeps its text in its own way and needs its own handler, but all of them
    // end as a message at the path box. If something throws before close(), the unique_ptr still
    // destroys the dataset.
    try {
        std::unique_ptr<hf_dataset> dataset = format->open(path);
        if (setup_.format_hook) setup_.format_hook(*format);
        dataset->set_params(input_.params());
        dataset->open(false);
        dataset->read_info();  // what the import reads first, so that its failure too is told here
        dataset->close();
    } catch (const exception& error) {
        path_field_->fail(error.what());
    } catch (const text_error& error) {
        path_field_->fail(error.what());
    } catch (const std::exception& error) {
        path_field_->fail(error.what());
    } catch (const string_error& error) {
        path_field_->fail(error.text);  // a plug-in's format says what went wrong this way
    }
}

// Follows the order of follow_format(), but leaves the path alone, since its extension is what
// selected the format. The location is stored again because the save had already recorded it with
// the former format.
void hf_input_ref_dialog::read_with(const hf_format& format) {
    remember_params();
    select_format(format.id);
    reference_.set_format(format.id);
    take_params();
    reference_.set_location(pathspec(saved_path()), format.id);
    update_layout();
}

void hf_input_ref_dialog::remember_params() {
    // A reference without a format has nothing under which its parameters could be filed.
    if (setup_.remembered && reference_.format() != data_format_id::none) setup_.remembered->remember_input_ref(input_);
}

void hf_input_ref_dialog::take_params() {
    if (setup_.remembered)
        take_params_of(input_, setup_.remembered->input_ref_for(input_.format()));
    else
        input_.reset_params();
}

// Works on the typed path, because Options can be pressed before anything has been saved. Validity
// is checked before the pathspec is built, and existence as a folder or a file according to the
// format.
void hf_input_ref_dialog::edit_options() {
    const hf_format& format = chosen_format();
    const std::string typed = typed_path();
    if (!is_valid_path_text(typed)) throw bad_fid(typed);
    const pathspec path(typed);
    if (!path.exists(format.path_is_folder ? path_kind::folder : path_kind::file)) throw file_not_found();

    std::unique_ptr<hf_dataset> dataset = format.open(path);
    if (setup_.format_hook) setup_.format_hook(format);
    // The dataset is opened with fresh parameters, not with those in input_; the latter are what
    // edit() changes.
    const std::unique_ptr<hf_read_params> defaults = format.new_read_params();
    dataset->set_params(defaults.get());
    dataset->open(false);
    auto* params = input_.hf_params();
    // The dataset is closed only after edit() has returned, since the options dialog is given it
    // to look at.
    const bool changed = params && params->edit(dataset.get());
    dataset->close();
    if (changed) form().refresh_items();
}

// ---- Destinations ----

hf_output_ref_dialog::hf_output_ref_dialog(const hf_ref_dialog_setup& setup, hf_output_ref& reference,
                                           hf_dataset* source, pathspec source_path)
    : hf_io_ref_dialog(setup, reference, "working/exporting/elevation_data.htm", file_access::save),
      output_(reference),
      source_(source),
      source_path_(std::move(source_path)) {
    set_log_name("hf_output_ref_dialog");
    command_log().write_message("hf_output_ref_dialog::OnInitDialog() starting.\n");
    path_field_->must(is_valid_path_text, invalid_path_text);
    // Registered ahead of the handler in finish_form() that stores the location in the reference.
    form().on_save([this] {
        command_log().write_message("hf_output_ref_dialog::DoDataExchange() starting.\n");
        refuse_source_path();
        command_log().write_message("hf_output_ref_dialog::DoDataExchange() done.\n");
    });
    finish_form("Choose the heightfield's data format.");
    command_log().write_message("Calling hf_output_ref_dialog::update_layout().\n");
    command_log().write_message("hf_output_ref_dialog::OnInitDialog() done.\n");
}

void hf_output_ref_dialog::update_layout() {
    command_log().write_message("hf_output_ref_dialog::update_layout() starting.\n");
    hf_io_ref_dialog::update_layout();
    command_log().write_message("hf_output_ref_dialog::update_layout() done.\n");
}

void hf_output_ref_dialog::refuse_source_path() {
    // With an empty source path nothing is refused, because is_same_file() never matches an empty
    // path.
    if (!is_same_file(pathspec(saved_path()), source_path_)) return;
    report_error(source_path_text);
    path_field_->fail();
}

void hf_output_ref_dialog::remember_params() {
    if (setup_.remembered && reference_.format() != data_format_id::none)
        setup_.remembered->remember_output_ref(output_);
}

void hf_output_ref_dialog::take_params() {
    // The lookup goes by the format now in the reference, so set_format() must already have been
    // called.
    if (setup_.remembered)
        take_params_of(output_, setup_.remembered->output_ref_for(output_.format()));
    else
        output_.reset_params();
}

// Unlike for a source, the path is not examined and no dataset is opened, as the destination need
// not exist yet.
void hf_output_ref_dialog::edit_options() {
    const hf_format& format = chosen_format();
    if (setup_.format_hook) setup_.format_hook(format);
    auto* params = output_.hf_params();
    if (params && params->edit(source_)) form().refresh_items();
}

}  // namespace quorin
