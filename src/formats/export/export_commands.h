// File > Export, which writes the document or its selected area, and File > Convert, which writes one file as another
// without making a document.
#pragma once

#include <memory>

#include "formats/io/hf_io_ref.h"

namespace quorin {
class command_table;
class hf_dataset;
class hf_format;
}  // namespace quorin

namespace mesaform {

class doc;

void add_export_commands(quorin::command_table& table);

void on_file_export(doc& document);
void on_file_convert();

// Where a document was last exported to. It is not saved.
struct export_destination {
    quorin::hf_output_ref reference;
};

// What Convert starts from. The preferences keep their formats and paths.
quorin::hf_input_ref& convert_source_reference();
quorin::hf_output_ref& convert_destination_reference();

struct convert_destination {
    const quorin::hf_format* format = nullptr;
    std::unique_ptr<quorin::hf_dataset> dataset;  // only when it was asked for
};

// Asks where to write a conversion of the file at `source_path`, which it may not be. Changes the reference only on
// OK, and answers whether it was given.
bool choose_convert_destination(quorin::hf_output_ref& reference, const quorin::pathspec& source_path,
                                convert_destination* chosen = nullptr, bool open_dataset = false);

}  // namespace mesaform
