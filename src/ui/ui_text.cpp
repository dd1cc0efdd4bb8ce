/*
 * Derives the texts that the interface shows from labels and messages, by expanding tags and by
 * taking off menu marks, words or lines.
 */
#include "ui/ui_text.h"

#include <QRegularExpression>
#include <algorithm>

#include "foundation/text/text_utilities.h"

namespace quorin {

QString caption_text(std::string_view text) {
    return to_qt(text).replace("<HFT>", "Heightfield").replace("<HF>", "heightfield");
}

QString without_mnemonics(const QString& text) {
    // Keeps the character after the mark, so "Save && E&xit" becomes "Save & Exit".
    static const QRegularExpression mark("&(.)");
    return text.section('\t', 0, 0).replace(mark, "\\1");
}

QString name_from_label(const QString& label) {
    static const QRegularExpression ending(R"((:|\.\.\.)$)");
    // The ending matches only at the very end, so the shortcut after the tab and outer spaces must
    // go first.
    return without_mnemonics(label).trimmed().remove(ending);
}

std::string strip_trailing_word(std::string_view text, std::string_view word) {
    // The dots are set aside and put back: "Smooth Grid..." without "Grid" gives "Smooth...".
    const std::string_view dots = text.ends_with("...") ? "..." : "";
    text.remove_suffix(dots.size());
    if (text.size() >= word.size() && equals_nocase(text.substr(text.size() - word.size()), word)) {
        text.remove_suffix(word.size());
        if (text.ends_with(' ')) text.remove_suffix(1);
    }
    return std::string(text).append(dots);
}

std::optional<std::string> split_first_line(std::string& text) {
    if (text.empty()) return std::nullopt;
    const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
    std::string line = text.substr(0, end);
    // Removes at most two break characters: "a\r\nb" leaves "b". Without a break the search gives
    // npos, and erase stops at the end.
    text.erase(0, std::min(text.find_first_not_of("\r\n", end), end + 2));
    return line;
}

}  // namespace quorin
