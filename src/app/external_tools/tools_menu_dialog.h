// Tools > Customize...: the list of outside programs, each with its menu text, program, arguments and folder.
#pragma once

#include <string>

#include "settings/records/tools_menu.h"
#include "ui/dialogs/rugged_dialog.h"

namespace quorin {
class check_field;
class choice_field;
class text_field;
}  // namespace quorin

namespace mesaform {

// Works on `list` itself, so the caller hands it a copy and keeps it only on OK.
class tools_menu_dialog : public quorin::CRuggedDialog {
public:
    explicit tools_menu_dialog(tools_menu& list);

private:
    int selected() const;
    void show_fields();
    void store_fields();
    void rename();
    void refill(int select);
    void update_enabling();

    void add_entry();
    void delete_entry();
    void move_entry(int step);
    void browse_program();

    tools_menu& list_;
    int chosen_ = -1;
    std::string name_, exe_, args_, dir_;
    bool copy_ = false;
    bool updating_ = false;  // while the dialog writes into its own fields

    quorin::choice_field* entries_ = nullptr;
    quorin::text_field* name_field_ = nullptr;
    quorin::text_field* exe_field_ = nullptr;
    quorin::text_field* args_field_ = nullptr;
    quorin::text_field* dir_field_ = nullptr;
    quorin::check_field* copy_field_ = nullptr;
};

}  // namespace mesaform
