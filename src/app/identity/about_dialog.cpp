#include "app/identity/about_dialog.h"

#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// The marks that a title may carry, drawn pixel by pixel where a pattern has "@".
struct title_mark {
    std::string_view written;  // in the title, which the drawn text leaves out
    int drop;                  // below the title's top
    std::array<std::string_view, 8> rows;
};

constexpr std::array<title_mark, 2> title_marks{{
    {"(tm) ", 2, {"@@@ @   @", " @  @@ @@", " @  @ @ @", " @  @   @"}},
    {"(R) ", 0, {"  @@@@  ", " @    @ ", "@ @@@  @", "@ @  @ @", "@ @@@  @", "@ @  @ @", " @    @ ", "  @@@@  "}},
}};

// A title such as "Mesaform(tm) 1.0" is drawn as its text without the mark, which is drawn after the name.
struct title_parts {
    std::string before;
    std::string after;
    const title_mark* mark = nullptr;
};

constexpr int title_pixels = 12;  // the size of the bold face that stands in for the one the title was made for

title_parts split_title(std::string_view title) {
    for (const title_mark& mark : title_marks) {
        const auto at = title.find(mark.written);
        if (at == title.npos) continue;
        return {std::string(title.substr(0, at)), std::string(title.substr(at + mark.written.size())), &mark};
    }
    return {std::string(title), {}, nullptr};
}

// The program's title, with room for its mark after the name, where the mark is drawn.
class about_title : public QWidget {
public:
    explicit about_title(std::string_view title) : parts_(split_title(title)) {
        setObjectName("Title");
        QFont bold = font();
        bold.setBold(true);
        bold.setPixelSize(title_pixels);
        setFont(bold);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override {
        const int mark_rows = parts_.mark ? parts_.mark->drop + 8 : 0;
        return {fontMetrics().horizontalAdvance(drawn_text()) + 1, std::max(fontMetrics().height(), mark_rows)};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QPoint(0, fontMetrics().ascent()), drawn_text());
        if (!parts_.mark) return;
        const int left = fontMetrics().horizontalAdvance(quorin::to_qt(parts_.before));
        const QColor ink = palette().color(QPalette::WindowText);  // as the text, so that it shows on a dark theme
        for (int row = 0; row < static_cast<int>(parts_.mark->rows.size()); ++row) {
            const std::string_view pattern = parts_.mark->rows[row];
            for (int column = 0; column < static_cast<int>(pattern.size()); ++column) {
                if (pattern[column] == '@') painter.fillRect(left + column, parts_.mark->drop + row, 1, 1, ink);
            }
        }
    }

private:
    QString drawn_text() const {
        return quorin::to_qt(parts_.mark ? parts_.before + "    " + parts_.after : parts_.before);
    }

    title_parts parts_;
};

// The first large picture of the identity's icon file, or none. On a screen that scales, the one of twice its size,
// where the file has one, stays sharp.
QPixmap identity_icon(double device_pixel_ratio) {
    QImageReader reader(quorin::to_qt((quorin::identity_folder() / "icons.ico").native()));
    std::vector<QImage> pictures;
    for (int index = 0; index < reader.imageCount() && reader.jumpToImage(index); ++index) {
        if (QImage picture = reader.read(); !picture.isNull()) pictures.push_back(std::move(picture));
    }
    const auto large = std::ranges::find_if(pictures, [](const QImage& picture) { return picture.width() >= 32; });
    if (large == pictures.end()) return {};
    if (device_pixel_ratio > 1) {
        const auto sharp = std::ranges::find_if(
            pictures, [&](const QImage& picture) { return picture.width() == 2 * large->width(); });
        if (sharp != pictures.end()) {
            QPixmap shown = QPixmap::fromImage(*sharp);
            shown.setDevicePixelRatio(2);
            return shown;
        }
    }
    return QPixmap::fromImage(*large);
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
    set_icon(identity_icon(devicePixelRatioF()));
    form().add_widget("", new about_title(get_app_identity().version_text()));
    form().add_note(get_app_identity().text(identity_text::app_desc_short));
    form().add_widget("", new_art());
    form().add_note(notices());
    if (const std::string names = credits(); !names.empty()) form().add_note(names);
    form().add_note("If something goes wrong, see Help > Troubleshooting Guide.");
    remove_cancel_button();
}

}  // namespace mesaform
