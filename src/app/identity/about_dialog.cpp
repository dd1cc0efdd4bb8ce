#include "app/identity/about_dialog.h"

#include <QLabel>

#include "foundation/app_identity.h"
#include "foundation/drawing/dib.h"
#include "foundation/files/diskfile.h"
#include "foundation/files/folders.h"
#include "foundation/text/text_utilities.h"
#include "platform/screen/dib_image.h"
#include "ui/pictures.h"
#include "ui/ui_text.h"

namespace mesaform {
namespace {

using quorin::identity_text;

QLabel* new_title() {
    auto* title =
        new QLabel(quorin::to_qt(get_app_identity().version_text()).replace("(tm) ", "™ ").replace("(R) ", "® "));
    title->setTextFormat(Qt::PlainText);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    return title;
}

// On a screen that scales, the art of twice the size, where the identity has one, stays sharp.
QImage art_picture(double device_pixel_ratio) {
    if (device_pixel_ratio > 1 && (quorin::identity_folder() / "splash_2x.tga").exists()) {
        return quorin::read_picture(quorin::identity_folder() / "splash.tga", device_pixel_ratio);
    }
    quorin::dib art;
    get_app_identity().make_splash_art(art);
    return quorin::to_qimage(art);
}

QLabel* new_art() {
    auto* frame = new QLabel;
    frame->setPixmap(QPixmap::fromImage(art_picture(frame->devicePixelRatioF())));
    frame->setFrameStyle(QFrame::Box);
    frame->setFixedSize(frame->sizeHint());
    return frame;
}

// A reseller's edition opens with that reseller's note and the copyright.
std::string notices() {
    auto& identity = get_app_identity();
    std::string text;
    if (!identity.no_reseller_note()) {
        text = identity.text(identity_text::reseller_note) + '\n' + identity.text(identity_text::copyright);
        if (!text.ends_with('\n')) text += '\n';
    }
    return text + "Built with Qt and OpenGL.\nElevation data and images are read and written with GDAL and PROJ.";
}

std::string credits() {
    const quorin::pathspec path = quorin::app_folder() / "credits.txt";
    if (!path.exists()) return {};
    std::string text;
    quorin::diskfile file(path, "rb");
    while (const auto line = file.read_line()) {
        if (!line->empty()) text += *line + '\n';
    }
    return quorin::trim(text);
}

}  // namespace

about_dialog::about_dialog()
    : CRuggedDialog("About " + get_app_identity().text(identity_text::app_title_long), "index.htm") {
    set_icon("program");
    form().add_widget("", new_title());
    form().add_note(get_app_identity().text(identity_text::app_desc_short));
    form().add_widget("", new_art());
    form().add_note(notices());
    if (const std::string names = credits(); !names.empty()) form().add_note(names);
    form().add_note("If something goes wrong, see Help > Troubleshooting Guide.");
    remove_cancel_button();
}

}  // namespace mesaform
