// The document's parts: its markers and its elevation limits.
#include <gmock/gmock.h>

#include "document/parts/hf_elevlimits.h"
#include "document/parts/hf_markerset.h"
#include "georef/coordsys/elevation_coordsys.h"
#include "heightfield/heightfield.h"
#include "support/message_recorder.h"

namespace mesaform {
namespace {

TEST(hf_markerset, writes_only_what_differs_from_the_defaults) {
    hf_markerset set;
    // The first mark names labelpos 2 and showelev 0, which are the defaults, so neither comes
    // back. The id and pos are written even when the text gave none, as the zeros of the second
    // mark show. Fields come out in the writer's own order, and the note loses its outer blanks.
    set.from_text("mark { id 3 pos 10 20 5.5 labelpos 2 showelev 0 } mark { note \" n \" labelpos 7 showslope 1 }");
    EXPECT_EQ(set.to_text(),
              "mark { \nid 3 pos 10.000000 20.000000 5.500000\n}\n"
              "mark { \nid 0 pos 0.000000 0.000000 0.000000\nshowslope 1 labelpos 7 note \"n\" }\n");
}

TEST(hf_markerset, awkward_labels_survive_the_text_form) {
    const test::message_recorder boxes;
    // Each label holds something that the text form itself could take for syntax: quotes,
    // backslashes, a line break, a closing brace or a comment start. A round trip has to keep them
    // all without raising a message.
    for (const char* label : {"the \"Peak\"", "\"", "\"\"a", "C:\\maps\\", "a\\\"b", "two\r\nlines, } // 45°"}) {
        hf_markerset set;
        set.append(set.new_marker()).captions = {.label = label, .note = "after", .show_label = true};
        hf_markerset copy;
        copy.from_text(set.to_text());
        EXPECT_TRUE(copy.equals(set)) << set.to_text() << copy.to_text();
    }
    EXPECT_THAT(boxes.texts(), testing::IsEmpty());
}

TEST(hf_markerset, copies_stand_on_their_own_heightfield) {
    const quorin::heightfield ground;
    hf_markerset source;
    source.from_text("mark { label \"A\" }");
    EXPECT_FALSE(source.is_consistent());

    hf_markerset copy;
    copy.hf = &ground;
    // The source has no heightfield, so it is inconsistent. Assigning takes over its marks but
    // must leave the copy's own hf pointer alone, or the copy would be inconsistent too.
    copy.assign(source);
    EXPECT_TRUE(copy.is_consistent());
    EXPECT_EQ(copy.all()[0]->captions.label, "A");

    // A labelpos of 8 is read without an exception; only is_consistent reports it.
    copy.from_text("mark { labelpos 8 }");
    EXPECT_FALSE(copy.is_consistent());
}

TEST(hf_elevlimits, converts_through_the_mapping_or_changes_nothing) {
    const quorin::elevation_coordsys two_metres_above_100(2, 100, quorin::measurement::meter());
    hf_elevlimits limits;
    limits.bind_coordsys(&two_metres_above_100);
    limits.emax.text = "300 m";
    limits.vf.text = "20 m";

    quorin::heightfield hf;
    limits.apply_to(hf);
    // With 2 m to a step and 100 m at zero, 300 m becomes (300 - 100) / 2 = 100.
    EXPECT_EQ(hf.eelevmax(), 100);
    EXPECT_EQ(hf.elevmax(), 4096);
    // The volume floor is relative at first: 20 m is a height of 10 steps, so 100 - 10 = 90. With
    // vfr off it is an elevation, (20 - 100) / 2 = -40, whatever base is passed.
    EXPECT_EQ(limits.volume_floor(100), 90);
    limits.vfr = false;
    EXPECT_EQ(limits.volume_floor(100), -40);

    limits.max.text = "5 px";
    limits.emin.text = "3 parsnips";
    EXPECT_FALSE(limits.is_valid());
    // The max of 5 px is valid by itself, yet elevmax stays at 4096 because the unreadable emin
    // makes the whole call fail.
    EXPECT_ANY_THROW(limits.apply_to(hf));
    EXPECT_EQ(hf.elevmax(), 4096);
}

}  // namespace
}  // namespace mesaform
