// The choices that the heightfield's operations and filters offer. The numbers are stored, and given by macros.
#pragma once

namespace quorin {

enum class clip_mode { ceiling = 0, floor = 1, between = 2 };

// What a slide leaves where it has nothing to move in.
enum class slide_mode { keep = 0, wrap = 1, fill = 2 };

enum class smooth_kind { smooth = 1, smooth_more = 2 };  // over 3 x 3 and 5 x 5 posts

}  // namespace quorin
