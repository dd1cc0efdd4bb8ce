// The blocks of the start-up log that describe the machine and what the program has found on it.
#pragma once

namespace quorin {
class diskfile;
}

namespace mesaform {

void log_identity(quorin::diskfile& log);
void log_folders(quorin::diskfile& log);
void log_raster_formats(quorin::diskfile& log);
void log_gdal_drivers(quorin::diskfile& log);
void log_hf_formats(quorin::diskfile& log);
void log_tablet(quorin::diskfile& log);
void log_tracked_memory(quorin::diskfile& log);
void log_default_files(quorin::diskfile& log);

// Throws text_error when there is no OpenGL.
void log_opengl(quorin::diskfile& log);

}  // namespace mesaform
