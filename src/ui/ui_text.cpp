#include "ui/ui_text.h"

#include <QRegularExpression>

namespace quorin {

QString caption_text(std::string_view text) {
    return to_qt(text).replace("<HFT>", "Heightfield").replace("<HF>", "heightfield");
}

QString without_mnemonics(const QString& text) {
    static const QRegularExpression mark("&(.)");
    return text.section('\t', 0, 0).replace(mark, "\\1");
}

QString name_from_label(const QString& label) {
    static const QRegularExpression ending(R"((:|\.\.\.)$)");
    return without_mnemonics(label).trimmed().remove(ending);
}

}  // namespace quorin
