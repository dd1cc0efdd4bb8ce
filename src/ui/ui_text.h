// Our texts as they appear on the screen.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace quorin {

inline QString to_qt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// For captions, labels and prompts: "<HF>" becomes "heightfield" and "<HFT>" "Heightfield".
QString caption_text(std::string_view text);

// Drops the mnemonic marks, and the key that may follow a tab.
QString without_mnemonics(const QString& text);

// What a label calls its control: "&Steps:" and "&Steps..." both give "Steps".
QString name_from_label(const QString& label);

// Shortens a menu text by the word at its end, whatever its case: "Mesh Output..." and "output" give "Mesh...".
std::string strip_trailing_word(std::string_view text, std::string_view word);

// Takes the first line off the text; nothing when that is empty. Any two line-end characters count as one break.
std::optional<std::string> split_first_line(std::string& text);

}  // namespace quorin
