// The services that the whole program shares, from start-up to exit.
#pragma once

namespace quorin {
class diskfile;
class logging_file;
}  // namespace quorin

namespace mesaform {

class splash_window;

namespace app_globals {

// Fills the image-format registry, so that pictures can be read from here on.
void init_raster_formats(quorin::diskfile& log);

// All the others, and last the preferences. `splash` may be null.
void initialize(quorin::logging_file& log, splash_window* splash);

// Writes the preferences and lets go of the services. The first failure is reported, and ends it.
void shutdown();

}  // namespace app_globals
}  // namespace mesaform
