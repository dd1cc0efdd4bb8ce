// What a heightfield of some size will cost, for the dialogs and questions that warn of large ones.
#pragma once

#include <string>

namespace mesaform {

struct hf_memory_size {
    std::string on_disk;     // such as "4 MB"
    std::string in_memory;   // such as "12 MB to 17 MB", with the selection and the undo journal
    bool too_large = false;  // more than the user's preferences call safe
};

hf_memory_size format_hf_memory_size(int width, int breadth);

}  // namespace mesaform
