// The Text tool's dialog: a font with its style and size, the elevation of the piece, smoothing, and the text.
#pragma once

#include <QStringList>
#include <string>

#include "georef/measures/elev_measure.h"
#include "platform/screen/text_picture.h"
#include "ui/dialogs/rugged_dialog.h"

namespace mesaform {

struct text_tool_choices {
    quorin::text_font font;  // its height in pixels of the screen, which become heixels
    elev_measure height;     // of the piece, as typed
    bool antialias = false;
    std::string text;
};

class text_tool_dialog : public quorin::CRuggedDialog {
public:
    static constexpr std::size_t longest_height = 99;  // characters
    static constexpr std::size_t longest_text = 1023;
    static constexpr int largest_size = 1638;  // points

    // The choices change only on OK.
    explicit text_tool_dialog(text_tool_choices& choices, QWidget* parent = nullptr);

private:
    void show_styles_of_family();
    void choose_size_in_list();
    quorin::text_font chosen_font() const;

    QStringList families_;
    QStringList styles_;
    QList<int> standard_sizes_;
    quorin::text_font shown_font_;  // what the lists started from
    int family_ = -1;
    int listed_family_ = -1;  // whose styles the list shows
    int style_ = -1;
    int points_ = 0;
    int listed_size_ = -1;

    quorin::choice_field* family_list_ = nullptr;
    quorin::choice_field* style_list_ = nullptr;
    quorin::number_field* size_field_ = nullptr;
    quorin::choice_field* size_list_ = nullptr;
};

}  // namespace mesaform
