// Every built-in heightfield format, in the order in which the lists show them. Their ids are stored in files.
#include "formats/io/hf_formats.h"

namespace quorin {

void hf_formats::register_all() {}

}  // namespace quorin
