// Shows the tips of tips.txt one by one, and remembers from run to run how far the user has come.
#pragma once

#include <cstddef>
#include <string>

#include "ui/dialogs/rugged_dialog.h"

namespace quorin {

class pathspec;

class tip_of_the_day_dialog : public CRuggedDialog {
public:
    explicit tip_of_the_day_dialog(const pathspec& tips_folder);
    ~tip_of_the_day_dialog() override;

    // What the user last chose. Each version of the program begins with tips shown, and at the first one.
    static bool show_at_startup();

private:
    bool open_tips(const pathspec& file);
    std::string next_tip();

    bool has_file_ = false;
    std::string tips_;          // the whole file
    std::size_t position_ = 0;  // of the next line
};

}  // namespace quorin
