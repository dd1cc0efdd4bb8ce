// The few things that documents need from the folders above this one, which set them at start-up. Each may be empty.
#pragma once

#include <functional>

#include "foundation/datasets/data_format_id.h"

namespace quorin {
class pathspec;
class progress_reporter;
}  // namespace quorin

namespace mesaform {

class doc;
class doc_state;

struct document_hook_table {
    // Set by the tools, and about the current one.
    std::function<bool()> marker_tool_active;
    std::function<bool()> tool_works_on_floating_selection;

    // Set by the edits: performs the one that replaces the selection by an image file.
    std::function<void(doc&, const quorin::pathspec&)> load_selection;

    // Set by the formats. The reader gives the state its heightfield and coordinate system, and calls sync_coordsys.
    std::function<bool(quorin::data_format_id)> is_known_hf_format;
    std::function<void(const quorin::pathspec&, doc_state&, quorin::progress_reporter*)> read_terragen;
};

inline document_hook_table& document_hooks() {
    static document_hook_table hooks;
    return hooks;
}

}  // namespace mesaform
