// What documents ask of the formats: whether a stored format id is one that we have, and the reading of a Terragen
// terrain that File > Open is given. Installed once at start-up.
#pragma once

namespace mesaform {

void install_format_hooks();

}  // namespace mesaform
