// File > Import: a new document from elevation data in any readable format.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "formats/import/import_job.h"
#include "heightfield/float_range.h"

namespace quorin {
class command_table;
class progress_reporter;
}  // namespace quorin

namespace mesaform {

class doc;

void add_import_commands(quorin::command_table& table);

void on_file_import();

// What Import starts from, and what it was last given. The preferences keep its format and path.
quorin::hf_input_ref& import_reference();

// Reads the job's source into a new document and opens a window on it. Reports its own errors, and then leaves no
// document behind; returns null then, or when there is no window to show it in.
std::shared_ptr<doc> create_document_from_import(import_job& job);

// The new document: the source's samples with its georeference, levels spread onto the job's span, the selection
// marking the samples that are not void. Throws what reading throws.
std::shared_ptr<doc> read_imported_document(import_job& job, quorin::progress_reporter* progress = nullptr);

// Where the levels `read` of a format without an elevation mapping go.
quorin::float_range import_target_range(const import_job& job, quorin::float_range read);

// "Import of n.dem", or with " (2)" and higher while an open document has that title.
std::string import_title(const import_job& job, std::string_view name);

}  // namespace mesaform
