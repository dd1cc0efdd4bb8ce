// The dialogs in which the user picks an image file and its format. Each returns whether the user confirmed, and
// changes the reference only then.
#pragma once

#include <string_view>
#include <vector>

#include "foundation/datasets/data_format_id.h"
#include "images/io/image_io_ref.h"

namespace quorin {

class bitmap_provider;
class progress_reporter;

struct image_choice {
    std::vector<data_format_id> formats;                   // none: all that can be read, or written
    data_format_id default_format = data_format_id::none;  // for a reference that has yet to be filled in
    std::vector<int> depths;                               // that a format's options may offer; none: any
};

bool choose_image_input(std::string_view title, image_input_ref& file, image_choice offered = {});
bool choose_image_output(std::string_view title, image_output_ref& file, image_choice offered = {});

bool choose_and_write_image(std::string_view title, image_output_ref& file, bitmap_provider& picture,
                            image_choice offered = {}, progress_reporter* progress = nullptr);

}  // namespace quorin
