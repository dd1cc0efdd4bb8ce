// Asks for the bit depth of an image to be written. A format with more options adds their fields to the form.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "ui/dialogs/rugged_dialog.h"

namespace quorin {

class image_write_params;

struct depth_choice {
    int bpp = 0;
    const char* label = "";
    bool grayscale = false;
};

class image_output_dialog : public CRuggedDialog {
public:
    // `depths` are shown in their order; when there is an `allowed` list, only those that are in it too.
    image_output_dialog(std::string_view title, image_write_params& params, std::vector<depth_choice> depths,
                        std::span<const int> allowed = {});

protected:
    choice_field& depth_field() { return *depth_field_; }  // its values are the depths

private:
    std::vector<depth_choice> shown_;
    choice_field* depth_field_;
};

}  // namespace quorin
