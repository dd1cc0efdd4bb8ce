// The dialog for choosing a folder.
#pragma once

#include <string>
#include <string_view>

namespace quorin {

class folder_dialog {
public:
    explicit folder_dialog(std::string_view initial_folder = {}, std::string_view title = "Current Selection")
        : initial_folder_(initial_folder), title_(title) {}

    // Returns whether the user confirmed.
    bool run();
    const std::string& get_folder() const { return chosen_folder_; }

private:
    std::string initial_folder_;
    std::string title_;
    std::string chosen_folder_;
};

}  // namespace quorin
