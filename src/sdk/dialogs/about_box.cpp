#include "sdk/dialogs/about_box.h"

#include <QMessageBox>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <array>

#include "sdk/core/plugin.h"
#include "sdk/dialogs/dialog_parent.h"

namespace mesaform::sdk {
namespace {

QString about_text(plugin& asked, int32_t code, uint32_t length) {
    std::array<char, MSF_ABOUT_WEB_PAGE_LENGTH + 1> text{};
    about_answer answer(code, text.data(), length);
    asked.About(answer);
    answer.finish();
    // Set again after the plug-in has written to the buffer, so that fromUtf8 finds an end inside
    // the array even if the text fills it.
    text.back() = 0;
    return QString::fromUtf8(text.data());
}

}  // namespace

void show_about_box(plugin& shown) {
    // A name such as "Ripple..." loses its three closing dots here, for the first line as well as
    // for the box's title.
    const QString name =
        about_text(shown, MSF_ABOUT_NAME, MSF_ABOUT_NAME_LENGTH).remove(QRegularExpression("\\.\\.\\.$"));
    QStringList lines{QString("%1 %2.%3").arg(name).arg(shown.major_version()).arg(shown.minor_version())};
    for (const auto& [code, length] : {std::pair{MSF_ABOUT_DESCRIPTION, MSF_ABOUT_DESCRIPTION_LENGTH},
                                       std::pair{MSF_ABOUT_AUTHOR, MSF_ABOUT_AUTHOR_LENGTH},
                                       std::pair{MSF_ABOUT_COPYRIGHT, MSF_ABOUT_COPYRIGHT_LENGTH},
                                       std::pair{MSF_ABOUT_COMPANY, MSF_ABOUT_COMPANY_LENGTH}}) {
        const QString line = about_text(shown, code, length);
        if (!line.isEmpty()) lines << line;
    }
    QMessageBox::information(dialog_parent(), "About " + name, lines.join("\n"));
}

}  // namespace mesaform::sdk
