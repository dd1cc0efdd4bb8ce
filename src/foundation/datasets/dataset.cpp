/*
 * Keeps the open, writing and caching state that datasets share, and calls the virtual hooks in
 * which a format does its work.
 */
#include "foundation/datasets/dataset.h"

#include "foundation/errors/exceptions.h"
#include "foundation/files/pathspec.h"

namespace quorin {

void dataset::reset() {
    width = 0;
    breadth = 0;
    child_.reset();
}

std::string dataset::name() const {
    return std::string(file_name_part(path));
}

void dataset::open(bool for_writing) {
    // Set before the hook runs, so that is_writing() already answers correctly inside it.
    writing_ = for_writing;
    if (for_writing)
        open_for_writing();
    else
        open_for_reading();
    // Reached only when the hook succeeds. After a throw the dataset counts as closed, and close()
    // does nothing.
    open_ = true;
}

void dataset::close() {
    // Closed first, so that clearing up after a failure does not finish the file a second time.
    if (!std::exchange(open_, false)) return;
    if (writing_) {
        close_after_writing();
    } else {
        close_after_reading();
        flush_tiles();
    }
}

bool dataset::set_tile_caching(bool on) {
    // Flushed while caching is still on.
    if (!on) flush_tiles();
    return std::exchange(caching_, on);
}

void dataset::read_info() {
    throw function_not_supported();
}

void dataset::write_info() {
    throw function_not_supported();
}

void dataset::open_for_reading() {
    throw function_not_supported();
}

void dataset::open_for_writing() {
    throw function_not_supported();
}

}  // namespace quorin
