/*
 * Fills the version's fields from the MESAFORM_VERSION macro, in declaration order.
 */
#include "foundation/system/file_version_info.h"

namespace quorin {

file_version_info file_version_info::read() {
    return {MESAFORM_VERSION};
}

}  // namespace quorin
