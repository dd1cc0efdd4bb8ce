// Our texts as they appear on the screen.
#pragma once

#include <QString>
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

}  // namespace quorin
