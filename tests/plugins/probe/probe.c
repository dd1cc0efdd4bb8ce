/* A filter written in C against the interface header alone that, when it runs, calls every entry of the host service
 * table with good and bad arguments and notes each answer (plugin_calls_value ("probe", case)), so that a test can
 * hold every answer against what the interface promises. Results that are pointers are noted as 1 or 0; some cases
 * note a value that the entry gave back instead, under a name of their own.
 *
 * The run expects slot 1 to be a flat heightfield of 64 x 64 posts at 0, a progress reporter, a root object with the
 * integer "count", the double "ratio" and the child "docs/current" (the document), and in the folder named by the
 * environment variable PROBE_FOLDER a picture "probe.png" of 4 x 2 pixels. Only "view/..." cases depend on whether a
 * view is open. Its last case leaves the host an exception to throw once the run has returned.
 *
 * Built with one of these defines it is one of the modules that a plugins folder must refuse or warn about:
 * PROBE_COUNT_ZERO (it declares no plug-in), PROBE_NEWER_TABLE (it needs a larger table than any program gives),
 * PROBE_OUTSIDE_SHADER (a colorizer, which belongs in the shaders folder) and PROBE_LEAK (its run allocates a block
 * tagged "leak" of 16 bytes and never frees it). */
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "plugin_api.h"
#include "plain_answers.h"
#include "plugin_calls.h"

/* Default visibility keeps a symbol exported even when the rest of the library is built hidden, so
   that it can be looked up by name. */
#define EXPORT __attribute__((visibility("default")))

#if defined(PROBE_COUNT_ZERO)
/* The module name does double duty: the notes are filed under it, and MesaformPlugin_About answers
   it as the plug-in's name. Each variant has its own, so the notes of two variants loaded together
   do not mix. */
#define MODULE_NAME "count0"
#elif defined(PROBE_NEWER_TABLE)
#define MODULE_NAME "newer"
#elif defined(PROBE_OUTSIDE_SHADER)
#define MODULE_NAME "outside"
#elif defined(PROBE_LEAK)
#define MODULE_NAME "leak"
#else
#define MODULE_NAME "probe"
#endif

/* Set by MesaformPIDLL_Init; the probe functions read it without a check, so a run needs a
   successful initialisation before it. */
static const MSF_HOST_TABLE* host;

/* Runs as the system maps the library, before an export can be called. There is no host table yet,
   so it can use nothing but the note helper. */
__attribute__((constructor)) static void on_load(void) {
    plugin_calls_note(MODULE_NAME, "load");
}

/* "shutdown" is noted by an export and "unload" here, so the two notes tell a module that was shut
   down from one that was also unmapped. */
__attribute__((destructor)) static void on_unload(void) {
    plugin_calls_note(MODULE_NAME, "unload");
}

/* Error codes, counts and elevations alike pass as a double, which holds every 32-bit integer and
   every float exactly. */
static void note(const char* name, double value) {
    plugin_calls_set_value(MODULE_NAME, name, value);
}

/* Addresses differ from run to run, so only whether there was one is kept. */
static void note_pointer(const char* name, const void* pointer) {
    note(name, pointer ? 1 : 0);
}

/* ---- What the cases share ---------------------------------------------------------------------------------------- */

enum { bad_slot = 60 };

/* Shared by probe_view and count_pixels. draw_calls has a second use: its address is the user
   value handed to draw_map, and count_pixels checks that the same address comes back.
   draw_sampling_ok drops to 0 at the first mismatch and stays there until probe_view sets it
   again. */
static int draw_calls;
static int draw_sampling_ok;
/* Where source column 0 and row 0 would fall in the drawing, which may lie outside the destination
   rectangle. */
static int32_t draw_left, draw_top;

/* Answers 1 so that the drawing goes on, and checks the mapping backwards, from the pixel's place
   to its source post. With draw_left at 20, x 30 and x 31 both give column 5, since 11 / 2 is cut
   to 5, and x 49 gives 29 / 2, cut to 14. */
static int32_t count_pixels(MSF_DRAW_MAP_PIXEL* pixel, void* user_value) {
    ++draw_calls;
    /* Doubling: each source row and column twice, from the first on. */
    if (pixel->size != MSF_DRAW_MAP_PIXEL_SIZE || pixel->column != (pixel->x - draw_left) / 2 ||
        pixel->row != (pixel->y - draw_top) / 2 || user_value != &draw_calls)
        draw_sampling_ok = 0;
    return 1;
}

/* Answers 0 where count_pixels answers 1, for the case in which the callback ends the drawing
   itself. */
static int32_t stop_at_once(MSF_DRAW_MAP_PIXEL* pixel, void* user_value) {
    (void)pixel;
    (void)user_value;
    return 0;
}

/* The callback writes this note itself, so the note exists only when the host really called back;
   the answer of preview alone would not show that. */
static int32_t preview_drawn(MSF_VIEW_RECORD* record, void* pane) {
    (void)record;
    (void)pane;
    note("view/preview callback", 1);
    return 1;
}

/* Puts the bits of an integer into a float field, the form in which the grid coordinates below
   carry column and row. 4 becomes the bits 0x00000004, which read as a float are about 5.6e-45 and
   not 4.0. memcpy does it because reading an int32_t through a float pointer is undefined in C. */
static float grid_int(int32_t value) {
    float field;
    memcpy(&field, &value, sizeof field);
    return field;
}

/* The inverse of grid_int. A cast would turn the tiny float into 0 instead of giving back the 4. */
static int32_t int_of(float field) {
    int32_t value;
    memcpy(&value, &field, sizeof value);
    return value;
}


/* ---- The cases, entry by entry in the table's order -------------------------------------------------------------- */

static void probe_memory(void) {
    void* block = host->alloc_block(16, "probe");
    void* untagged;
    unsigned char* zeroed;
    int all_zero = 1;
    int i;
    void* settings;
    void* moved;

    note_pointer("alloc_block/good", block);
    untagged = host->alloc_block(8, "");
    note_pointer("alloc_block/empty tag", untagged);
    /* Frees whatever the empty tag was given; had that allocation been refused, this would be the
       answer for a null pointer. */
    note("free_block/empty tag", host->free_block(untagged));
    note_pointer("alloc_block/null tag", host->alloc_block(8, NULL));
    /* The letter m is no hexadecimal digit, so the escape ends after 80 and the tag is the byte
       0x80 followed by "marked". */
    note_pointer("alloc_block/marked tag", host->alloc_block(8, "\x80marked"));

    /* Four times eight makes the 32 bytes that the loop reads, and all_zero drops to 0 at the
       first byte that is not zero. Without a block the loop is skipped and 1 is noted, so "zeros"
       counts only together with "good". */
    zeroed = (unsigned char*)host->alloc_zeroed_block(4, 8, "zeroed");
    note_pointer("alloc_zeroed_block/good", zeroed);
    if (zeroed)
        for (i = 0; i < 32; ++i) all_zero = all_zero && zeroed[i] == 0;
    note("alloc_zeroed_block/zeros", all_zero);
    note_pointer("alloc_zeroed_block/null tag", host->alloc_zeroed_block(4, 8, NULL));

    /* Growing from 16 to 4096 bytes may move the block, so block takes the new address. After a
       null answer the old pointer is kept, because it is the one handed to free_block later. */
    moved = host->realloc_block(block, 4096, "probe");
    note_pointer("realloc_block/good", moved);
    if (moved) block = moved;
    note_pointer("realloc_block/null block", host->realloc_block(NULL, 16, "probe"));
    note_pointer("realloc_block/null tag", host->realloc_block(block, 32, NULL));

    settings = host->create_settings_block(0, 12);
    note_pointer("create_settings_block/first", settings);
    note_pointer("create_settings_block/second", host->create_settings_block(0, 12));
    /* Compared with the first block, after a second one was asked for: a replacement would be
       noted as 0. Testing settings first keeps two null pointers from counting as the same block. */
    note("get_settings_block/same", settings && host->get_settings_block() == settings);
    /* The settings block came from create_settings_block and not from alloc_block; resizing it
       here and freeing it below ask what the host answers for a block of its own. */
    note_pointer("realloc_block/host block", host->realloc_block(settings, 64, "probe"));

    note("free_block/good", host->free_block(block));
    /* block is not cleared after the first call, so this hands in the very address that was just
       freed. */
    note("free_block/again", host->free_block(block));
    note("free_block/null", host->free_block(NULL));
    note("free_block/host block", host->free_block(settings));
    note("free_block/zeroed", host->free_block(zeroed));
}

static void probe_scratch(void) {
    int32_t slots[50];
    int taken = 0, i, width = 0, breadth = 0;
    int32_t slot;

    note("new_scratch_heightfield/zero width", host->new_scratch_heightfield(0, 4));
    note("new_scratch_heightfield/negative", host->new_scratch_heightfield(-1, 5));
    note("new_scratch_heightfield/huge", host->new_scratch_heightfield(40000, 1));

    /* An answer of 0 counts as no slot. The first and the fiftieth answers are noted apart from
       the total, so the notes show where the numbering starts and whether the slots ran out before
       the end. */
    for (i = 0; i < 50; ++i) {
        slots[i] = host->new_scratch_heightfield(2, 2);
        if (slots[i]) ++taken;
    }
    note("new_scratch_heightfield/taken", taken);
    note("new_scratch_heightfield/first", slots[0]);
    note("new_scratch_heightfield/full", slots[49]);
    /* Released while the others are still taken. The next request is for 3 x 3 where the loop
       asked for 2 x 2, so a width of 3 read from slot 7 shows that the number was given out again
       with the new size. */
    note("free_scratch_heightfield/good", host->free_scratch_heightfield(7));
    note("new_scratch_heightfield/after freeing 7", host->new_scratch_heightfield(3, 3));
    note("get_heightfield_size/scratch", host->get_heightfield_size(7, &width, &breadth));
    note("get_heightfield_size/scratch width", width);
    /* Slot 7 is released here as well if the loop above was given it, which makes the next call on
       7 a second release. Handing the slots back also matters to the later functions, which ask
       for scratch heightfields of their own. */
    for (i = 0; i < 49; ++i)
        if (slots[i]) host->free_scratch_heightfield(slots[i]);
    note("free_scratch_heightfield/again", host->free_scratch_heightfield(7));
    note("free_scratch_heightfield/document", host->free_scratch_heightfield(1));
    note("free_scratch_heightfield/bad", host->free_scratch_heightfield(bad_slot));

    slot = host->new_scratch_heightfield(5, 4);
    note("new_scratch_heightfield/5 x 4", slot);
    host->free_scratch_heightfield(slot);
}

static void probe_heightfield(void) {
    int32_t width = 0, breadth = 0;
    float value = -1, low = -1, high = -1;
    /* The first rectangle has an end at 4 before its start at 5, the second lies wholly beyond the
       64 x 64 posts, and the third covers the four posts from 0 to 1 in both directions. */
    MSF_RECT reversed = {5, 5, 4, 9}, outside = {100, 100, 120, 120}, corner = {0, 0, 1, 1};

    note("get_heightfield_size/null", host->get_heightfield_size(1, NULL, &breadth));
    note("get_heightfield_size/bad slot", host->get_heightfield_size(bad_slot, &width, &breadth));
    note("get_heightfield_size/good", host->get_heightfield_size(1, &width, &breadth));
    note("get_heightfield_size/width", width);
    note("get_heightfield_size/breadth", breadth);

    /* These three come before begin_modify because they ask for changes to slot 1 while no
       modification is open. Moved below it, they would test something else. */
    note("set_elevation/not modifying", host->set_elevation(1, 0, 0, 1));
    note("end_modify/not modifying", host->end_modify(1));
    note("fill_rect/not modifying", host->fill_rect(1, NULL, 1));
    note("begin_modify/bad slot", host->begin_modify(bad_slot));
    note("end_modify/bad slot", host->end_modify(bad_slot));
    note("begin_modify/good", host->begin_modify(1));
    /* From here to end_modify the modification of slot 1 is open, so a refusal has to come from
       the arguments. The fill leaves 2 in the corner and set_elevation leaves 7 at column 3, row
       2; the 7 is read once more in probe_extent_and_info. */
    note("fill_rect/bad slot", host->fill_rect(bad_slot, NULL, 1));
    note("fill_rect/reversed", host->fill_rect(1, &reversed, 1));
    note("fill_rect/good", host->fill_rect(1, &corner, 2));
    note("set_elevation/bad slot", host->set_elevation(bad_slot, 0, 0, 1));
    /* Columns run from 0 to 63, so 64 is the first one outside. */
    note("set_elevation/outside", host->set_elevation(1, 64, 0, 1));
    note("set_elevation/good", host->set_elevation(1, 3, 2, 7));
    /* Refused, and the posts keep 7 and 2. */
    note("set_elevation/not a number", host->set_elevation(1, 3, 2, NAN));
    note("set_elevation/infinite", host->set_elevation(1, 3, 2, -INFINITY));
    note("fill_rect/not a number", host->fill_rect(1, NULL, NAN));
    note("fill_rect/infinite", host->fill_rect(1, &corner, INFINITY));
    note("end_modify/good", host->end_modify(1));

    /* Two bad arguments at once: the answer shows which of them the host looks at first. */
    note("get_elevation/bad slot and null", host->get_elevation(bad_slot, 0, 0, NULL));
    note("get_elevation/null", host->get_elevation(1, 0, 0, NULL));
    note("get_elevation/negative", host->get_elevation(1, -1, 0, &value));
    note("get_elevation/beyond", host->get_elevation(1, 0, 64, &value));
    note("get_elevation/good", host->get_elevation(1, 3, 2, &value));
    note("get_elevation/value", value);
    /* Column 1, row 1 is the far end of corner. A 2 here shows that the last column and row of a
       rectangle are filled too, and that the refused fills left the post alone. */
    host->get_elevation(1, 1, 1, &value);
    note("fill_rect/value", value);

    note("get_elevation_range/null", host->get_elevation_range(1, NULL, NULL, &high));
    note("get_elevation_range/bad slot", host->get_elevation_range(bad_slot, NULL, &low, &high));
    note("get_elevation_range/missed", host->get_elevation_range(1, &outside, &low, &high));
    /* The whole slot has to be measured before the range is set by hand below. At this point its
       highest post is the 7, while corner reaches only 2; later the same entry gives back the
       range that was set. */
    note("get_elevation_range/good", host->get_elevation_range(1, NULL, &low, &high));
    note("get_elevation_range/high", high);
    note("get_elevation_range/rect", host->get_elevation_range(1, &corner, &low, &high));
    note("get_elevation_range/rect high", high);

    note("set_range_low/bad slot", host->set_range_low(bad_slot, -3));
    note("set_range_high/bad slot", host->set_range_high(bad_slot, 30));
    note("set_range_low/good", host->set_range_low(1, -3));
    note("set_range_high/good", host->set_range_high(1, 30));
    /* Refused, and the range stays -3 to 30. */
    note("set_range_low/not a number", host->set_range_low(1, NAN));
    note("set_range_high/infinite", host->set_range_high(1, INFINITY));
    /* 1e39 is finite as a double but above the largest float, which is about 3.4e38. */
    note("set_range_high/beyond a float", host->set_range_high(1, 1e39));
    host->get_elevation_range(1, NULL, &low, &high);
    note("set_range_low/low", low);
    note("set_range_high/high", high);
}

static void probe_extent_and_info(void) {
    /* Start values that no extent of a heightfield has, so a field that the host left alone shows
       up in the notes. */
    MSF_RECT extent = {-1, -1, -1, -1};
    MSF_HF_INFO info;
    MSF_HF_LIMITS limits;
    float* data = NULL;

    note("get_extent/bad slot", host->get_extent(bad_slot, &extent));
    note("get_extent/null", host->get_extent(1, NULL));
    note("get_extent/good", host->get_extent(1, &extent));
    note("get_extent/right", extent.right);
    note("get_extent/bottom", extent.bottom);

    /* Both records are filled with 0xAB so that a field the host does not write still reads
       0xABABABAB, on which "reserved untouched" rests. Zeroing them instead would hide a host that
       writes zeros there. */
    memset(&info, 0xAB, sizeof info);
    memset(&limits, 0xAB, sizeof limits);
    note("get_heightfield_info/bad slot", host->get_heightfield_info(bad_slot, &info, &limits, &data));
    note("get_heightfield_info/null info", host->get_heightfield_info(1, NULL, &limits, &data));
    note("get_heightfield_info/null data", host->get_heightfield_info(1, &info, &limits, NULL));
    note("get_heightfield_info/good", host->get_heightfield_info(1, &info, &limits, &data));
    note("get_heightfield_info/width", info.width);
    note("get_heightfield_info/stride", info.row_stride);
    note("get_heightfield_info/bytes", info.bytes_per_post);
    note("get_heightfield_info/format",
         info.post_format[0] == 4 && info.post_format[1] == 0 && info.post_format[2] == 1 && info.post_format[3] == 1);
    note("get_heightfield_info/reserved untouched", info.reserved[0] == (int32_t)0xABABABAB);
    /* Index 2 x 64 + 3 = 131 is column 3, row 2, where probe_heightfield left 7, so that function
       has to run first. The index counts floats and takes rows of 64 posts without a gap. -1
       stands for no data pointer. */
    note("get_heightfield_info/post", data ? data[2 * 64 + 3] : -1);
    note_pointer("get_heightfield_info/brush", limits.brush.data);
}

static void probe_coordinates(void) {
    int32_t slot = host->new_scratch_heightfield(5, 4);
    /* Column 4 and row 3 are the last post of the 5 x 4 heightfield. They travel as integer bits,
       while the height 9 between them is a plain float. In the calls below space 0 is the grid, 1
       the scene and 2 the centred one. */
    MSF_VEC3 grid = {grid_int(4), 9, grid_int(3)}, out = {0, 0, 0}, back = {0, 0, 0};

    note("convert_coordinates/null", host->convert_coordinates(slot, 0, 1, NULL, &out));
    note("convert_coordinates/bad slot", host->convert_coordinates(bad_slot, 0, 1, &grid, &out));
    note("convert_coordinates/scene to grid", host->convert_coordinates(slot, 1, 0, &grid, &out));
    note("convert_coordinates/grid to scene", host->convert_coordinates(slot, 0, 1, &grid, &out));
    note("convert_coordinates/scene x", out.x);
    note("convert_coordinates/scene y", out.y);
    note("convert_coordinates/scene z", out.z);
    note("convert_coordinates/grid to centred", host->convert_coordinates(slot, 0, 2, &grid, &out));
    note("convert_coordinates/centred z", out.z);
    /* Reads out as the centred conversion just left it, so no call that writes out may come
       between the two. The next note is 1 when column 4, row 3 and height 9 have all come back. */
    note("convert_coordinates/centred to grid", host->convert_coordinates(slot, 2, 0, &out, &back));
    note("convert_coordinates/back", int_of(back.x) == 4 && int_of(back.z) == 3 && back.y == 9);
    note("convert_coordinates/copy", host->convert_coordinates(slot, 2, 2, &grid, &out));
    host->free_scratch_heightfield(slot);
}

static void probe_copy_region(void) {
    static const char* const names[] = {"copy_region/replace",   "copy_region/add",        "copy_region/subtract",
                                        "copy_region/union",     "copy_region/intersect", "copy_region/difference",
                                        "copy_region/average"};
    int32_t source = host->new_scratch_heightfield(1, 1), destination = host->new_scratch_heightfield(1, 1);
    float value = -1;
    int merge;

    host->begin_modify(source);
    host->set_elevation(source, 0, 0, 3);
    host->end_modify(source);
    /* The same arguments would do for a copy, but the destination has no modification open yet;
       that is all this case is about. */
    note("copy_region/not modifying", host->copy_region(source, NULL, destination, NULL, 0, 0));
    host->begin_modify(destination);
    /* Each merge starts from 5 again, or the result of one would be the operand of the next. With
       3 in the source, adding gives 8 and averaging 4. The names follow the merge numbers 0 to 6.
       A refused merge is skipped, so its name gets no note instead of an earlier merge's value. */
    for (merge = 0; merge <= 6; ++merge) {
        host->set_elevation(destination, 0, 0, 5);
        if (host->copy_region(source, NULL, destination, NULL, merge, 2) != MSF_OK) continue;
        host->get_elevation(destination, 0, 0, &value);
        note(names[merge], value);
    }
    /* 7 and, in the next case, 3 are one past the highest merge and resampling numbers used in the
       loop, 6 and 2. */
    note("copy_region/bad merge", host->copy_region(source, NULL, destination, NULL, 7, 0));
    note("copy_region/bad resampling", host->copy_region(source, NULL, destination, NULL, 0, 3));
    note("copy_region/bad source", host->copy_region(bad_slot, NULL, destination, NULL, 0, 0));
    note("copy_region/bad destination", host->copy_region(source, NULL, bad_slot, NULL, 0, 0));
    host->end_modify(destination);
    host->free_scratch_heightfield(source);
    host->free_scratch_heightfield(destination);
}

static void probe_surface(void) {
    int32_t slot = host->new_scratch_heightfield(2, 2);
    float value = -1;
    double precise = -1;
    MSF_VEC3 normal = {0, 0, 0};
    MSF_VEC3 origin = {0, 12, 0}, near_target = {0, 2, 0}, far_target = {0, -5, 0}, hit = {9, 9, 9};
    MSF_RAY ray = {{0, 12, 0}, {0, -1, 0}};
    uint8_t hit_flag = 7;

    host->begin_modify(slot);
    /* The four heights do not lie in one plane (0 + 10 is not 2 + 4), so the value shows how the
       host interpolates. At 0.75, 0.25, triangles split from post (0, 0) to (1, 1) give 2 x 0.75 +
       8 x 0.25 = 3.5, where a bilinear blend gives 3.25. */
    host->set_elevation(slot, 0, 0, 0);
    host->set_elevation(slot, 1, 0, 2);
    host->set_elevation(slot, 0, 1, 4);
    host->set_elevation(slot, 1, 1, 10);
    host->end_modify(slot);
    note("get_interpolated_elevation/bad slot", host->get_interpolated_elevation(bad_slot, 0, 0, &value, NULL));
    note("get_interpolated_elevation/outside", host->get_interpolated_elevation(slot, 1.5, 0, &value, NULL));
    note("get_interpolated_elevation/no outputs", host->get_interpolated_elevation(slot, 0.5, 0.5, NULL, NULL));
    note("get_interpolated_elevation/upper", host->get_interpolated_elevation(slot, 0.75, 0.25, &value, &precise));
    note("get_interpolated_elevation/upper value", value);
    note("get_interpolated_elevation/upper precise", precise);
    /* The mirrored point lies in the other triangle of that split, which gives 6 x 0.25 + 4 x 0.75
       = 4.5. */
    host->get_interpolated_elevation(slot, 0.25, 0.75, &value, NULL);
    note("get_interpolated_elevation/lower value", value);
    host->free_scratch_heightfield(slot);

    note("get_normal/null", host->get_normal(1, 0, 0, NULL));
    note("get_normal/bad slot", host->get_normal(bad_slot, 0, 0, &normal));
    note("get_normal/outside", host->get_normal(1, -1, 0, &normal));
    /* Between posts 30 and 31, far from the ones that probe_heightfield raised near the corner, so
       the ground is still flat here. */
    note("get_normal/good", host->get_normal(1, 30.5, 30.5, &normal));
    note("get_normal/y", normal.y);
    note("set_normal_mode/bad slot", host->set_normal_mode(bad_slot, 1));
    note("set_normal_mode/good", host->set_normal_mode(1, 1));
    note("set_normal_mode/unknown", host->set_normal_mode(1, 9));
    note("set_smooth_normals/bad slot", host->set_smooth_normals(bad_slot, 1));
    note("set_smooth_normals/good", host->set_smooth_normals(1, 1));

    note("intersect_ray/slot 0", host->intersect_ray(0, &origin, NULL, &hit, 0, &hit_flag));
    note("intersect_ray/null origin", host->intersect_ray(1, NULL, NULL, &hit, 0, &hit_flag));
    /* 7 is neither 0 nor 1, so a flag that still reads 7 was not written by the host. It is set
       again because the two calls above were given the same address. */
    hit_flag = 7;
    note("intersect_ray/bad slot", host->intersect_ray(bad_slot, &origin, &far_target, &hit, 0, &hit_flag));
    note("intersect_ray/bad slot flag", hit_flag);
    /* near_target ends the way down at height 2, far_target at -5, below the ground at 0. */
    note("intersect_ray/short", host->intersect_ray(1, &origin, &near_target, &hit, 0, &hit_flag));
    note("intersect_ray/short flag", hit_flag);
    note("intersect_ray/long", host->intersect_ray(1, &origin, &far_target, &hit, 0, &hit_flag));
    note("intersect_ray/long flag", hit_flag);
    note("intersect_ray/long hit y", hit.y);
    hit_flag = 0;
    /* There is no target, and only the address of the origin goes in: the direction (0, -1, 0) can
       reach the host only because it sits in the same MSF_RAY. The hit point is left out too, so
       the flag is the one result. */
    note("intersect_ray/ray", host->intersect_ray(1, &ray.origin, NULL, NULL, 0, &hit_flag));
    note("intersect_ray/ray flag", hit_flag);
}

static void probe_selection(void) {
    float weight = -1;
    MSF_RECT bounds = {-1, -1, -1, -1};
    uint8_t answer = 9;
    int32_t slot = host->new_scratch_heightfield(2, 2);

    note("get_selection_weight/null", host->get_selection_weight(1, 0, 0, NULL));
    /* A scratch heightfield is a slot that exists without being the document, which is a different
       case from bad_slot. The entries for bounds and for has_selection are asked about both. */
    note("get_selection_weight/scratch", host->get_selection_weight(slot, 0, 0, &weight));
    note("get_selection_weight/outside", host->get_selection_weight(1, 64, 0, &weight));
    note("get_selection_weight/good", host->get_selection_weight(1, 3, 3, &weight));
    note("get_selection_weight/weight", weight);
    /* Three attempts to change the document's selection from within a filter's run. Only the
       answers are noted, and no later case builds on a change made here. */
    note("set_selection_weight/filter", host->set_selection_weight(1, 0, 0, 1));
    note("begin_selection_change/filter", host->begin_selection_change(1));
    note("end_selection_change/filter", host->end_selection_change(1));
    note("get_selection_bounds/bad slot", host->get_selection_bounds(bad_slot, &bounds));
    note("get_selection_bounds/scratch", host->get_selection_bounds(slot, &bounds));
    note("get_selection_bounds/null", host->get_selection_bounds(1, NULL));
    note("get_selection_bounds/good", host->get_selection_bounds(1, &bounds));
    note("has_selection/bad slot", host->has_selection(bad_slot, &answer));
    note("has_selection/scratch", host->has_selection(slot, &answer));
    note("has_selection/null", host->has_selection(1, NULL));
    note("has_selection/good", host->has_selection(1, &answer));
    note("has_selection/answer", answer);
    host->free_scratch_heightfield(slot);
}

static void probe_progress_and_help(void) {
    /* The one entry that is called under a check: without it the four cases are left out and the
       run goes on. Of their values, 0.5 lies within 0 to 1, while 2 and -0.5 lie on either side of
       it. */
    note_pointer("set_progress/bound", (const void*)host->set_progress);
    if (host->set_progress) {
        note("set_progress/good", host->set_progress(0.5f));
        note("set_progress/above", host->set_progress(2));
        note("set_progress/below", host->set_progress(-0.5f));
        note("set_progress/nan", host->set_progress(nanf("")));
    }
    note("open_help/unknown", host->open_help(2));
    note("open_help/web page", host->open_help(1));
    note("open_help/documentation", host->open_help(0));
}

static void probe_view(void) {
    MSF_VIEW_RECORD record;
    MSF_DRAW_MAP_RECORD draw;
    double axes[9];
    void* painter = NULL;
    MSF_VEC3 point = {1, 2, 3}, out = {0, 0, 0};

    memset(&record, 0, sizeof record);
    /* A size below that of the record, for the "small" case. The full size is set again before the
       next call with the record, so that only the slot is wrong there. */
    record.size = 180;
    note("view/preview small", host->preview(&record, NULL, NULL));
    note("preview/null", host->preview(NULL, NULL, NULL));
    record.size = MSF_VIEW_RECORD_SIZE;
    record.slot = bad_slot;
    note("view/preview bad slot", host->preview(&record, NULL, NULL));

    memset(&record, 0, sizeof record);
    record.size = 100;
    note("view/get_view_record small", host->get_view_record(&record, NULL));
    note("view/get_view_record null", host->get_view_record(NULL, NULL));
    record.size = MSF_VIEW_RECORD_SIZE;
    note("view/get_view_record good", host->get_view_record(&record, axes));
    note("view/get_view_record slot", record.slot);
    /* Packs two flags into one number: 1 is the first alone, 2 the second alone and 3 both, as
       long as each of them is 0 or 1. */
    note("view/get_view_record flags", record.use_view_camera_and_style + 2 * record.draw_into_panes);
    /* Goes on with the record that get_view_record was asked to fill; these two fields are the
       only ones changed before preview gets it. */
    record.changes_document = 0;
    record.draw_into_panes = 1;
    note("view/preview good", host->preview(&record, preview_drawn, NULL));

    memset(&draw, 0, sizeof draw);
    note("draw_map/null", host->draw_map(NULL, count_pixels, NULL));
    draw.version = 1;
    draw.enabled = 1;
    note("draw_map/nothing to draw on", host->draw_map(&draw, NULL, NULL));
    draw.version = 2;
    note("draw_map/version 2", host->draw_map(&draw, count_pixels, NULL));
    draw.version = 1;
    draw.enabled = 0;
    note("draw_map/disabled", host->draw_map(&draw, count_pixels, NULL));
    draw.enabled = 1;
    /* One past the last post, 63. The source goes back to 9 before the destination is made empty
       with a left of 20 and a right of 19, so each of the two cases has one bad rectangle. */
    draw.source.right = 64;
    draw.source.bottom = 9;
    draw.destination.right = 19;
    draw.destination.bottom = 19;
    note("view/draw_map source outside", host->draw_map(&draw, count_pixels, &draw_calls));
    draw.source.right = 9;
    draw.destination.left = 20;
    note("view/draw_map empty destination", host->draw_map(&draw, count_pixels, &draw_calls));
    /* Source columns 5 to 14 are 10 and destination columns 30 to 49 are 20, hence two pixels to a
       post; the rows are in the same proportion. */
    draw.source.left = 5;
    draw.source.top = 5;
    draw.source.right = 14;
    draw.source.bottom = 14;
    draw.destination.left = 30;
    draw.destination.top = 40;
    draw.destination.right = 49;
    draw.destination.bottom = 59;
    /* Source column 5 is drawn at 30, so column 0 would be at 30 - 5 x 2 = 20, and row 0 at 40 - 5
       x 2 = 30. Both counters are then reset, because earlier cases passed the same callback with
       other rectangles or another user value. */
    draw_left = 30 - 5 * 2;
    draw_top = 40 - 5 * 2;
    draw_calls = 0;
    draw_sampling_ok = 1;
    note("view/draw_map good", host->draw_map(&draw, count_pixels, &draw_calls));
    note("view/draw_map calls", draw_calls);
    note("view/draw_map sampling", draw_sampling_ok);
    note("view/draw_map stopped", host->draw_map(&draw, stop_at_once, NULL));

    note("get_map_dc/not 0", host->get_map_dc(1, &painter));
    note("get_map_dc/null", host->get_map_dc(0, NULL));
    note("view/get_map_dc good", host->get_map_dc(0, &painter));
    note_pointer("view/get_map_dc painter", painter);
    /* The wrong number is tried before the right one, while the painter from the good call is
       still out. */
    note("release_map_dc/not 0", host->release_map_dc(1));
    note("release_map_dc/good", host->release_map_dc(0));

    note("show_status_text/text", host->show_status_text("Probing"));
    note("show_status_text/null", host->show_status_text(NULL));

    note("transform_point/null", host->transform_point(0, NULL, &out));
    note("view/transform_point good", host->transform_point(0, &point, &out));
    note("get_elevation_axis/null", host->get_elevation_axis(0, 0, NULL));
    note("view/get_elevation_axis outside", host->get_elevation_axis(-1, 0, &out));
    note("view/get_elevation_axis good", host->get_elevation_axis(10, 10, &out));
    note("view/get_elevation_axis y", out.y);
    note("get_vertex_normal/null", host->get_vertex_normal(0, 0, NULL));
    note("view/get_vertex_normal outside", host->get_vertex_normal(64, 0, &out));
    note("view/get_vertex_normal good", host->get_vertex_normal(10, 10, &out));
    note("view/get_vertex_normal y", out.y);
    note("get_surface_normal/null", host->get_surface_normal(0, 0, NULL));
    /* Row 63.5 lies past the last post row, 63. This entry is asked for places between posts,
       where get_vertex_normal is asked for the posts themselves. */
    note("view/get_surface_normal outside", host->get_surface_normal(0, 63.5, &out));
    note("view/get_surface_normal good", host->get_surface_normal(10.5, 10.5, &out));
    note("view/get_surface_normal y", out.y);
}

static void probe_document_and_tool(void) {
    MSF_TOOL_EVENT event;
    MSF_TOOL_CONTROL_REQUEST request;
    MSF_RECT area = {1, 1, 2, 2};

    note("refresh_document/document", host->refresh_document(1));
    note("refresh_document/scratch", host->refresh_document(2));
    note("mark_changed/scratch", host->mark_changed(2, NULL));
    note("mark_changed/document", host->mark_changed(1, &area));

    /* Zeroed, so event.argument is null in the "no panel" case; the later case differs from it
       only in that one pointer. */
    memset(&event, 0, sizeof event);
    memset(&request, 0, sizeof request);
    note("tool_panel_control/null context", host->tool_panel_control(NULL, &request));
    note("tool_panel_control/null request", host->tool_panel_control(&event, NULL));
    note("tool_panel_control/no panel", host->tool_panel_control(&event, &request));
    event.argument = &request; /* a word that is no panel the host lent */
    note("tool_panel_control/not lent", host->tool_panel_control(&event, &request));

    /* Only whether the entry is filled in is noted; it is not called here. */
    note_pointer("trace_sample/bound", (const void*)host->trace_sample);
    note("reserved_query/answer", host->reserved_query());
    note("present_render/filter", host->present_render());
}

static void probe_pictures(void) {
    char path[1024];
    const char* folder = getenv("PROBE_FOLDER");
    MSF_PICTURE* picture;
    MSF_COLOR color = {-1, -1, -1}, other = {-2, -2, -2};
    int32_t width = 0, height = 0;

    note_pointer("load_picture/null", host->load_picture(NULL));
    note_pointer("load_picture/missing", host->load_picture("/nowhere/at/all.png"));
    /* Without a folder the remaining picture cases get no note. At most 900 characters, the 10 of
       "/probe.png" and the terminator make 911, which fits into path. */
    if (!folder || strlen(folder) > 900) return;
    strcpy(path, folder);
    strcat(path, "/probe.png");
    picture = host->load_picture(path);
    note_pointer("load_picture/good", picture);
    note("get_picture_size/good", host->get_picture_size(picture, &width, &height));
    note("get_picture_size/width", width);
    note("get_picture_size/height", height);
    note("get_picture_size/null", host->get_picture_size(NULL, &width, &height));
    /* The address of a local variable: a pointer that is valid memory but was not handed out by
       load_picture. */
    note("get_picture_size/not ours", host->get_picture_size((MSF_PICTURE*)&color, &width, &height));
    note("get_pixel/good", host->get_pixel(picture, 2, 0, &color));
    note("get_pixel/red", color.red);
    note("get_pixel/outside", host->get_pixel(picture, 4, 0, &color));
    note("get_pixel/null colour", host->get_pixel(picture, 0, 0, NULL));
    /* The picture is 4 pixels wide, so 0.5 x 4 = 2 is the column that get_pixel read above. color
       and other start out different, so two reads that wrote nothing do not pass as equal. The
       comparison also needs color to have survived the refused read at column 4. */
    note("get_pixel_f/half", host->get_pixel_f(picture, 0.5f, 0, &other));
    note("get_pixel_f/same as x 2", other.red == color.red && other.green == color.green && other.blue == color.blue);
    note("get_pixel_f/nan", host->get_pixel_f(picture, nanf(""), 0, &other));
    note("unload_picture/good", host->unload_picture(picture));
    /* The pointer is handed in once more after its picture was unloaded; only the answer matters. */
    note("unload_picture/again", host->unload_picture(picture));
}

static void probe_intensity_maps(void) {
    char path[1024];
    const char* folder = getenv("PROBE_FOLDER");
    /* Three maps of different depth: what the host made of 3 and of 17 bits is noted from their
       descriptions, and the 8-bit one receives the outline of wide. */
    MSF_INTENSITY_MAP* map = host->create_intensity_map(3);
    MSF_INTENSITY_MAP* wide = host->create_intensity_map(17);
    MSF_INTENSITY_MAP* outline = host->create_intensity_map(8);
    MSF_INTENSITY_MAP* loaded;
    MSF_RASTER_DESCRIPTION description;
    int32_t width = 0, height = 0;
    float value = -1;
    uint8_t answer = 9;
    static const float row[] = {0, 0, 1, 1, 1, 0, 1, 1, 1};
    int x, marks = 0;

    note_pointer("create_intensity_map/good", map);
    memset(&description, 0, sizeof description);
    note("describe_intensity_map/good", host->describe_intensity_map(map, &description));
    note("describe_intensity_map/bits 3", description.bits);
    host->describe_intensity_map(wide, &description);
    note("describe_intensity_map/bits 17", description.bits);
    note("describe_intensity_map/null", host->describe_intensity_map(map, NULL));
    note("describe_intensity_map/not ours", host->describe_intensity_map((MSF_INTENSITY_MAP*)&answer, &description));

    note("resize_intensity_map/good", host->resize_intensity_map(wide, 9, 2));
    note("resize_intensity_map/not ours", host->resize_intensity_map((MSF_INTENSITY_MAP*)&answer, 9, 2));
    note("get_intensity_map_size/good", host->get_intensity_map_size(wide, &width, &height));
    note("get_intensity_map_size/width", width);
    note("get_intensity_map_size/null", host->get_intensity_map_size(wide, NULL, &height));
    note("intensity_map_has_data/empty", host->intensity_map_has_data(wide, &answer));
    note("intensity_map_has_data/empty answer", answer);
    /* Row 0 holds one run of ones from column 2 to 4 and one from 6 to 8 that touches the right
       edge. Column 2 is the cell read back after the copy and after the file, so it has to stay 1. */
    for (x = 0; x < 9; ++x) host->set_intensity(wide, x, 0, row[x]);
    note("set_intensity/outside", host->set_intensity(wide, 9, 0, 1));
    /* Aimed at column 0 of row 1, which is read back below to show what the map holds after it. */
    note("set_intensity/nan", host->set_intensity(wide, 0, 1, nanf("")));
    note("get_intensity/good", host->get_intensity(wide, 2, 0, &value));
    note("get_intensity/value", value);
    note("get_intensity/outside", host->get_intensity(wide, 0, 2, &value));
    host->get_intensity(wide, 0, 1, &value);
    note("set_intensity/nan value", value);
    note("intensity_map_has_data/good", host->intensity_map_has_data(wide, &answer));
    note("intensity_map_has_data/answer", answer);

    note("outline_intensity_map/good", host->outline_intensity_map(wide, outline));
    for (x = 0; x < 9; ++x) {
        host->get_intensity(outline, x, 0, &value);
        /* Bit x stands for column x, so the four columns named below give 4 + 16 + 64 + 256 = 340.
           The insides of the runs, columns 3 and 7, stay unmarked. */
        if (value != 0) marks |= 1 << x;
    }
    note("outline_intensity_map/marks", marks); /* columns 2, 4, 6 and 8 */
    note("outline_intensity_map/not ours", host->outline_intensity_map(wide, (MSF_INTENSITY_MAP*)&answer));

    /* map has not been resized to 9 x 2 yet; after the next line the same copy becomes the good
       case. */
    note("copy_intensity_map/other size", host->copy_intensity_map(wide, map));
    host->resize_intensity_map(map, 9, 2);
    note("copy_intensity_map/good", host->copy_intensity_map(wide, map));
    host->get_intensity(map, 2, 0, &value);
    note("copy_intensity_map/value", value);
    note("fill_intensity_map/good", host->fill_intensity_map(map, 1));
    /* Column 8, row 1 is the last cell of 9 x 2, so it shows that the fill reaches the end. */
    host->get_intensity(map, 8, 1, &value);
    note("fill_intensity_map/value", value);
    /* The fill left ones throughout, so inverting leaves zeros, and intensity_map_has_data is
       asked about a map that has been written but holds nothing. */
    note("invert_intensity_map/good", host->invert_intensity_map(map));
    note("intensity_map_has_data/inverted", host->intensity_map_has_data(map, &answer));
    note("intensity_map_has_data/inverted answer", answer);
    note("fill_intensity_map/not ours", host->fill_intensity_map((MSF_INTENSITY_MAP*)&answer, 1));
    note("invert_intensity_map/not ours", host->invert_intensity_map((MSF_INTENSITY_MAP*)&answer));

    note_pointer("load_intensity_map/null", host->load_intensity_map(NULL));
    note("save_intensity_map/null path", host->save_intensity_map(wide, NULL));
    if (folder && strlen(folder) < 900) {
        strcpy(path, folder);
        strcat(path, "/mask.png");
        loaded = host->create_intensity_map(16); /* what a PNG of a mask holds */
        host->resize_intensity_map(loaded, 9, 2);
        host->copy_intensity_map(wide, loaded);
        note("save_intensity_map/good", host->save_intensity_map(loaded, path));
        /* Deleted before the file is loaded, so the value read next can only come from the file.
           value goes back to -1 for the same reason: it still holds the number read after the
           fill. */
        host->delete_intensity_map(loaded);
        loaded = host->load_intensity_map(path);
        note_pointer("load_intensity_map/good", loaded);
        value = -1;
        host->get_intensity(loaded, 2, 0, &value);
        note("load_intensity_map/value", value);
        host->delete_intensity_map(loaded);
    }

    note("delete_intensity_map/null", host->delete_intensity_map(NULL));
    note("delete_intensity_map/good", host->delete_intensity_map(map));
    note("delete_intensity_map/again", host->delete_intensity_map(map));
    host->delete_intensity_map(wide);
    host->delete_intensity_map(outline);
}

static void probe_properties(void) {
    MSF_OBJECT* document = host->find_object(NULL, "/docs/current");
    MSF_OBJECT* coordsys;
    int32_t whole = -1;
    double real = -1, value = 5;
    void* text = NULL;
    char measured[MSF_MEASUREMENT_TEXT_BUFFER_SIZE];
    char abc[] = "abc";

    note_pointer("find_object/absolute", document);
    note_pointer("find_object/relative without object", host->find_object(NULL, "docs"));
    note_pointer("find_object/root alone", host->find_object(NULL, "/"));
    note_pointer("find_object/null path", host->find_object(NULL, NULL));
    /* Looked up by a relative path from the document. The class text and the measurement cases
       below use this object, so they depend on the document having been found. */
    coordsys = host->find_object(document, "coordsys");
    note_pointer("find_object/from object", coordsys);
    note_pointer("find_object/unknown", host->find_object(NULL, "/nothing"));

    note("get_int_property/good", host->get_int_property(NULL, "/count", &whole));
    note("get_int_property/value", whole);
    note("get_int_property/absolute from object", host->get_int_property(document, "/docs", &whole));
    note("get_int_property/relative without object", host->get_int_property(NULL, "docs", &whole));
    note("get_int_property/of a double", host->get_int_property(NULL, "/ratio", &whole));
    note("get_int_property/null", host->get_int_property(NULL, "/count", NULL));
    note("get_double_property/good", host->get_double_property(NULL, "/ratio", &real));
    note("get_double_property/value", real);
    note("get_double_property/of an integer", host->get_double_property(NULL, "/count", &real));
    note("get_double_property/null path", host->get_double_property(NULL, NULL, &real));
    note("get_property/text", host->get_property(coordsys, "class", &text));
    note_pointer("get_property/text pointer", text);
    /* text still holds the pointer from the case before, so the next note is 0 only if the host
       clears the result for a missing property. */
    note("get_property/missing", host->get_property(NULL, "/nothing", &text));
    note_pointer("get_property/missing pointer", text);

    note("convert_measurement/axis 3", host->convert_measurement(coordsys, 3, 0, 0, measured, &value));
    note("convert_measurement/no system", host->convert_measurement(NULL, 0, 0, 0, measured, &value));
    note("convert_measurement/null text", host->convert_measurement(coordsys, 0, 0, 0, NULL, &value));
    note("convert_measurement/unreadable", host->convert_measurement(coordsys, 0, 0, 1, abc, &value));
    /* The 5 goes out as text and comes back through measured. value is set to -1 in between, so
       the old 5 cannot pass for a round trip. The argument before the text chooses the direction:
       0 writes the text, 1 reads it. */
    value = 5;
    note("convert_measurement/to text", host->convert_measurement(coordsys, 0, 0, 0, measured, &value));
    value = -1;
    note("convert_measurement/from text", host->convert_measurement(coordsys, 0, 0, 1, measured, &value));
    note("convert_measurement/round trip", value);
    value = 7;
    /* The same trip for axis 2 with a 7, in the same buffer; this first half is not noted, only
       the way back. */
    host->convert_measurement(coordsys, 2, 0, 0, measured, &value);
    value = -1;
    note("convert_measurement/elevation", host->convert_measurement(coordsys, 2, 0, 1, measured, &value));
    note("convert_measurement/elevation round trip", value);
}

static void probe_units_and_errors(void) {
    double value = 10, result = -1;
    char name[MSF_UNIT_NAME_BUFFER_SIZE];
    char text[1025];

    /* Converts in place: 10 feet become 3.048 metres in value with the international foot, and the
       "unknown" case below then starts from the converted number. */
    note("convert_units/good", host->convert_units(MSF_UNIT_CODE('f', 't', 0, 0), MSF_UNIT_CODE('m', 0, 0, 0), &value));
    note("convert_units/value", value);
    note("convert_units/null", host->convert_units(MSF_UNIT_CODE('m', 0, 0, 0), MSF_UNIT_CODE('m', 0, 0, 0), NULL));
    note("convert_units/unknown", host->convert_units(MSF_UNIT_CODE('z', 'z', 'z', 0), MSF_UNIT_CODE('m', 0, 0, 0),
                                                      &value));
    /* Emptied first, so a name that is not empty afterwards was written by the host. */
    name[0] = 0;
    note("get_unit_name/good", host->get_unit_name(MSF_UNIT_CODE('m', 0, 0, 0), 0, name));
    note("get_unit_name/named", name[0] != 0);
    note("get_unit_name/unknown", host->get_unit_name(MSF_UNIT_CODE('z', 'z', 'z', 0), 1, name));

    note("convert_units_by_name/empty", host->convert_units_by_name(2.5, "", &result, ""));
    note("convert_units_by_name/empty value", result);
    host->convert_units_by_name(10, "ft", &result, "m");
    note("convert_units_by_name/value", result);
    note("convert_units_by_name/null", host->convert_units_by_name(1, "m", NULL, "m"));
    note("convert_units_by_name/unknown", host->convert_units_by_name(1, "zzz", &result, "m"));

    /* With the terminator at index 1023 the text has 1023 characters. For the next case that place
       becomes an e again and index 1024, the last of the array, ends the text, which makes it one
       character longer. */
    memset(text, 'e', sizeof text);
    text[1023] = 0;
    note("set_error_text/1023", host->set_error_text(text));
    text[1023] = 'e';
    text[1024] = 0;
    note("set_error_text/1024", host->set_error_text(text)); /* the 1023 characters stay */
    note("set_error_text/null", host->set_error_text(NULL));

    /* Refused with an exception of the host's, which must not cross this module: built without unwind tables, it
     * would end the program. The host throws it on its side once the run has returned. */
    note("get_unit_name/null text", host->get_unit_name(MSF_UNIT_CODE('m', 0, 0, 0), 1, NULL));
}

/* The order is part of the test. probe_extent_and_info reads a post that probe_heightfield wrote,
   and probe_scratch releases slots that later functions ask for. probe_units_and_errors has to
   stay last, since its final case leaves the host an exception to throw after the run. */
static void probe_everything(void) {
    probe_memory();
    probe_scratch();
    probe_heightfield();
    probe_extent_and_info();
    probe_coordinates();
    probe_copy_region();
    probe_surface();
    probe_selection();
    probe_progress_and_help();
    probe_view();
    probe_document_and_tool();
    probe_pictures();
    probe_intensity_maps();
    probe_properties();
    probe_units_and_errors();
}

/* ---- The exports ------------------------------------------------------------------------------------------------- */

EXPORT MSF_ERRCODE MesaformPIDLL_Init(const MSF_HOST_TABLE* table, int32_t* count) {
    host = table;
#ifdef PROBE_NEWER_TABLE
    /* Four bytes more than the table that the interface header describes, so a host whose table
       has just that size is refused before count is written. */
    if (!table || table->size < MSF_HOST_TABLE_SIZE + 4) return MSF_NOT_AVAILABLE;
#else
    /* 4 x 77 + 4 = 312 bytes, the end of a four-byte entry at offset 308. A shorter table is
       refused once here, which is why the probe functions do not look at the size again. */
    if (!table || table->size < 4 * 77 + 4) return MSF_NOT_AVAILABLE;
#endif
    if (!count) return MSF_NULL_POINTER;
#ifdef PROBE_COUNT_ZERO
    *count = 0;
#else
    *count = 1;
#endif
    /* Noted after the checks, so a refused host leaves "load" without "init". */
    plugin_calls_note(MODULE_NAME, "init");
    return MSF_OK;
}

EXPORT void MesaformPIDLL_Shutdown(void) {
    plugin_calls_note(MODULE_NAME, "shutdown");
}

EXPORT MSF_ERRCODE MesaformPlugin_Register(uint32_t index, MSF_REGISTRATION* record) {
    /* Plug-ins are numbered from 1, and this module has one, so 1 is the only index that the
       exports accept. */
    if (index != 1) return MSF_BAD_INDEX;
    if (!record) return MSF_NULL_POINTER;
    /* The caller has to fill in size before the call. It must match exactly, so a larger record is
       refused as well, and nothing is written to the record until it does. */
    if (record->size != MSF_REGISTRATION_SIZE) return MSF_RECORD_TOO_SMALL;
#ifdef PROBE_OUTSIDE_SHADER
    record->kind = MSF_KIND_COLORIZER;
#else
    record->kind = MSF_KIND_FILTER;
#endif
    record->major_version = 1;
    record->minor_version = 0;
    return MSF_OK;
}

EXPORT MSF_ERRCODE MesaformPlugin_Init(uint32_t index) {
    return index == 1 ? MSF_OK : MSF_BAD_INDEX;
}

EXPORT void MesaformPlugin_Shutdown(uint32_t index) {
    (void)index;
}

EXPORT MSF_ERRCODE MesaformPlugin_About(uint32_t index, int32_t code, void* destination, uint32_t length) {
    if (index != 1) return MSF_BAD_INDEX;
    switch (code) {
        case MSF_ABOUT_NAME: answer_text(destination, length, MODULE_NAME); break;
        case MSF_ABOUT_CATEGORY: answer_text(destination, length, "Tests"); break;
        case MSF_ABOUT_DESCRIPTION: answer_text(destination, length, "Calls every service of the host."); break;
        /* No settings, which is why MesaformPlugin_InitSettings can leave its pointer unread. */
        case MSF_ABOUT_SETTINGS_SIZE: answer_integer(destination, 0); break;
        case MSF_ABOUT_REPLAYABLE: answer_integer(destination, 0); break;
        default:
            /* Unanswered: a text becomes empty, an integer stays as it was. */
            if ((code >= MSF_ABOUT_NAME && code <= MSF_ABOUT_COMPANY) || code == MSF_ABOUT_SETTINGS_TEXT ||
                code == MSF_ABOUT_FILE_PATTERNS || code == MSF_ABOUT_DEFAULT_EXTENSION)
                answer_text(destination, length, "");
            break;
    }
    /* Also reached for a code that was not answered, so the return value does not tell whether
       destination was written. */
    return MSF_OK;
}

EXPORT MSF_ERRCODE MesaformPlugin_InitSettings(uint32_t index, void* settings) {
    (void)settings;
    return index == 1 ? MSF_OK : MSF_BAD_INDEX;
}

EXPORT MSF_ERRCODE MesaformPlugin_UI(uint32_t index, int32_t* result) {
    if (index != 1) return MSF_BAD_INDEX;
    /* Reports the dialog as run although none is shown. A null result is accepted here, and the
       answer is still MSF_OK. */
    if (result) *result = MSF_DIALOG_RUN;
    return MSF_OK;
}

EXPORT MSF_ERRCODE MesaformPlugin_Run(uint32_t index) {
    if (index != 1) return MSF_BAD_INDEX;
#ifdef PROBE_LEAK
    (void)probe_everything;
    /* The pointer is dropped at once, so nothing in the module could free the block later. This
       variant runs no cases; the cast above only keeps the compiler from warning about an unused
       function. */
    if (!host->alloc_block(16, "leak")) return MSF_FAILED;
#else
    probe_everything();
#endif
    /* What the cases noted does not decide the result: a run that gets through them succeeds, and
       judging the answers is left to the test that reads them. */
    return MSF_OK;
}
