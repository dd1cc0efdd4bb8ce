// The document file: its items, its versions, and reading back what was saved.
#include "document/file/doc_file.h"

#include <gmock/gmock.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "document/doc_view.h"
#include "document/document_hooks.h"
#include "document/edits/sea_level_edit.h"
#include "georef/coordsys/dem_coordsys.h"
#include "georef/coordsys/simple_coordsys.h"
#include "sample_edits.h"
#include "scene/camera/camera.h"
#include "settings/prefs.h"
#include "support/chunk_items.h"
#include "support/grids.h"
#include "support/message_recorder.h"
#include "support/scratch_folder.h"

namespace {

using namespace mesaform;
using namespace test;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

// Gives the numbers as they lie in memory, in the byte order of the machine. The element type sets
// the size: bytes_of({2.0}) is one double of eight bytes, while bytes_of<float>({1, 2}) makes two
// floats of four.
template <class Number>
std::string bytes_of(std::initializer_list<Number> numbers) {
    return {reinterpret_cast<const char*>(numbers.begin()), numbers.size() * sizeof(Number)};
}

std::string words(std::initializer_list<std::int32_t> numbers) {
    return bytes_of(numbers);
}

// An item is one byte for the length of the name, the name, four bytes for the length of the data,
// and the data. So item("hf_w", words({3})) takes 1 + 4 + 4 + 4 = 13 bytes, and an item without
// data still carries its four bytes of length.
std::string item(const std::string& name, const std::string& data) {
    return static_cast<char>(name.size()) + name + words({static_cast<std::int32_t>(data.size())}) + data;
}

// A text takes two items. For "0 px" under sago_minalt2 these are sago_minalt2l, which holds the
// number 4, and sago_minalt2d, which holds the four characters.
std::string text_item(const std::string& name, const std::string& text) {
    return item(name + "l", words({static_cast<std::int32_t>(text.size())})) + item(name + "d", text);
}

// The version follows as a byte of that value, not as a digit, which makes the header five bytes
// long.
std::string header(int version) {
    return std::string("trrn") + static_cast<char>(version);
}

// The lower 16 bits are the fraction, so 2.5 is one * 5 / 2, or 163840.
constexpr std::int32_t one = 65536;  // in fixed point
const std::string one_to_six = words({one, 2 * one, 3 * one, 4 * one, 5 * one, 6 * one});

// What a writer of version 7 puts last.
const std::string last_item = item("end", "");

// Three posts by two.
std::string chunked_file(int version, const std::string& more_items = {}) {
    // The same six elevations either way: floats from version 6 on, fixed point before.
    const std::string posts = version >= 6 ? bytes_of<float>({1, 2, 3, 4, 5, 6}) : one_to_six;
    return header(version) + item("hf_w", words({3})) + item("hf_b", words({2})) + item("hf_data", posts) + more_items +
           (version == 7 ? last_item : "");
}

// Makes permissions count on this thread, even for root.
class obeying_permissions {
public:
    // Root passes over the permission bits of files through CAP_DAC_OVERRIDE, so a test with a
    // read-only file would prove nothing there. The present capabilities are kept in usual_, and a
    // copy without that one is set.
    obeying_permissions() {
        syscall(SYS_capget, &header_, usual_);
        __user_cap_data_struct reduced[2] = {usual_[0], usual_[1]};
        // Only the effective set loses the bit. It stays in the permitted set, without which the
        // destructor could not raise it again. The number of this capability is below 32, so it
        // lies in the first structure.
        reduced[0].effective &= ~CAP_TO_MASK(CAP_DAC_OVERRIDE);
        syscall(SYS_capset, &header_, reduced);
    }
    ~obeying_permissions() { syscall(SYS_capset, &header_, usual_); }

private:
    // A pid of 0 means the calling thread, so other threads keep their capabilities.
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct usual_[2]{};
};

// Keeps the camera calls in the order they came, which tells a viewpoint that was restored from a
// camera that was reset.
struct recording_view : doc_view {
    void redraw_map_pane() override {}
    void redraw_panes() override {}
    void update_frame_title() override {}
    void shape_list_adapt() override {}
    void reset_camera() override { camera_calls += "reset;"; }
    void post_go_to_viewpoint(int index) override { camera_calls += "viewpoint " + std::to_string(index) + ";"; }

    std::string camera_calls;
};

class doc_file : public testing::Test {
protected:
    // The hooks are global, so one that a test sets would otherwise still act in the next test.
    ~doc_file() override { document_hooks() = {}; }

    void open_bytes(const std::string& bytes) { document.open(folder.write("made.ter", bytes)); }

    // Opens the bytes and hands back the cause of the archive_error. A file that opens counts as a
    // failure of the test, so callers that drop the result still check the refusal. Exceptions of
    // other types pass through.
    archive_error::reason refusal_of(const std::string& bytes) {
        try {
            open_bytes(bytes);
        } catch (const archive_error& error) {
            return error.cause();
        }
        ADD_FAILURE() << "a file of " << bytes.size() << " bytes was opened";
        return {};
    }

    // Moves only the time stamp, far enough that a coarse file clock cannot hide it. The content
    // stays what the document saved, and a reload brings that back.
    void pretend_outside_write() {
        std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(5));
    }

    scratch_folder folder;
    // Built from folder, so it must stay declared after it.
    const std::string path = folder.path("a.ter");
    message_recorder boxes;
    doc document;
};

// Looks for whole items, names and lengths included, anywhere in the file, so their order is left
// open. The 16384 zero bytes are 64 x 64 posts of four bytes.
TEST_F(doc_file, a_new_document_has_the_stated_items) {
    document.save_as(path);
    const std::string bytes = folder.read("a.ter");
    EXPECT_THAT(bytes, StartsWith(header(7)));
    for (const std::string& expected :
         {item("hf_w", words({64})), item("hf_data", std::string(16384, '\0')), item("csclass", words({1})),
          item("export_fmt", words({31})), item("export_fidl", words({0})), text_item("sago_minalt2", "0 px")}) {
        // The first byte of an item is the length of its name, so a failure prints the name
        // without the data.
        EXPECT_NE(bytes.find(expected), std::string::npos) << expected.substr(1, expected[0]);
    }
    EXPECT_EQ(document.title(), "a.ter");
}

// Saves a document with changes in many of its parts and compares a second one opened from the
// file. Saving that one again, after an edit and its undo, must give the same bytes, which widens
// the check to all that the file holds.
TEST_F(doc_file, opening_gives_back_what_was_saved) {
    make_rough(document);
    quorin::dem_coordsys utm;
    utm.set_raster_size(document.hf.size());
    utm.set_origin_x(500000);
    utm.set_spacing_z(-30);
    document.set_coordsys(utm);
    add_marker(3)(document);
    document.markers.all()[0]->captions.label = "Café";
    edit<sea_level_edit>(7.0f)(document);
    document.info.author = "Zoë";
    document.stay_above.active = true;
    document.edit_appearance.objects.shown.fog = true;
    quorin::camera eye;
    eye.position.set(1, 2, 3);
    document.set_viewpoint(0, eye);
    document.save_as(path);
    EXPECT_FALSE(document.is_modified());

    doc opened;
    recording_view view;
    opened.add_view(view);
    event_recorder events(opened);
    opened.open(path);
    EXPECT_EQ(differences(opened, document), "");
    EXPECT_EQ(opened.info.author, "Zoë");
    // Stored in the code page, which holds it in one byte, and read back as typed.
    EXPECT_NE(folder.read("a.ter").find("label \"Caf\xe9\""), std::string::npos);
    EXPECT_EQ(opened.markers.all()[0]->captions.label, "Café");
    EXPECT_TRUE(opened.stay_above.active && opened.edit_appearance.objects.shown.fog);
    EXPECT_EQ(view.camera_calls, "viewpoint 0;");
    EXPECT_EQ(events.codes, codes_of(doc_event::resized));
    EXPECT_FALSE(opened.is_modified());

    elevate(1)(opened);
    opened.undo();
    opened.gridlines = document.gridlines;  // which Undo fits to the coordinate system
    opened.save_as(folder.path("b.ter"));
    EXPECT_TRUE(folder.read("a.ter") == folder.read("b.ter"));
}

TEST_F(doc_file, every_version_is_read) {
    const rows by_rows{{1, 2, 3}, {4, 5, 6}};
    // Before version 4 the posts run column by column, each from the last row up. With 1 to 6 on
    // three columns of two, the first column gets 1 below and 2 above, so the rows read 2, 4, 6
    // and 1, 3, 5.
    const rows by_columns{{2, 4, 6}, {1, 3, 5}};
    for (int version = 1; version <= 7; ++version) {
        // The raw layout of versions 1 and 2: header, width and depth, a block whose content does
        // not matter here and which is four bytes longer in version 2, then the posts in fixed
        // point.
        const std::string raw = header(version) + words({3, 2}) + std::string(version == 2 ? 56 : 52, 'x') + one_to_six;
        open_bytes(version < 3 ? raw : chunked_file(version));
        EXPECT_EQ(rows_of(document.hf), version < 4 ? by_columns : by_rows) << version;
        EXPECT_EQ(document.hf.current_max(), 6) << version;
        EXPECT_EQ(document.selection.extents(), document.hf.extents());

        // Version 7 keeps that of version 6, for want of one of its own.
        EXPECT_EQ(document.coordsys()->has_ground_coordinates(), version < 4) << version;
    }

    // Version 0 counts elevations in twentieths: 6000 comes out as 300.
    open_bytes(header(0) + words({1, 1}) + std::string(52, 'x') + words({6000 * one}));
    EXPECT_FLOAT_EQ(document.hf.elevation(0, 0), 300);

    // A file of no bytes opens as a flat-sized default of 64 x 64, without a message.
    open_bytes("");
    EXPECT_EQ(document.hf.size(), (quorin::int_size{64, 64}));
    EXPECT_THAT(boxes.texts(), ElementsAre());
}

// Without a coordinate system the document keeps its own, and the limits of the file hold in it.
TEST_F(doc_file, the_limits_of_a_file_without_a_coordinate_system_hold) {
    // There is no csclass item, so the limits are all that the file says about elevations besides
    // the posts. They must also last through a save and a second reading.
    open_bytes(chunked_file(7, text_item("el_max", "100 px") + text_item("el_min", "-2 px")));
    EXPECT_EQ(document.hf.limits(), (quorin::float_range{-2, 100}));
    document.save_as(path);
    doc again;
    again.open(path);
    EXPECT_EQ(again.hf.limits(), (quorin::float_range{-2, 100}));
}

TEST_F(doc_file, older_settings_are_converted) {
    open_bytes(chunked_file(
        5, item("hf_worldspacing", bytes_of({2.0})) + text_item("hf_worldspacinglabel", "ft (feet)") +
               item("sago_minalt", words({one * 5 / 2})) + item("editRS_fog", words({1})) +
               item("vps_P0", words({0, one, 0})) + item("vps_O0", words({0, 0, one, 0, one, 0, -one, 0, 0}))));
    const quorin::heightfield_coordsys& cs = *document.coordsys();
    EXPECT_STREQ(cs.linear_unit().abbreviation, "ft");
    // The grid is laid around the origin. Three posts 2 ft apart span 4, so x starts at -2; two
    // posts span 2, so the other axis starts at -1.
    EXPECT_EQ(cs.get_geotransform(), (quorin::geotransform{-2, 2, 0, -1, 0, 2}));
    // The one spacing in the old file also scales the elevations.
    EXPECT_EQ(cs.elevation()->scale(), 2);
    EXPECT_EQ(document.gridlines.spacings.front(), "1 ft");
    EXPECT_EQ(document.gridlines.origin_x, "-2 ft");
    EXPECT_EQ(document.stay_above.clearance.to_raw_span(), 2.5);
    EXPECT_TRUE(document.edit_appearance.objects.shown.fog);

    quorin::camera eye;
    document.get_viewpoint(0, eye);
    // The third row of the stored matrix is -1, 0, 0 and its third column is 1, 0, 0, so the sign
    // of x shows whether rows and columns were exchanged.
    EXPECT_FLOAT_EQ(eye.orientation.forward.x, 1) << "transposed";
}

TEST_F(doc_file, an_unknown_export_format_gives_way_to_the_default) {
    // Accepts ids below 100, so 33 is kept and 500 falls back to 31, the format that a new
    // document also saves.
    document_hooks().is_known_hf_format = [](quorin::data_format_id id) { return static_cast<int>(id) < 100; };
    for (const auto& [stored, expected] : {std::pair{33, 33}, {500, 31}}) {
        open_bytes(chunked_file(7, item("export_fmt", words({stored}))));
        EXPECT_EQ(static_cast<int>(document.export_ref.format), expected);
    }
}

TEST_F(doc_file, a_bad_file_is_refused_and_the_document_stays_as_it_was) {
    make_rough(document);
    elevate(1)(document);
    elevate(2)(document);
    // Leaves an edit to redo, so the end of the test can see whether a refused file disturbed the
    // journal.
    document.undo();
    const doc_state before = document;

    // Stands before the item at fault, so finding this author in the document afterwards would
    // betray a file taken over in part.
    const std::string author = text_item("info_author", "Other");
    // The closing item is eight bytes long. Cutting one byte off the file cuts into that item, and
    // cutting ten goes two bytes into the data of csclass.
    const std::string sound = chunked_file(7, author + item("csclass", words({1})));
    // Texts such as "inf px" and "1e30 px" are refused for their unit label, while a 1 with 39
    // zeros, which is beyond the range of a float, has a message of its own.
    const std::pair<std::string, std::string> cases[] = {
        {header(8), "unsupported file version"},
        {header(2) + words({0, 5}), "invalid dimensions for heightfield"},
        {header(2) + words({5, 1025}), "invalid dimensions for heightfield"},
        {header(1) + words({5, 5}) + std::string(60, 'x'), "unexpected end of file encountered"},
        {sound.substr(0, sound.size() - 1), "unexpected end of file encountered"},
        {sound.substr(0, sound.size() - 10), "unexpected end of file encountered"},
        {header(7) + item("hf_w", words({30000})) + item("hf_b", words({30000})) + last_item,
         "Could not read elevation data"},
        {header(7) + item("hf_w", words({0})) + item("hf_b", words({0})) + item("hf_data", "") + last_item,
         "invalid heightfield"},
        {chunked_file(7, author + item("csclass", words({9}))), "unknown coordinate system type"},
        {chunked_file(7, text_item("el_max", "1 zz") + item("csclass", words({0}))), "Unknown unit label"},
        {chunked_file(7, text_item("el_min", "1 zz")), "Unknown unit label"},  // which keeps the coordinate system
        {chunked_file(7, text_item("wtr_main_elev", "inf px")),
         "The water level \"inf px\" of this document cannot be read: Unknown unit label"},
        {chunked_file(7, text_item("wtr_main_elev", "nan px")),
         "The water level \"nan px\" of this document cannot be read: Unknown unit label"},
        {chunked_file(7, text_item("wtr_main_elev", "1e30 px")),
         "The water level \"1e30 px\" of this document cannot be read: Unknown unit label"},
        {chunked_file(7, text_item("wtr_main_elev", "abc") + item("csclass", words({0}))),
         "The water level \"abc\" of this document cannot be read: Unknown unit label"},
        {chunked_file(7, text_item("wtr_main_elev", "1" + std::string(39, '0') + " px")),
         "The water level \"1" + std::string(39, '0') +
             " px\" of this document cannot be read: The elevation is too large for a heightfield."},
        {chunked_file(7, text_item("selfo_elev2", "5 °")),
         "The elevation for floating selections \"5 °\" of this document cannot be read: Unknown unit type"},
        {chunked_file(7, text_item("sago_minalt2", "1 zz")),
         "The clearance above the ground \"1 zz\" of this document cannot be read: Unknown unit label"},
        {chunked_file(7, text_item("el_vf", "abc")),
         "The volume floor \"abc\" of this document cannot be read: Unknown unit label"},
        {"no", "unsupported file type"},
        {"TRRN" + sound.substr(4), "unsupported file type"},
    };
    for (const auto& [bytes, text] : cases) {
        boxes.clear();
        // Comparing the two truth values demands bad_schema for the file of version 8 and forbids
        // it for the others.
        EXPECT_EQ(refusal_of(bytes) == archive_error::reason::bad_schema, bytes == header(8));
        EXPECT_THAT(boxes.texts(), ElementsAre("Error occurred: " + text));
    }

    EXPECT_EQ(differences(document, before), "");
    EXPECT_TRUE(document.info.author.empty() && document.path().empty() && document.journal.can_redo());
}

// Any item may be missing, so only the one written last, announced by the first, shows that a file of this version was
// cut between two items. Cut there, before the first item or inside any item, it is refused. A file of the same version
// without the announcement, as older writers made it, opens.
TEST_F(doc_file, a_file_cut_between_two_items_or_inside_one_is_refused) {
    quorin::dem_coordsys utm;
    utm.set_raster_size(document.hf.size());
    utm.set_origin_x(500000);
    utm.set_spacing_z(-30);
    document.set_coordsys(utm);
    document.save_as(path);
    const std::string bytes = folder.read("a.ter");
    const auto starts = test::item_starts(bytes);
    // The announcement must come straight after the header and the closing item must fill the last
    // bytes. These are asserted because the slicing below rests on them.
    ASSERT_EQ(starts.front(), std::pair(std::string("endmarked"), header(7).size()));
    ASSERT_EQ(starts.back(), std::pair(std::string("end"), bytes.size() - last_item.size()));
    std::vector<std::string> names;
    for (const auto& [name, offset] : starts) names.push_back(name);
    EXPECT_THAT(names, testing::IsSupersetOf({"hf_data", "csclass", "coordsys_haselevm"}));

    for (const std::size_t cut : test::cuts_of_items(bytes)) {
        boxes.clear();
        EXPECT_EQ(refusal_of(bytes.substr(0, cut)), archive_error::reason::generic) << "cut at " << cut;
        EXPECT_THAT(boxes.texts(), ElementsAre("Error occurred: unexpected end of file encountered")) << cut;
    }
    const std::string announcement = item("endmarked", "");
    // Takes out the 14 bytes of the announcement at the front and the eight of the closing item at
    // the back, and keeps what lies between.
    const std::string unannounced =
        header(7) + bytes.substr(header(7).size() + announcement.size(),
                                 bytes.size() - header(7).size() - announcement.size() - last_item.size());
    for (const std::string& whole : {bytes, unannounced}) {
        boxes.clear();
        // Puts another coordinate system in place first, so the one found afterwards must have
        // come from the file.
        document.set_coordsys(quorin::raster_hf_coordsys());
        open_bytes(whole);
        EXPECT_THAT(boxes.texts(), ElementsAre());
        ASSERT_NE(quorin::as_dem(*document.coordsys()), nullptr);
        EXPECT_EQ(document.coordsys()->get_geotransform(), utm.get_geotransform());
    }
}

// Elevations that are not numbers are filled as an import fills voids, with the lowest of the others, and counted.
TEST_F(doc_file, elevations_that_are_not_numbers_take_the_lowest_of_the_others) {
    // The posts rise from 100 at the first to 100 + 19 + 9 = 128 at the last and repeat along
    // diagonals, so a damaged post can have a sound equal.
    set_posts(document.hf, 20, 10, [](int x, int z) { return static_cast<float>(100 + x + z); });
    document.hf.update_range(quorin::whole_grid);
    document.save_as(path);
    std::string bytes = folder.read("a.ter");
    const auto starts = test::item_starts(bytes);
    const auto data = std::ranges::find(starts, std::string("hf_data"), &std::pair<std::string, std::size_t>::first);
    ASSERT_NE(data, starts.end());
    // Skips the length byte, the seven letters of the name and the four bytes of data length, 12
    // in all, to reach the first float.
    const std::size_t first_post = data->second + 1 + std::string("hf_data").size() + 4;

    // Among them the lowest, 100 at the first post, one of the two of 101 and the highest, 128 at the last post.
    constexpr float infinity = std::numeric_limits<float>::infinity();
    const float damage[] = {std::numeric_limits<float>::quiet_NaN(), infinity, -infinity};
    // Post 20 still holds 101 when post 1 is damaged, and post 179 still holds 127 when 198 and
    // 199 are. That gives the range of 101 to 127 expected below.
    const std::vector<std::size_t> damaged = {0, 1, 2, 19, 45, 77, 99, 100, 150, 180, 198, 199};
    std::vector<float> expected(document.hf.elevations().begin(), document.hf.elevations().end());
    for (std::size_t n = 0; n < damaged.size(); ++n) {
        // Overwrites posts in place, with the three kinds of damage in turn, so the lengths and
        // offsets in the file stay right.
        bytes.replace(first_post + damaged[n] * sizeof(float), sizeof(float),
                      reinterpret_cast<const char*>(&damage[n % 3]), sizeof(float));
        expected[damaged[n]] = 101;
    }
    folder.write("damaged.ter", bytes);

    doc opened;
    opened.open(folder.path("damaged.ter"));
    EXPECT_TRUE(std::ranges::equal(opened.hf.elevations(), expected));
    EXPECT_EQ(opened.hf.current_min(), 101);
    EXPECT_EQ(opened.hf.current_max(), 127);
    EXPECT_THAT(boxes.texts(), ElementsAre("12 posts of the document had no valid elevation (not a number, or "
                                           "infinite) and were given the lowest elevation of the others."));

    // With no elevation left, they become 0.
    boxes.clear();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    open_bytes(header(7) + item("hf_w", words({2})) + item("hf_b", words({1})) + item("hf_data", bytes_of({nan, nan})) +
               last_item);
    EXPECT_EQ(rows_of(document.hf), (rows{{0, 0}}));
    EXPECT_THAT(boxes.texts(), ElementsAre(StartsWith("2 posts of the document had no valid elevation")));

    // A sound document says nothing.
    boxes.clear();
    document.open(path);
    EXPECT_THAT(boxes.texts(), ElementsAre());
}

TEST_F(doc_file, large_and_terragen_files_are_asked_about) {
    // Supplies a known grid without reading the file, so the signature alone is enough to open
    // one.
    document_hooks().read_terragen = [](const quorin::pathspec&, doc_state& state, quorin::progress_reporter*) {
        set_posts(state.hf, {{1, 2}, {3, 4}});
    };
    boxes.will_answer(quorin::answer::no);
    refusal_of("TERRAGENTERRAIN ");
    boxes.will_answer(quorin::answer::yes);
    open_bytes("TERRAGENTERRAIN ");
    EXPECT_EQ(rows_of(document.hf), (rows{{1, 2}, {3, 4}}));
    EXPECT_THAT(boxes.texts().back(), StartsWith("The file \"made.ter\" is a Terragen terrain."));

    const float safe_size = std::exchange(preferences().memory.max_safe_document_mb, 2);
    boxes.will_answer(quorin::answer::no);
    // One megabyte on disk counts as 3 to 4.25 MB when loaded, above the limit of 2. The bytes are
    // no document at all, yet the question comes and not "unsupported file type", so the size is
    // looked at first.
    refusal_of(std::string(1024 * 1024, 'x'));
    EXPECT_THAT(boxes.texts().back(), HasSubstr("very large\n(1 MB on disk, 3 MB to 4.25 MB when loaded)."));
    // The fixture resets the hooks but not this preference.
    preferences().memory.max_safe_document_mb = safe_size;
}

TEST_F(doc_file, a_read_only_file_is_asked_about_and_never_replaced) {
    document.save_as(path);
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    const obeying_permissions ordinary_user;
    boxes.will_answer(quorin::answer::no);
    EXPECT_THROW(document.open(path), archive_error);
    boxes.will_answer(quorin::answer::yes);
    document.open(path);
    // Agreeing to open the file does not allow replacing it.
    EXPECT_THROW(document.save_as(path), quorin::cant_create_file);
}

TEST_F(doc_file, a_failed_save_leaves_the_old_file) {
    document.save_as(path);
    const std::string old_bytes = folder.read("a.ter");
    elevate(1)(document);

    rlimit usual{};
    getrlimit(RLIMIT_FSIZE, &usual);
    // Lowers only the soft limit, since a lowered hard limit cannot be raised again without
    // privilege. The posts alone need 16384 bytes, so a limit of 10000 makes the save run out.
    const rlimit tight{10000, usual.rlim_max};
    // By default this signal ends the process. Ignored, it lets the write fail with an error
    // instead.
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &tight);
    EXPECT_THROW(document.save_as(path), quorin::cant_write_file);
    // The limit holds for the whole process, so it is lifted before the checks go on.
    setrlimit(RLIMIT_FSIZE, &usual);

    EXPECT_TRUE(folder.read("a.ter") == old_bytes);
    EXPECT_TRUE(document.is_modified());
}

TEST_F(doc_file, a_change_from_outside_is_reloaded_once_the_user_agrees) {
    add_marker(1)(document);
    document.save_as(path);
    bool error = false;
    EXPECT_FALSE(document.changed_outside(error));

    // Only the document has this edit. The file still holds the flat grid, so a maximum of 5 or of
    // 0 tells below which of the two is in place.
    elevate(5)(document);
    pretend_outside_write();
    {
        // While the document is at work an outside change is held back but not forgotten: once the
        // scope ends, the same change is reported.
        const doc::work_scope working(document);
        EXPECT_FALSE(document.changed_outside(error));
    }
    EXPECT_TRUE(document.changed_outside(error));
    boxes.will_answer(quorin::answer::no);
    document.reload_if_changed_outside();
    EXPECT_EQ(document.hf.current_max(), 5);

    boxes.will_answer(quorin::answer::yes);
    // The earlier No does not settle the matter, and the same change can still be reloaded.
    document.reload_if_changed_outside();
    EXPECT_EQ(document.hf.current_max(), 0);
    EXPECT_EQ(document.markers.count(), 1);
    // Reloading must also take over the new time stamp, or the next check would report the same
    // change again.
    EXPECT_FALSE(document.is_modified() || document.journal.can_undo() || document.changed_outside(error) || error);
}

TEST_F(doc_file, reverting_also_resets_what_the_file_does_not_hold) {
    // The file has no items for the settings changed next, so reading it again would not reset
    // them; the revert has to.
    open_bytes(chunked_file(7));
    document.affect_unbrushed_only = true;
    document.float_options.method = float_method::lowest;
    select({0, 0, 1, 1})(document);
    event_recorder events(document);
    document.revert();
    EXPECT_FALSE(document.affect_unbrushed_only || document.selection.has_selection());
    EXPECT_EQ(document.float_options.method, float_method::none);
    EXPECT_EQ(events.codes, codes_of(doc_event::resized, doc_event::replaced));

    // The journal starts from the document as reverted, so undoing an edit by replay does not bring the switch back.
    elevate(5)(document);
    document.undo();
    EXPECT_FALSE(document.affect_unbrushed_only);
    EXPECT_EQ(document.hf.current_max(), 6);
}

}  // namespace
