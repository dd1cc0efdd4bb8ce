// How much memory the undo journals and the program as a whole may take.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/archive/archivable.h"

namespace mesaform {

struct dsm_settings : quorin::archivable {
    float undo_limit_mb = 1;                    // for the journals of all documents together
    std::int32_t backing_store_limit_kb = 256;  // for each edit
    std::int32_t max_undo_seconds = 5;          // once a replay takes so long, edits keep backing stores

    std::size_t undo_limit_bytes() const;
    std::size_t backing_store_limit_bytes() const;

    void archive(const quorin::archiver& ar) override;
};

struct memory_settings : quorin::archivable {
    float max_safe_document_mb = 512;  // the user is warned of a document that needs more
    float limit_mb = 3000;
    bool use_limit = false;

    // Hands the limit to the memory manager. Loading does so too.
    void apply_memory_limit() const;

    // Also exchanges the program's memory transfer method.
    void archive(const quorin::archiver& ar) override;
};

}  // namespace mesaform
