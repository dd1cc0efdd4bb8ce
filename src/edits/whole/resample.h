// The commands of the Resample menu, for the menu bar.
#pragma once

#include <string>
#include <vector>

namespace mesaform {

// The square presets from the smallest, then Custom.
std::vector<std::string> resample_command_ids();

}  // namespace mesaform
