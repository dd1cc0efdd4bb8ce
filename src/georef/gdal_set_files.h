// Lets GDAL's drivers write the files of a safe_save set, which have no names until the set is committed: every path
// under safe_save::set_prefix is one of them.
#pragma once

namespace quorin {

// Once, where GDAL is started.
void install_set_file_handler();

}  // namespace quorin
