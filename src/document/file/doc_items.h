// The forms that a document's contents take in a file. Only doc_file.cpp needs them.
#pragma once

namespace quorin {
class archiver;
class diskfile;
}  // namespace quorin

namespace mesaform {

class doc_state;
struct doc_settings;

inline constexpr int first_chunked_version = 3;

// Stores the present version, and loads any from first_chunked_version on.
void exchange_document_items(const quorin::archiver& ar, doc_state& state, doc_settings& settings);

// The versions before that. The file stands just behind its version byte.
void read_legacy_document(quorin::diskfile& file, int version, doc_state& state);

}  // namespace mesaform
