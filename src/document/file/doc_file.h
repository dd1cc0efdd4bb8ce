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

// Throws unexpected_eof for a document, its header just read, that was cut short (chunkfile::is_cut_short). Our writer
// announces its last item.
void refuse_cut_document(quorin::chunkfile& file);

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
