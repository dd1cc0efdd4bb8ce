// What a heightfield of some size will cost, for the dialogs and questions that warn of large ones.
#pragma once

#include <string>

namespace mesaform {

struct hf_memory_size {
    std::string on_disk;     // such as "4 MB"
    std::string in_memory;   // such as "12 MB to 17 MB", with the selection and the undo journal
    bool too_large = false;  // more than the user's preferences call safe
    double least_bytes = 0;  // the first figure of in_memory
};

hf_memory_size format_hf_memory_size(int width, int breadth);

// An amount as in_memory writes it: "512 MB", or "14.28 GB" past 4 GB.
std::string memory_amount_text(double bytes);

}  // namespace mesaform
