/*
 * Leads the user from a reference to a dataset that is ready to be read. choose_source runs the
 * dialog, fetches a URL into a local file, opens the dataset and reads its header, and after a
 * confirmation goes on to choose_subarea. That sets the window and, when downsampling is asked
 * for, wraps the dataset in two virtual ones. The job owns the outermost dataset, while base keeps
 * pointing at the file's own dataset inside it.
 */
#include "formats/import/import_job.h"

#include "formats/dialogs/import_subarea_dialog.h"
#include "formats/io/hf_formats.h"
#include "formats/io/hf_io_params_prefs.h"
#include "formats/overviews/hf_overview.h"
#include "formats/virtual/virtual_datasets.h"
#include "foundation/errors/exceptions.h"
#include "foundation/errors/message_box.h"
#include "foundation/files/file_helpers.h"
#include "foundation/files/folders.h"
#include "foundation/network/download.h"
#include "foundation/network/url.h"
#include "foundation/text/format_text.h"
#include "platform/input/input_gate.h"
#include "settings/prefs.h"
#include "ui/cursors.h"
#include "ui/status/status_busy_scope.h"
#include "ui/status/status_text.h"

namespace mesaform {
namespace {

using quorin::pathspec;

// Fetches what a URL names and returns the local file. A "file" URL is only decoded.
pathspec fetch(const quorin::url& location) {
    const status_busy_scope busy(quorin::format_text("Downloading %s", location.text().c_str()), {.cancellable = true});
    const quorin::wait_cursor waiting;
    pathspec destination;
    // A "file" URL goes on with an empty destination, and no folder is made for it.
    if (!location.is_file()) {
        const pathspec folder = downloads_folder();
        quorin::make_folders(folder.str());
        destination = unique_download_name(folder);
    }
    try {
        // A network error, a missing file and a cancelled transfer all become download_failed, so
        // callers have one case to handle. Other exceptions pass through.
        return quorin::download_url(location, destination, busy.reporter(), quorin::escape_pressed);
    } catch (const quorin::network_exception&) {
        throw download_failed();
    } catch (const quorin::file_not_found&) {
        throw download_failed();
    } catch (const quorin::user_cancelled_process&) {
        throw download_failed();
    }
}

std::string confirmation_text(const quorin::hf_dataset& dataset) {
    return "Dataset: " + dataset.path + "\n\n" +
           quorin::format_text("Dimensions: %d x %d px\n", dataset.width, dataset.breadth) +
           quorin::format_text("Coordinate system: %s\n", dataset.coordsys ? dataset.coordsys->kind_name() : "Raster") +
           quorin::format_text("Pixel type: %s\n", dataset.stored_type_name().c_str()) + "\nProceed with import?";
}

}  // namespace

import_job::~import_job() {
    source_.reset();  // and with it the datasets within
}

void import_job::set_base(std::unique_ptr<quorin::hf_dataset> dataset) {
    // Taken before the move, which leaves the parameter null.
    base = dataset.get();
    source_ = std::move(dataset);
}

void import_job::choose_source(quorin::hf_input_ref& reference, std::string_view caption) {
    // The dialog works on a copy, so cancelling it leaves the caller's reference as it was.
    quorin::hf_input_ref chosen = reference;
    if (!chosen.params()) chosen.reset_params();
    span = {};
    const quorin::hf_ref_dialog_setup setup = import_dialog_setup(caption);
    if (!quorin::hf_input_ref_dialog(setup, chosen, &span).confirmed()) throw quorin::dialog_cancelled();
    reference = chosen;

    // Points into the registry, so the job does not own it.
    format = &quorin::hf_formats::instance().get(reference.format());
    if (setup.format_hook) setup.format_hook(*format);

    const std::string& typed = reference.path().str();
    if (quorin::is_known_url(typed)) {
        const quorin::url location(typed);
        // The format stays the one picked in the dialog; a name such as "~0.tmp" could not tell
        // it.
        reference.set_location(fetch(location), reference.format());
        if (reference.path().has_extension("zip"))
            throw quorin::general_error("the .zip file was downloaded, but must be extracted manually.");
    }

    set_base(format->open(reference.path()));
    {
        set_status_text("Gathering dataset information...");
        const quorin::wait_cursor waiting;
        // The order matters: the parameters are set before the dataset is opened, and the user's
        // range before its header is read.
        base->set_params(reference.params());
        base->open(false);
        if (!format->has_elev_coordsys) {
            // Put in ascending order, as the user may have entered the higher level first.
            // import_target_range later uses the flag to choose between the declared range and the
            // levels that occur.
            base->user_range = quorin::value_range{span.low, span.high}.ascending();
            base->use_data_range = span.from_data_range;
        }
        base->read_info();
        set_status_text("_");
    }
    if (quorin::ask_question(confirmation_text(*base), quorin::question_kind::ok_cancel) != quorin::answer::yes)
        throw quorin::dialog_cancelled();
    choose_subarea();
}

void import_job::choose_subarea() {
    // The defaults read the whole source at full size. They stand when the source is below the
    // threshold, and they clear what an earlier call left.
    base->window = quorin::int_rect::of_size(base->size());
    downsample_factor = 1;
    partial = false;
    overview_built = false;
    const int threshold = preferences().hf_import.subarea_threshold;
    // Both sides must be below the threshold to skip the dialog: with a threshold of 1000, a
    // source of 900 x 1200 still gets one.
    if (base->width < threshold && base->breadth < threshold) return;

    quorin::hf_overview overview;
    overview.create(377, 277);
    overview.fill(dialog_face_color());
    {
        const status_busy_scope busy(quorin::format_text("Building overview of %s...", base->name().c_str()),
                                     {.cancellable = true});
        const quorin::wait_cursor waiting;
        overview.build(*base, busy.reporter());
    }
    // Set after the build, so an overview that was cancelled or failed does not count as built.
    overview_built = true;
    overview_range = overview.span();

    float percentage = 50;
    bool downsample = false;
    // The chooser takes the percentage and the flag by reference, and they are read back after it
    // has run.
    import_hf_subarea_dialog chooser(overview, *base, percentage, downsample);
    chooser.run();
    const quorin::int_rect chosen = chooser.chosen_rect();
    partial = chosen.cell_count() < base->size().cell_count();
    base->window = chosen;
    // 50 per cent gives 0.5. At 100 per cent the factor rounds to exactly 1, and the base is then
    // read directly, as without downsampling.
    if (downsample) downsample_factor = percentage * 0.01F;
    if (downsample_factor == 1) return;

    // The window is already set on the base when it is wrapped. Each layer takes ownership of the
    // one within and has its header read before the next is built, as its size is needed; source_
    // is empty until the outermost layer is handed back.
    auto part = quorin::subarea_hf_format::instance().open(std::move(source_));
    part->read_info();
    auto smaller = quorin::downsampled_hf_format::instance().open(std::move(part), downsample_factor);
    smaller->read_info();
    // Counted in the smaller dataset's own samples, not in those of the base.
    smaller->window = quorin::int_rect::of_size(smaller->size());
    source_ = std::move(smaller);
}

pathspec downloads_folder() {
    return quorin::user_folder() / "downloads";
}

// The name is looked up but not reserved: until a file is created under it, another call returns
// the same one.
pathspec unique_download_name(const pathspec& folder) {
    for (int number = 0;; ++number) {
        pathspec candidate = folder / quorin::format_text("~%d.tmp", number);
        if (!candidate.exists()) return candidate;
    }
}

quorin::hf_ref_dialog_setup import_dialog_setup(std::string_view caption) {
    return {.caption = caption.empty() ? "Import Elevation Data" : std::string(caption),
            .formats = quorin::hf_formats::instance().readable_ids(),
            .icon = "import",
            .remembered = &remembered_hf_params()};
}

}  // namespace mesaform
