// The credits that a user attaches to a document.
#pragma once

#include <cstddef>
#include <string>

#include "foundation/archive/archivable.h"

namespace quorin {

struct user_file_info : archivable {
    // What the user may type, in characters.
    static constexpr std::size_t max_line_characters = 500;
    static constexpr std::size_t max_note_characters = 2000;

    void archive(const archiver& ar) override {
        ar.exchange_string("title", title);
        ar.exchange_string("author", author);
        ar.exchange_string("copyright", copyright);
        ar.exchange_string("note", note);
    }

    bool operator==(const user_file_info&) const = default;

    std::string title;
    std::string author;
    std::string copyright;
    std::string note;
};

}  // namespace quorin
