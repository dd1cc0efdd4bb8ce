/*
 * Fills the table of hooks that documents call with functions over the format registry: one looks
 * an id up, the other opens a path as a Terragen dataset, reads it into the state and then syncs
 * the state's coordinate system.
 */
#include "formats/io/format_hooks.h"

#include "document/doc_state.h"
#include "document/document_hooks.h"
#include "formats/io/dataset_transfer.h"
#include "formats/io/hf_formats.h"

namespace mesaform {

void install_format_hooks() {
    document_hook_table& hooks = document_hooks();
    hooks.is_known_hf_format = [](quorin::data_format_id id) {
        // find rather than get, so an unknown id gives false instead of an exception.
        return quorin::hf_formats::instance().find(id) != nullptr;
    };
    hooks.read_terragen = [](const quorin::pathspec& path, doc_state& state, quorin::progress_reporter* progress) {
        const auto source = quorin::hf_formats::instance().get(quorin::data_format_id::terragen).open(path);
        source->open(false);
        source->read_info();
        quorin::read_hf_dataset(*source, state, progress);
        state.sync_coordsys();
    };
}

}  // namespace mesaform
