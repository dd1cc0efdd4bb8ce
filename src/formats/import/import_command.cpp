/*
 * Turns a dataset chosen by the user into a new document in its own window. The command lets an
 * import_job pick the source, saves that choice in the preferences and passes the job on. The
 * samples are read into a doc_state, their levels are remapped when the format has no elevation
 * mapping, and the state then becomes the content of a document with a title of its own. A failed
 * download is reported by the command itself, while errors from the read onwards end in the
 * guarded block of create_document_from_import.
 */
#include "formats/import/import_command.h"

#include <unistd.h>

#include <algorithm>

#include "document/doc.h"
#include "document/hf_memory_size.h"
#include "document/open_documents.h"
#include "formats/io/dataset_transfer.h"
#include "foundation/errors/catch_ladder.h"
#include "foundation/errors/exceptions.h"
#include "foundation/errors/message_box.h"
#include "foundation/progress_reporter.h"
#include "foundation/text/format_text.h"
#include "foundation/text/number_text.h"
#include "heightfield/operations/values.h"
#include "settings/colormap_files.h"
#include "settings/prefs.h"
#include "settings/prefs_file.h"
#include "ui/commands/command_table.h"
#include "ui/status/status_busy_scope.h"
#include "ui/status/status_text.h"
#include "views/main_window_services.h"
#include "views/view.h"

namespace mesaform {
namespace {

// Indexed by import_title, which adds 2 for a downsampled source and 1 for a partial one, so the
// order must stay as it is.
constexpr const char* kinds[] = {"Import", "Partial import", "Downsampled import", "Downsampled partial import"};

bool title_is_taken(std::string_view title) {
    return std::ranges::any_of(open_documents(), [title](const doc* open) { return open->title() == title; });
}

// Returns 0 when the system does not tell, since sysconf gives -1 for what it cannot answer; the
// caller takes 0 as no bound. The product is formed in doubles so that it cannot overflow a long.
double physical_memory_bytes() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long page_size = sysconf(_SC_PAGE_SIZE);
    return pages > 0 && page_size > 0 ? static_cast<double>(pages) * static_cast<double>(page_size) : 0;
}

// A document that cannot be held is refused before anything is allocated or read: it would hold the machine's memory
// for minutes, and then fail or bring the machine to a halt.
void refuse_what_memory_cannot_hold(const quorin::hf_dataset& source) {
    struct memory_bound {
        double bytes;  // 0 when there is none
        std::string_view before_amount;
        std::string_view after_amount;
    };
    const memory_settings& settings = preferences().memory;
    const memory_bound bounds[] = {
        {physical_memory_bytes(), "the ", " of physical memory that this machine has"},
        {settings.use_limit ? settings.limit_mb * 1024.0 * 1024.0 : 0, "the memory limit of ",
         " set in the preferences"},
    };
    // The window of the source counts, not the size of the file: a sub-area or a downsampled
    // source needs correspondingly less.
    const hf_memory_size need = format_hf_memory_size(source.window.width(), source.window.height());
    const memory_bound* exceeded = nullptr;
    // When both bounds are exceeded, the smaller is named, as the one that matters to the user.
    // With 8 GiB of memory and a limit of 4096 MB, a need of 10 GiB is reported against the limit.
    for (const memory_bound& bound : bounds) {
        if (bound.bytes > 0 && need.least_bytes > bound.bytes && (!exceeded || bound.bytes < exceeded->bytes))
            exceeded = &bound;
    }
    if (!exceeded) return;
    throw quorin::text_error("This import needs at least " + memory_amount_text(need.least_bytes) +
                             " of memory, more than " + std::string(exceeded->before_amount) +
                             memory_amount_text(exceeded->bytes) + std::string(exceeded->after_amount) + ".");
}

void report_non_finite_samples(std::size_t count) {
    if (count == 0) return;
    const bool one = count == 1;
    quorin::message_box(quorin::format_number(static_cast<double>(count), 0, ',') + (one ? " sample" : " samples") +
                            " of the imported data had no valid elevation (not a number, or infinite). " +
                            (one ? "It was taken as a void" : "They were taken as voids") +
                            ": given the lowest elevation of the others, and left unselected.",
                        quorin::message_kind::warning);
}

void set_up_view(view& shown) {
    shown.hf_vis.colormap = find_colormap(preferences().hf_import.colormap_name);
    shown.show_new_terrain();
}

}  // namespace

// The preferences are read on the first call alone. Afterwards the object itself carries the last
// choice, because choose_source writes into it.
quorin::hf_input_ref& import_reference() {
    static quorin::hf_input_ref reference = [] {
        quorin::hf_input_ref remembered;
        const remembered_hf_ref& stored = preferences().hf_import.source;
        remembered.set_location(stored.path, stored.format);
        remembered.reset_params();
        return remembered;
    }();
    return reference;
}

quorin::float_range import_target_range(const import_job& job, quorin::float_range read) {
    const quorin::value_range span = quorin::value_range{job.span.low, job.span.high}.ascending();
    const quorin::hf_dataset& base = *job.base;
    const quorin::value_range data = base.data_range;
    // Downsampled or not, the base dataset is the one whose reader declares the range. A range that says nothing
    // maps as if the user had asked for the levels that occur.
    if (!base.use_data_range || data.span() == 0) {
        // The span is then the target whatever was read: levels 51 to 204 with a span of 100 to
        // 1100 go to exactly 100 and 1100.
        return {static_cast<float>(span.low), static_cast<float>(span.high)};
    }
    const auto low = static_cast<float>(data.low);
    const auto high = static_cast<float>(data.high);
    // Places a level in the span as it lies in the declared range. With a declared range of 0 to
    // 255 and a span of 100 to 1100, levels read from 51 to 204 go to 300 and 900, so a dark part
    // of an image stays low.
    const auto onto = [&](float level) {
        return static_cast<float>(span.low + span.span() * (level - low) / (high - low));
    };
    const float first = onto(read.min);
    const float last = onto(read.max);
    // A declared range that runs downwards turns the two ends round, so they are put in order
    // again.
    return {std::min(first, last), std::max(first, last)};
}

std::string import_title(const import_job& job, std::string_view name) {
    const int kind = (job.downsample_factor == 1 ? 0 : 2) + (job.partial ? 1 : 0);
    const std::string base = quorin::format_text("%s of %s", kinds[kind], std::string(name).c_str());
    if (!title_is_taken(base)) return base;
    // Numbers start at 2 because the title without a number counts as the first. The loop ends, as
    // only finitely many documents are open.
    for (int number = 2;; ++number) {
        std::string numbered = quorin::format_text("%s (%d)", base.c_str(), number);
        if (!title_is_taken(numbered)) return numbered;
    }
}

std::shared_ptr<doc> read_imported_document(import_job& job, quorin::progress_reporter* progress) {
    quorin::hf_dataset& source = job.source();
    const std::string name = source.name();
    refuse_what_memory_cannot_hold(source);

    // What follows the read takes seconds for a large source, with the bar full: Escape must still be heard.
    const auto heed_escape = [progress] { quorin::report_progress(progress, 1); };
    doc_state state;
    // The range returned leaves out voids and samples that are not finite, and is 0 to 0 when
    // nothing else was read. Voids already hold its lowest level, so the remapping below keeps
    // them within the target.
    const auto [read, non_finite] = quorin::read_hf_dataset(source, state, progress);
    report_non_finite_samples(non_finite);
    if (!job.format->has_elev_coordsys) {
        remap_range(state.hf, {std::min(read.min, read.max), std::max(read.min, read.max)},
                    import_target_range(job, read));
    } else {
        state.sync_coordsys();  // the read left the range up to date
    }
    // Remapping changed the posts after the read had computed their range.
    state.hf.update_range_quietly();
    heed_escape();

    // The document takes the read's mask, the map of the voids or all zeros, as its selection. Its journal's copy of
    // the grid keeps the bar full.
    auto document = std::make_shared<doc>();
    // Whatever fraction replace_content reports, the bar is told 1, so it does not run back while
    // the journal is filled.
    quorin::progress_reporter full_bar([&heed_escape](float) { heed_escape(); });
    document->replace_content(state, &full_bar);
    heed_escape();
    document->fit_gridlines_to_coordsys();
    document->set_title(import_title(job, name));
    // Comes last, so that the steps which fill and name the document do not leave it marked as
    // modified.
    document->clear_modified();
    return document;
}

std::shared_ptr<doc> create_document_from_import(import_job& job) {
    std::shared_ptr<doc> document;
    const bool done = quorin::run_guarded([&] {
        status_busy_scope busy(quorin::format_text("Importing %s", job.source().name().c_str()), {.cancellable = true});
        document = read_imported_document(job, busy.reporter());
        view* shown = main_window().open_document_window(document);
        // Without a window the block still ends normally, so the pointer is emptied here for the
        // caller to get null.
        if (!shown) {
            document.reset();
            return;
        }
        set_up_view(*shown);
        set_status_text("_");
    });
    // False means that the block was left by an error. The document may already be set by then, if
    // opening its window failed, so null is returned explicitly.
    if (done) return document;
    set_status_text("_");
    return nullptr;
}

void on_file_import() {
    import_job job;
    try {
        job.choose_source(import_reference());
    } catch (const download_failed&) {
        // Other exceptions, such as dialog_cancelled, pass on to the caller of the command.
        return quorin::report_error(download_failed_text);
    }
    remembered_hf_ref& stored = preferences().hf_import.source;
    // Saved before the read, so the choice is remembered even if the import then fails. For a URL
    // this is the path of the local file, since choose_source has replaced the location.
    stored = {import_reference().format(), import_reference().path()};
    write_prefs_file();
    create_document_from_import(job);
}

void add_import_commands(quorin::command_table& table) {
    table.add({
        {"file.import", "&Import...", "", "Create a new document by importing external data", on_file_import},
    });
}

}  // namespace mesaform
