// Every image format that the program has. The registry puts them in order.
#include "images/io/image_formats.h"

namespace quorin {

void image_formats::register_all() {}

}  // namespace quorin
