// A dialog of one or two short fields would be narrower than its caption, which the title bar would then cut short.
#pragma once

namespace quorin {

class CRuggedDialog;

// Makes the dialog at least as wide as its caption needs. Call it once the caption is set.
void keep_caption_whole(CRuggedDialog& dialog);

}  // namespace quorin
