/*
 * Turns the memory preferences into the byte and kilobyte counts that the rest of the program
 * needs, and exchanges them with the archive. The undo limits are converted whenever they are
 * asked for. The program's own limit and the transfer method take effect as soon as they are
 * loaded.
 */
#include "settings/records/memory_settings.h"

#include <algorithm>

#include "foundation/memory/copy_memory.h"
#include "foundation/memory/memory_manager.h"
#include "foundation/numbers/to_int.h"

namespace mesaform {
namespace {

constexpr float smallest_limit_mb = 2;
constexpr unsigned largest_limit_kb = 0xffffff;  // the manager would wrap a larger one round to a small one

}  // namespace

std::size_t dsm_settings::undo_limit_bytes() const {
    return quorin::to_int<std::size_t>(undo_limit_mb * 1024.0 * 1024.0);
}

// A negative limit counts as 0. The widening comes before the multiplication, which could overflow
// 32 bits: 2097152 KB is already 2147483648 bytes.
std::size_t dsm_settings::backing_store_limit_bytes() const {
    return static_cast<std::size_t>(std::max(backing_store_limit_kb, 0)) * 1024;
}

void dsm_settings::archive(const quorin::archiver& ar) {
    ar.exchange("maxundotime", max_undo_seconds);
    ar.exchange("undoRAMlimit", undo_limit_mb);
    ar.exchange("bsRAMlimit", backing_store_limit_kb);
}

// A limit of 3000 MB is passed on as 3072000 KB, and one of 1 MB is raised to 2048 KB. When the
// limit is off, 0 is passed.
void memory_settings::apply_memory_limit() const {
    const auto limit_kb = quorin::round_to_int<unsigned>(std::max(smallest_limit_mb, limit_mb) * 1024.0);
    quorin::memory_manager::instance().set_limit_kb(use_limit ? std::min(limit_kb, largest_limit_kb) : 0);
}

void memory_settings::archive(const quorin::archiver& ar) {
    // The method is not a field here, so storing starts from the one in use.
    std::int32_t transfer_method = quorin::memory_transfer_method();
    ar.exchange("maxsafedocsizemb", max_safe_document_mb);
    ar.exchange("memcpymethod", transfer_method);
    ar.exchange_bool("usememlimit", use_limit);
    ar.exchange("memlimitmb", limit_mb);
    if (ar.storing()) return;

    quorin::set_memory_transfer_method(transfer_method);
    apply_memory_limit();
}

}  // namespace mesaform
