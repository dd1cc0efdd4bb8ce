#include "ui/dialogs/tip_of_the_day_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "foundation/errors/exceptions.h"
#include "foundation/files/diskfile.h"
#include "foundation/files/file_time.h"
#include "foundation/text/encoding.h"
#include "foundation/text/text_utilities.h"
#include "platform/desktop/registry.h"
#include "ui/pictures.h"
#include "ui/ui_text.h"

namespace quorin {
namespace {

std::string section() {
    return versioned_section("Tip");
}

QLabel* new_label(const QString& text, int pixel_size, QFont::Weight weight) {
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setPixelSize(pixel_size);
    font.setWeight(weight);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A sheet with the picture, the heading and the tip.
QWidget* new_tip_sheet(QLabel* tip) {
    auto* sheet = new QFrame;
    sheet->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    sheet->setBackgroundRole(QPalette::Base);
    sheet->setAutoFillBackground(true);

    auto* picture = new QLabel;
    picture->setPixmap(load_icon("tip", sheet->devicePixelRatio()));
    tip->setWordWrap(true);
    tip->setAlignment(Qt::AlignTop);
    tip->setMinimumSize(360, 130);

    auto* layout = new QGridLayout(sheet);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(picture, 0, 0);
    layout->addWidget(new_label("Did you know...", 16, QFont::Bold), 0, 1);
    layout->addWidget(tip, 1, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    return sheet;
}

}  // namespace

tip_of_the_day_dialog::tip_of_the_day_dialog(const pathspec& tips_folder)
    : CRuggedDialog("Tip of the Day", "dialogs/tips.htm") {
    has_file_ = open_tips(tips_folder / "tips.txt");
    QLabel* tip = new_label(to_qt(has_file_ ? next_tip() : "Tips file does not exist in the prescribed directory"), 14,
                            QFont::Normal);
    tip->setObjectName("Tip");

    form().add_widget("", new_tip_sheet(tip));
    form().add_check("&Show tips when starting",
                     {show_at_startup, [](bool show) { write_profile_int(section(), "StartUp", show ? 0 : 1); }});
    add_button("&Next Tip", [this, tip] { tip->setText(to_qt(next_tip())); })->setEnabled(has_file_);
    ok_button()->setText("&Close");
    remove_cancel_button();
}

tip_of_the_day_dialog::~tip_of_the_day_dialog() {
    if (has_file_) write_profile_int(section(), "FilePos", static_cast<int>(position_));
}

bool tip_of_the_day_dialog::show_at_startup() {
    return profile_int(section(), "StartUp") == 0;
}

bool tip_of_the_day_dialog::open_tips(const pathspec& file) {
    try {
        tips_ = read_whole_file(file);
    } catch (const exception&) {
        return false;
    }

    // A position means nothing in a file that has changed.
    const std::string stamp = file_time(file).write_time_text();
    if (profile_text(section(), "TimeStamp") == stamp) {
        position_ = static_cast<std::size_t>(profile_int(section(), "FilePos"));
    } else {
        write_profile_text(section(), "TimeStamp", stamp);
    }
    return true;
}

// Goes round at the end of the file, but only once: a file without tips gives an empty text.
std::string tip_of_the_day_dialog::next_tip() {
    for (std::size_t searched = 0; searched < tips_.size();) {
        if (position_ >= tips_.size()) position_ = 0;
        const std::size_t end = std::min(tips_.find('\n', position_), tips_.size() - 1) + 1;
        const std::string_view line = std::string_view(tips_).substr(position_, end - position_);
        position_ = end;
        searched += line.size();
        if (!is_blank(line[0]) && line[0] != ';') return decode_text(trim_view(line));
    }
    return {};
}

}  // namespace quorin
