// Reading a heightfield from the clipboard's tag tree.
#pragma once

namespace quorin {

class heightfield;
class root_tag;

// Takes size and posts from the tree; damaged input throws before anything changes. The caller updates the range.
void read_heixels(heightfield& grid, const root_tag& tree);

}  // namespace quorin
