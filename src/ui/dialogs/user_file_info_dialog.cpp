#include "ui/dialogs/user_file_info_dialog.h"

namespace quorin {

user_file_info_dialog::user_file_info_dialog(user_file_info& info, std::string_view document_name)
    : CRuggedDialog("File Information for " + std::string(document_name), "dialogs/file_info.htm") {
    set_icon("info");
    const text_options line{.max_length = user_file_info::max_line_characters};
    form().add_text("&Title:", info.title, line);
    form().add_text("&Author:", info.author, line);
    form().add_text("&Copyright:", info.copyright, line);
    form().add_text("&Notes:", info.note, {.max_length = user_file_info::max_note_characters, .lines = 6});
}

}  // namespace quorin
