/*
 * Exchanges both captions with an archive, main before sub, each text under its limit of 500
 * stored bytes and the placements as plain numbers.
 */
#include "settings/rendering/captioner.h"

#include "settings/records/limited_text.h"

namespace mesaform {

void captioner::archive(const quorin::archiver& ar) {
    exchange_limited_text(ar, "strmain", main.text, frame_caption::max_length);
    exchange_limited_text(ar, "strsub", sub.text, frame_caption::max_length);
    ar.exchange("posxmain", main.x_placement);
    ar.exchange("posxsub", sub.x_placement);
    ar.exchange("posymain", main.y_placement);
    ar.exchange("posysub", sub.y_placement);
}

}  // namespace mesaform
