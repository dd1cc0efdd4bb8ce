// File > Preferences > Advanced: the user interface, rendering and colour, and memory; also clearing the import
// overview cache and finding the fastest memory transfer method.
#pragma once

#include <optional>
#include <string>

namespace quorin {
class command_table;
}

namespace mesaform {

void add_advanced_prefs_commands(quorin::command_table& table);

// Copies blocks with each transfer method in turn and checks the copies. Gives the report and the fastest method that
// copied correctly, if any; the method in use stays so. Throws memory_full_exception when the blocks cannot be had.
struct memory_transfer_test {
    std::string report;
    std::optional<int> fastest;
};
memory_transfer_test test_memory_transfer();

}  // namespace mesaform
