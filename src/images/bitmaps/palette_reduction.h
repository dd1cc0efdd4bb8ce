// Turns a colour picture into one of 256 colours.
#pragma once

namespace quorin {

class bitmap8;
class bitmap_provider;

// The palette is chosen by median cut, and the picture dithered to it. Each row of the source is read once.
void reduce_to_palette(bitmap_provider& source, bitmap8& reduced);

}  // namespace quorin
