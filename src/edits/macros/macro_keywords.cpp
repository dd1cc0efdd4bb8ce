/*
 * Keeps the table of macro words, which add_macro_keywords fills and find_macro_keyword searches;
 * both reach it through one function that builds it on first use.
 */
#include "edits/macros/macro_keywords.h"

#include <map>

#include "foundation/errors/exceptions.h"
#include "foundation/text/encoding.h"

namespace mesaform {
namespace {

constexpr std::size_t longest_word_shown = 40;

std::map<std::string, macro_keyword, std::less<>>& keywords() {
    static std::map<std::string, macro_keyword, std::less<>> table;
    return table;
}

}  // namespace

void add_macro_keywords(const std::vector<macro_keyword>& rows) {
    // A word added twice keeps the later row.
    for (const macro_keyword& row : rows) keywords()[row.word] = row;
}

const macro_keyword& find_macro_keyword(std::string_view word) {
    const auto found = keywords().find(word);
    if (found == keywords().end())
        throw quorin::unknown_action(quorin::decode_text(word.substr(0, longest_word_shown)));
    return found->second;
}

}  // namespace mesaform
