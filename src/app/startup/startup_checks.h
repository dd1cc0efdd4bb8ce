// What start-up makes sure of before it builds on it.
#pragma once

namespace quorin {
class diskfile;
class pathspec;
}  // namespace quorin

namespace mesaform {

// The registry's "Dir", or else the installed folder. Throws registry_error for one that is empty or unreadable.
quorin::pathspec find_app_folder();

// Makes it the application folder. When a resource is missing, tells the user and throws filesystem_exception.
void adopt_app_folder(const quorin::pathspec& folder);

// Where an installation may bring its own data for the two libraries. Without them the system's are used.
quorin::pathspec proj_data_folder();
quorin::pathspec gdal_data_folder();

// False when the display has too few colours, and the user would rather not go on.
bool check_display(quorin::diskfile& log);

void check_numlock(quorin::diskfile& log, bool server_mode);

}  // namespace mesaform
