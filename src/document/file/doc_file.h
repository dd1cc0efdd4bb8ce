// The document file, *.ter: a chunk file with each record's items under a prefix of its own. Older versions, the raw
// layout that came before chunk files, and Terragen terrains are read too. The selection is not saved.
#pragma once

#include <cstddef>
#include <string_view>

#include "foundation/errors/exceptions.h"

namespace quorin {
class chunkfile;
class heightfield;
class pathspec;
}  // namespace quorin

namespace mesaform {

class doc_state;
struct doc_settings;

inline constexpr std::string_view document_signature = "trrn";
inline constexpr int document_version = 7;

// A reader finds no sign of a file cut between two items, since any item may be missing. So our writer puts an empty
// item first that says an empty item will come last, and a file that announces the last item without having it is
// refused. Files written without the announcement (older builds, other writers of the same version) open as before;
// older readers skip both items.
inline constexpr std::string_view document_last_item_announced = "endmarked";
inline constexpr std::string_view document_last_item = "end";

// Throws unexpected_eof for a document, its header just read, that was cut within an item, before its first item or
// after the announcement.
void refuse_cut_document(quorin::chunkfile& file, int version);

// A damaged file may hold elevations that are not numbers, which would leave nothing to draw. They are filled as an
// import fills voids: with the lowest of the others, or 0 when there are none. Returns how many there were.
std::size_t fill_non_finite_elevations(quorin::heightfield& hf);

// A document was not read. The user has already been told why, or has declined it.
class archive_error : public quorin::exception {
public:
    enum class reason { generic, read_only, bad_schema };

    explicit archive_error(reason why = reason::generic);

    reason cause() const { return cause_; }

private:
    reason cause_;
};

// Replaces the file all at once. Throws the file errors.
void write_document(const quorin::pathspec& path, doc_state& state, doc_settings& settings);

// Reads over `state`, which has a coordinate system but no markers, and `settings`: what the file lacks stays as it is.
// False for an empty file. After an archive_error the two are half read, so hand it copies.
bool read_document(const quorin::pathspec& path, doc_state& state, doc_settings& settings);

}  // namespace mesaform
