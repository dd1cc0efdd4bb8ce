// prefs.dat, which holds the preferences and the two user elevations.
//
// A file of a newer version of the program is neither read nor overwritten.
#pragma once

namespace quorin {
class diskfile;
}

namespace mesaform {

// For start-up, whose log it writes to. Without a file it tells the user and makes one. Throws when there is a file
// that cannot be opened or is not ours.
void load_prefs_file(quorin::diskfile& log);

// Reports its own failure to write, which leaves the old file. Throws only when that one cannot be opened.
void write_prefs_file();

}  // namespace mesaform
