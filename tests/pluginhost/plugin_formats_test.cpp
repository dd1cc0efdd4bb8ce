// Heightfield formats of plug-ins, through testkit's "Test grid": "TGD1", the width and the breadth as int32, then the
// posts as little-endian floats. Its read settings add an offset to every post, its write settings scale them.
#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "formats/dialogs/hf_io_ref_dialog.h"
#include "formats/export/export_dataset.h"
#include "formats/io/hf_formats.h"
#include "formats/io/memory_dataset.h"
#include "foundation/errors/exceptions.h"
#include "foundation/files/diskfile.h"
#include "foundation/files/file_helpers.h"
#include "foundation/files/folders.h"
#include "georef/coordsys/dem_coordsys.h"
#include "module_files.h"
#include "plugin_calls.h"
#include "pluginhost/plugin.h"
#include "pluginhost/plugin_formats.h"
#include "pluginhost/plugin_manager.h"
#include "support/dialog_user.h"
#include "support/scratch_folder.h"

namespace {

using quorin::data_format_id;

// The number is also part of the parameters' type name, "hf_format_4101_write_params", so the
// stored bytes below change with it. The module extra/straygrid.mtf registers its format under the
// same id.
constexpr auto test_grid_id = static_cast<data_format_id>(4101);

// "TGD1", 3 and 2, then 1.0 to 6.0 as floats.
const std::string three_by_two(
    "TGD1\x03\0\0\0\x02\0\0\0"
    "\0\0\x80\x3F\0\0\0\x40\0\0\x40\x40"
    "\0\0\x80\x40\0\0\xA0\x40\0\0\xC0\x40",
    36);

// Every file and folder under the folder, by its path there: a file with its bytes.
std::map<std::string, std::string> tree_of(const std::string& folder) {
    // A sorted map makes two trees equal whatever the order in which the iterator meets their
    // entries. Folders get an entry too, so an empty one that was left behind also shows.
    std::map<std::string, std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = std::filesystem::relative(entry.path(), folder).string();
        found[name] = entry.is_directory() ? "(a folder)" : quorin::read_whole_file(entry.path().string());
    }
    return found;
}

// Parameter blocks are raw bytes, so the value is copied out rather than read through a cast
// pointer, which would assume alignment and type.
float as_float(const void* bytes) {
    float value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// Installs and registers testkit for one test and unregisters it afterwards. The locals of a
// test's body are gone before the destructor runs, so datasets and parameters end while their
// module is still registered.
class plugin_formats : public ::testing::Test {
protected:
    plugin_formats() {
        test::install_module("testkit.mtf");
        mesaform::register_plugins(nullptr, nullptr);
    }
    ~plugin_formats() override { mesaform::unregister_plugins(); }

    // Null when the id is not registered or its format is not a plug-in's; the reload test counts
    // on the former. Tests call this afresh after each new registration instead of keeping the
    // pointer.
    static const mesaform::plugin_hf_format* test_grid() {
        return dynamic_cast<const mesaform::plugin_hf_format*>(quorin::hf_formats::instance().find(test_grid_id));
    }

    // The posts of a file as the format reads them, with its read settings' offset.
    static std::vector<float> read_back(const std::string& path, float offset, quorin::int_size& size) {
        // The order matters: the settings go in before open(), and the size is asked after
        // read_info(). The parameters are declared before the dataset, so they outlive it.
        const auto& format = *test_grid();
        auto params = format.new_read_params();
        // The offset is the float at the start of the read settings' block.
        std::memcpy(params->data(), &offset, sizeof offset);
        auto dataset = format.open(quorin::pathspec(path));
        dataset->set_params(params.get());
        dataset->open(false);
        dataset->read_info();
        size = dataset->size();
        // The cast comes before the multiplication, so the product is formed in size_t and not in
        // int.
        std::vector<float> posts(static_cast<std::size_t>(size.width) * size.height);
        dataset->read_area(quorin::int_rect::of_size(size), std::span<float>(posts));
        dataset->close();
        return posts;
    }

    // Gives the bytes that the blob writes by sending them through a real file, which is closed
    // before it is read back.
    static std::string stored(const quorin::persistable_blob& blob, const test::scratch_folder& folder) {
        quorin::diskfile file;
        file.open(quorin::pathspec(folder.path("blob")), "wb");
        blob.write(file);
        file.close();
        return folder.read("blob");
    }

    // The reverse of stored(): the bytes may be made by hand, so a test can offer a blob a payload
    // that it would not write itself.
    static void load(quorin::persistable_blob& blob, const test::scratch_folder& folder, const std::string& bytes) {
        folder.write("blob", bytes);
        quorin::diskfile file;
        file.open(quorin::pathspec(folder.path("blob")), "rb");
        blob.read(file);
    }

    test::scratch_folder folder;
};

// Each expected value is an answer of testkit that the registration copied into the format's
// description. The access follows from the plug-in's direction; a read-only direction has its own
// test below.
TEST_F(plugin_formats, the_registry_takes_the_format_from_the_plugins_answers) {
    const auto* format = test_grid();
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->kind(), quorin::hf_format_kind::plugin);
    EXPECT_EQ(format->name, "Test grid");
    EXPECT_EQ(format->description, "Test grid heightfield");
    EXPECT_EQ(format->file_patterns, "*.tgd");
    EXPECT_EQ(format->extension, "tgd");
    EXPECT_EQ(format->access, quorin::access_mode::read_write);
    EXPECT_EQ(format->version_major, 1);
    EXPECT_EQ(format->version_minor, 4);
    EXPECT_FALSE(format->has_void_value);
    EXPECT_FALSE(format->has_elev_coordsys);
    EXPECT_EQ(format->elev_unit_category, quorin::unit_category::raw);
    EXPECT_EQ(format->plugin().direction, MSF_FORMAT_READ_WRITE);
}

// The fresh parameters have the scale 1, so the posts reach the file unchanged and its 36 bytes
// can be compared whole. The offset of 0.5 on the way back, which makes 1 into 1.5, shows that the
// read settings reach the module.
TEST_F(plugin_formats, an_export_writes_the_file_and_an_import_reads_it_back) {
    const quorin::hf_format_info own_format;
    test::memory_dataset source{3, 2, {1, 2, 3, 4, 5, 6}, own_format};
    source.open(false);
    source.user_range = {1, 6};
    quorin::hf_output_ref destination(quorin::pathspec(folder.path("out.tgd")), test_grid_id);
    destination.reset_params();
    mesaform::export_dataset(source, destination);
    EXPECT_EQ(folder.read("out.tgd"), three_by_two);

    quorin::int_size size;
    EXPECT_THAT(read_back(folder.path("out.tgd"), 0.5F, size), testing::ElementsAre(1.5, 2.5, 3.5, 4.5, 5.5, 6.5));
    EXPECT_EQ(size, (quorin::int_size{3, 2}));
    // Both the export and the read have given back their use of the plug-in.
    EXPECT_EQ(test_grid()->plugin().use_count(), 0);
}

// The module writes by itself, with stdio, at the path that it is handed: over an old file and its side file, or in an
// old dataset folder, which also holds files of the user's. A failure leaves all as it was; a success replaces the
// module's files and keeps the user's, and nothing else is left.
TEST_F(plugin_formats, an_export_over_an_old_dataset_replaces_it_only_when_the_plugin_has_written_it_all) {
    // The same steps run for both shapes of dataset; only the paths differ.
    for (const bool in_folder : {false, true}) {
        SCOPED_TRACE(in_folder ? "a dataset that is a folder" : "a file and its side file");
        plugin_calls_reset();
        plugin_calls_set_value("testkit", "test grid folder", in_folder ? 1 : 0);
        // The fixture has registered testkit already, and a format's answers are taken at
        // registration. The setting "test grid folder" therefore has to be made before a new
        // registration, or path_is_folder would keep its earlier value.
        mesaform::unregister_plugins();
        mesaform::register_plugins(nullptr, nullptr);
        ASSERT_EQ(test_grid()->path_is_folder, in_folder);

        const test::scratch_folder root;
        const std::string target = root.path(in_folder ? "grid" : "out.tgd");
        const std::string grid = in_folder ? "grid/grid.tgd" : "out.tgd";
        const std::string side = in_folder ? "grid/grid.tgw" : "out.tgw";
        // The range 1 to 9 spans the elevations of the old grid, 6 to 9, and of the new one, 1 to
        // 6. The source may be a temporary, since it lives until the call returns.
        const auto export_to = [&](const std::string& path, test::memory_dataset&& source) {
            source.open(false);
            source.user_range = {1, 9};
            quorin::hf_output_ref destination{quorin::pathspec(path), test_grid_id};
            destination.reset_params();
            mesaform::export_dataset(source, destination);
        };
        const quorin::hf_format_info own_format;
        if (in_folder) std::filesystem::create_directory(target);  // as the user chose it
        // The old grid is 2 by 2 and the new one 3 by 2, so the grid and its side file both differ
        // between the two, and a mixture of old and new would show in the tree.
        export_to(target, {2, 2, {9, 8, 7, 6}, own_format});
        root.write(in_folder ? "grid/notes.txt" : "notes.txt", "the user's own");
        // A nested file of the user's checks that whole subfolders survive too, not just the files
        // beside the grid.
        if (in_folder) root.write("grid/more/notes.txt", "the user's too");
        const auto old_tree = tree_of(root.path());
        ASSERT_EQ(old_tree.at(side), "2 by 2 posts, scaled by 1\n");

        plugin_calls_set_value("testkit", "test grid failing row", 1);
        try {
            export_to(target, {3, 2, {1, 2, 3, 4, 5, 6}, own_format});
            ADD_FAILURE() << "the failure was not reported";
        } catch (const quorin::exception& failure) {
            // The message must name the grid under the path that the user chose; for a folder
            // dataset that is grid/grid.tgd inside it.
            EXPECT_EQ(std::string(failure.what()), "Test grid cannot write row 1 of " + root.path(grid));
        }
        // Comparing the whole tree finds both a changed file and any leftover of the failed
        // export.
        EXPECT_EQ(tree_of(root.path()), old_tree);
        EXPECT_EQ(test_grid()->plugin().use_count(), 0);
        // No row number equals NAN, so the exports that follow do not fail here.
        plugin_calls_set_value("testkit", "test grid failing row", NAN);

        // A module that never checks its writes, on a disk with room for all but the last byte of the grid: the
        // export fails, naming the target and the reason, and the old dataset stays.
        plugin_calls_set_value("testkit", "test grid unchecked writes", 1);
        // The file size limit and the ignored signal are meant for one export. A child process
        // keeps them from the rest of the test run.
        const pid_t child = ::fork();
        if (child == 0) {
            // By default SIGXFSZ ends the process. When it is ignored, a write beyond the limit
            // fails with EFBIG instead, whose text is "File too large".
            std::signal(SIGXFSZ, SIG_IGN);
            // The limit is 36 - 1 = 35 bytes for each file. The side file's text of 26 bytes still
            // fits, so the grid alone is cut.
            const rlimit cramped{three_by_two.size() - 1, RLIM_INFINITY};
            ::setrlimit(RLIMIT_FSIZE, &cramped);
            // The exit status carries the result: 0 when the export went through, 1 when it was
            // refused with the target and the reason, 2 when the text was another. _exit skips
            // destructors and exit handlers, so the child does not remove the scratch folder that
            // the parent still uses.
            try {
                export_to(target, {3, 2, {1, 2, 3, 4, 5, 6}, own_format});
            } catch (const quorin::exception& failure) {
                ::_exit(std::string(failure.what()).find(target + "\": File too large") != std::string::npos ? 1 : 2);
            }
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // WEXITSTATUS has a meaning only after a normal exit, so WIFEXITED is asked first; a child
        // ended by a signal fails the check as well.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "the cut grid was not refused with its reason";
        EXPECT_EQ(tree_of(root.path()), old_tree);
        plugin_calls_set_value("testkit", "test grid unchecked writes", NAN);

        export_to(target, {3, 2, {1, 2, 3, 4, 5, 6}, own_format});
        // The expected tree is the old one with just the grid and its side file replaced. Equality
        // then proves both that the user's notes are kept and that nothing else was left.
        auto new_tree = old_tree;
        new_tree[grid] = three_by_two;
        new_tree[side] = "3 by 2 posts, scaled by 1\n";
        EXPECT_EQ(tree_of(root.path()), new_tree);
        quorin::int_size size;
        EXPECT_THAT(read_back(target, 0, size), testing::ElementsAre(1, 2, 3, 4, 5, 6));

        // Where there was nothing, the module's files are all there is.
        export_to(root.path(in_folder ? "fresh" : "fresh.tgd"), {3, 2, {1, 2, 3, 4, 5, 6}, own_format});
        // The entries are added to the same expected tree, since the first dataset is still there.
        // The folder "fresh" was not made beforehand, unlike the first target, so the export has
        // to create it.
        new_tree[in_folder ? "fresh/grid.tgd" : "fresh.tgd"] = three_by_two;
        new_tree[in_folder ? "fresh/grid.tgw" : "fresh.tgw"] = "3 by 2 posts, scaled by 1\n";
        if (in_folder) new_tree["fresh"] = "(a folder)";
        EXPECT_EQ(tree_of(root.path()), new_tree);
    }
    // The settings outlast a registration, as the start of the loop relies on, so they are cleared
    // for the tests that follow.
    plugin_calls_reset();
}

// The import dialog reads the source's header before it closes, and a plug-in's failure keeps it open on the path.
TEST_F(plugin_formats, a_source_that_the_plugin_cannot_read_keeps_the_import_dialog_open_on_its_path) {
    test::dialog_user user;
    // The dialog starts on a path where there is no file, so its first attempt to confirm must
    // fail.
    quorin::hf_input_ref reference(quorin::pathspec(folder.path("gone.tgd")), test_grid_id);
    quorin::hf_import_span span;
    const quorin::hf_ref_dialog_setup setup{.caption = "Import", .formats = {test_grid_id}};
    // Three attempts in one dialog: a missing file, a file that ends after its first four bytes,
    // and a good one. The first two are refused with the same text, since both fail in
    // start_reading().
    user.expect("Import", [&](test::dialog_driver& dialog) {
        EXPECT_EQ(dialog.refusal(), "hf_format_plugin::start_reading() failed");
        EXPECT_TRUE(dialog.has_focus("Path"));
        EXPECT_EQ(dialog.set("Path", folder.write("short.tgd", "TGD1")).refusal(),
                  "hf_format_plugin::start_reading() failed");
        dialog.set("Path", folder.write("in.tgd", three_by_two)).ok();
    });
    // The steps given to user.expect run inside this call, while the dialog is open.
    EXPECT_TRUE(quorin::hf_input_ref_dialog(setup, reference, &span).confirmed());
    EXPECT_EQ(reference.path().str(), folder.path("in.tgd"));
    // The two refused attempts and the good one have all given back their use.
    EXPECT_EQ(test_grid()->plugin().use_count(), 0);
}

// UTM zone 32 north, with names of these lengths for the projected and the geographic system.
std::string utm_32_named(std::size_t name_length, std::size_t geographic_name_length = 6) {
    // All but the two names takes 543 characters, so the length is 543 + name_length +
    // geographic_name_length: 1049 for 500 and 6, and 1543 for 500 and 500.
    return "PROJCS[\"" + std::string(name_length, 'N') + "\",GEOGCS[\"" + std::string(geographic_name_length, 'G') +
           "\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,298.257223563,"
           "AUTHORITY[\"EPSG\",\"7030\"]],AUTHORITY[\"EPSG\",\"6326\"]],PRIMEM[\"Greenwich\",0,"
           "AUTHORITY[\"EPSG\",\"8901\"]],UNIT[\"degree\",0.0174532925199433,AUTHORITY[\"EPSG\",\"9122\"]],"
           "AUTHORITY[\"EPSG\",\"4326\"]],PROJECTION[\"Transverse_Mercator\"],"
           "PARAMETER[\"latitude_of_origin\",0],PARAMETER[\"central_meridian\",9],"
           "PARAMETER[\"scale_factor\",0.9996],PARAMETER[\"false_easting\",500000],"
           "PARAMETER[\"false_northing\",0],UNIT[\"metre\",1,AUTHORITY[\"EPSG\",\"9001\"]],"
           "AXIS[\"Easting\",EAST],AXIS[\"Northing\",NORTH]]";
}

TEST_F(plugin_formats, a_long_georeference_is_written_in_its_short_form_or_refused_when_even_that_is_too_long) {
    const auto export_with = [&](const std::string& wkt) {
        const quorin::hf_format_info own_format;
        test::memory_dataset source{3, 2, {1, 2, 3, 4, 5, 6}, own_format};
        auto system = std::make_unique<quorin::dem_coordsys>();
        system->set_wkt(wkt);
        // The system must keep the text at its full length. Otherwise the lengths compared below
        // would not show what the export itself has shortened.
        ASSERT_EQ(system->wkt().size(), wkt.size());
        source.adopt_coordsys(std::move(system));
        source.open(false);
        source.user_range = {1, 6};
        quorin::hf_output_ref destination(quorin::pathspec(folder.path("out.tgd")), test_grid_id);
        destination.reset_params();
        // A mark that no length can equal: it is still there afterwards if the module was never
        // given a text.
        plugin_calls_set_value("testkit", "test grid wkt length", -1);
        mesaform::export_dataset(source, destination);
    };
    // 1049 characters, of which the six authorities take 6 x 25 and the two axes 21 and 23.
    export_with(utm_32_named(500));
    // 1049 - 150 - 21 - 23 = 855 characters reach the module: the authorities and the axes are
    // left out, while the long name stays whole.
    EXPECT_EQ(plugin_calls_value("testkit", "test grid wkt length"), 1049 - 6 * 25 - 21 - 23);
    EXPECT_EQ(plugin_calls_value("testkit", "test grid wkt authorities"), 0);
    EXPECT_EQ(test_grid()->plugin().use_count(), 0);

    EXPECT_THROW(
        {
            try {
                // Here the short form still has 1543 - 194 = 1349 characters. The inner catch
                // checks the message and throws again, because EXPECT_THROW has to see the
                // exception to check its type.
                export_with(utm_32_named(500, 500));
            } catch (const quorin::general_error& error) {
                EXPECT_STREQ(error.what(), "The coordinate system is too long to describe to this format.");
                throw;
            }
        },
        quorin::general_error);
    EXPECT_EQ(plugin_calls_value("testkit", "test grid wkt length"), -1);  // the module never saw it
    EXPECT_EQ(test_grid()->plugin().use_count(), 0);
}

TEST_F(plugin_formats, a_read_has_raster_coordinates_and_no_data_range_when_the_plugin_gives_none) {
    const std::string path = folder.write("in.tgd", three_by_two);
    auto dataset = test_grid()->open(quorin::pathspec(path));
    // Set beforehand, so that the false found below must come from read_info() and not from a
    // default.
    dataset->use_data_range = true;
    dataset->open(false);
    dataset->read_info();
    EXPECT_EQ(dataset->sample_type, quorin::value_type::float32);
    EXPECT_FALSE(dataset->use_data_range);
    ASSERT_NE(dataset->coordsys, nullptr);
    EXPECT_EQ(dataset->coordsys->kind(), quorin::coordsys_kind::raster);
    // The dataset is still open and holds its use; it gives it back when it is destroyed at the
    // end of the test.
    EXPECT_EQ(test_grid()->plugin().use_count(), 1);
}

TEST_F(plugin_formats, a_failed_start_gives_its_use_back_at_once_and_a_destroyed_dataset_closes) {
    const auto& plugin = test_grid()->plugin();
    {
        auto broken = test_grid()->open(quorin::pathspec(folder.write("bad.tgd", "TGDX\x01\0\0\0\x01\0\0\0\0\0\0\0")));
        EXPECT_ANY_THROW(broken->open(false));
        EXPECT_FALSE(broken->is_open());
        // The count is back at 0 before close() is called. The close() that follows must not take
        // it down a second time.
        EXPECT_EQ(plugin.use_count(), 0);
        broken->close();  // no stop follows a failed start
        EXPECT_EQ(plugin.use_count(), 0);
    }
    {
        auto left_open = test_grid()->open(quorin::pathspec(folder.write("in.tgd", three_by_two)));
        // No close() follows on purpose: the end of the block destroys the open dataset, and that
        // alone must bring the count from 1 back to 0.
        left_open->open(false);
        EXPECT_EQ(plugin.use_count(), 1);
    }
    EXPECT_EQ(plugin.use_count(), 0);
}

TEST_F(plugin_formats, parameters_are_stored_as_the_plugins_block_and_restored_by_its_size_and_version) {
    auto params = test_grid()->new_write_params();
    ASSERT_NE(params, nullptr);
    EXPECT_EQ(params->type_name(), "hf_format_4101_write_params");
    EXPECT_EQ(as_float(params->data()), 1.0F);  // the plug-in's default scale
    const float doubled = 2;
    std::memcpy(params->data(), &doubled, sizeof doubled);
    // The name after its length, the byte-order mark, version 1, 4 bytes, and 2.0.
    const std::string stored_doubled =
        std::string("\x1Bhf_format_4101_write_params\x01\0\x01\0\0\0\x04\0\0\0", 38) + std::string("\0\0\0\x40", 4);
    // The first part has 1 + 27 + 2 + 4 + 4 = 38 bytes: the length 0x1B, the name of 27 letters,
    // the mark, the version and the size. The lengths are given to std::string because it would
    // otherwise stop at the first zero byte.
    EXPECT_EQ(stored(*params, folder), stored_doubled);
    EXPECT_EQ(params->description(), "Scale: 2");

    // A new object starts at the scale 1, so the 2.0 can only have come from the stored bytes.
    auto restored = test_grid()->new_write_params();
    load(*restored, folder, stored_doubled);
    EXPECT_EQ(as_float(restored->data()), 2.0F);

    // A payload of another size than the plug-in's block gives the defaults.
    const float scales[] = {3, 4};
    // The header announces 8 bytes and two floats follow. Neither 3 nor 4 is the default, so the
    // 1.0 below shows that the payload was dropped whole and not cut to its first 4 bytes.
    auto resized = test_grid()->new_write_params();
    load(*resized, folder,
         std::string("\x1Bhf_format_4101_write_params\x01\0\x01\0\0\0\x08\0\0\0", 38) +
             std::string(reinterpret_cast<const char*>(scales), sizeof scales));
    EXPECT_EQ(resized->payload_size(), 4U);
    EXPECT_EQ(as_float(resized->data()), 1.0F);

    // Name, mark and size are right here and the version alone is 2, so another version is an
    // error, while another size is merely replaced by the defaults.
    auto other_version = test_grid()->new_write_params();
    EXPECT_THROW(load(*other_version, folder,
                      std::string("\x1Bhf_format_4101_write_params\x01\0\x02\0\0\0\x04\0\0\0", 38) +
                          std::string("\0\0\0\x40", 4)),
                 quorin::bad_fileversion);
}

TEST_F(plugin_formats, parameter_operations_leave_the_plugins_own_block_as_it_was) {
    auto& plugin = test_grid()->plugin();
    // 7 is not the default scale. It would be lost if making new parameters left the defaults in
    // the plug-in's own block.
    const float set_aside = 7;
    std::memcpy(plugin.write_block, &set_aside, sizeof set_aside);
    auto params = test_grid()->new_write_params();
    EXPECT_EQ(as_float(params->data()), 1.0F);
    EXPECT_EQ(as_float(plugin.write_block), 7.0F);

    auto copy = test_grid()->new_write_params();
    const float halved = 0.5;
    std::memcpy(params->data(), &halved, sizeof halved);
    // assign() takes over the current contents, 0.5, and not the defaults that both objects began
    // with.
    copy->assign(*params);
    EXPECT_EQ(as_float(copy->data()), 0.5F);
    EXPECT_TRUE(test_grid()->accepts_write_params(copy.get()));
    // Read parameters are refused for writing although they come from the same format.
    EXPECT_FALSE(test_grid()->accepts_write_params(test_grid()->new_read_params().get()));
}

TEST_F(plugin_formats, a_reload_rebuilds_the_format_and_withdraws_it_with_its_plugin) {
    // Made before the reload and kept throughout: parameters may outlive the format object that
    // made them.
    auto params = test_grid()->new_write_params();
    mesaform::reload_plugins();
    ASSERT_NE(test_grid(), nullptr);
    // The plug-in behind the rebuilt format must be the very object that the new plug-in list
    // holds under the module's name and index.
    EXPECT_EQ(&test_grid()->plugin(), mesaform::plugins()->find("testkit.mtf", test_grid()->plugin().index()));
    EXPECT_EQ(params->description(), "Scale: 1");  // the parameters find their format again

    // With its module gone, the next reload has nothing to build the format from. The parameters
    // stay usable but have no plug-in to describe them, so their description is empty.
    std::filesystem::remove(quorin::user_folder().native() + "/plugins/testkit.mtf");
    mesaform::reload_plugins();
    EXPECT_EQ(test_grid(), nullptr);
    EXPECT_EQ(params->description(), "");
}

// What a module says of a file and of its tiles is checked before anything is sized or read by it.
TEST(plugin_format_checks, a_bad_header_or_tile_fails_its_call_and_gives_the_use_back) {
    // This module alone is installed, so test_grid_id leads to its format here and not to
    // testkit's.
    test::install_module("extra/straygrid.mtf");
    mesaform::register_plugins(nullptr, nullptr);
    const test::scratch_folder folder;
    const auto& format = quorin::hf_formats::instance().get(test_grid_id);
    const auto* plugin = &dynamic_cast<const mesaform::plugin_hf_format&>(format).plugin();
    // Takes a file through the whole read and gives the text of the first failure, or an empty
    // text if there was none. The dataset is closed after a failure too, and the use must then be
    // given back.
    const auto failure_of = [&](const std::string& bytes) {
        std::string text;
        auto dataset = format.open(quorin::pathspec(folder.write("in.tgd", bytes)));
        try {
            dataset->open(false);
            dataset->read_info();
            // Reached only when read_info() accepted the header, so a refused size never sizes
            // this buffer.
            std::vector<float> posts(static_cast<std::size_t>(dataset->width) * dataset->breadth);
            dataset->read_area(dataset->window, std::span<float>(posts));
        } catch (const quorin::string_error& error) {
            text = error.text;
        }
        dataset->close();
        EXPECT_EQ(plugin->use_count(), 0);
        return text;
    };
    // Width 2 and breadth 1 with 8 bytes of posts: the length of the file matches its header, so
    // it is not a short file that is refused.
    EXPECT_EQ(failure_of(std::string("TGD1\x02\0\0\0\x01\0\0\0", 12) + std::string(8, '\0')),
              "hf_format_plugin::read_header() failed");
    // This file passes the header check, so the failure comes from the tile that the module
    // defines.
    EXPECT_EQ(failure_of(three_by_two), "hf_format_plugin::define_next_read() failed");
    mesaform::unregister_plugins();
}

TEST(plugin_format_checks, a_read_only_format_is_never_asked_its_elevation_unit_category) {
    test::install_module("testkit.mtf");
    plugin_calls_reset();
    // Set between the reset, which would clear it, and the registration, which asks for it.
    plugin_calls_set_value("testkit", "test grid direction", MSF_FORMAT_READ_ONLY);
    mesaform::register_plugins(nullptr, nullptr);
    const auto& format = quorin::hf_formats::instance().get(test_grid_id);
    EXPECT_EQ(format.access, quorin::access_mode::read_only);
    EXPECT_EQ(format.elev_unit_category, quorin::unit_category::undefined);
    // These questions must each have been counted at least once. That shows the counter to be
    // working, so that the 0 for question 27 means it was not asked.
    for (const int asked : {0, 9, 19, 20, 21, 28, 29, 23, 26})
        EXPECT_GE(plugin_calls_count("testkit", ("test grid about " + std::to_string(asked)).c_str()), 1) << asked;
    EXPECT_EQ(plugin_calls_count("testkit", "test grid about 27"), 0);
    mesaform::unregister_plugins();
    // Clears the read-only direction, which would otherwise reach the next registration of testkit
    // in this process.
    plugin_calls_reset();
}

TEST(plugin_format_checks, a_second_format_of_the_same_id_is_left_out) {
    test::install_module("testkit.mtf");
    test::install_module("extra/straygrid.mtf");
    mesaform::register_plugins(nullptr, nullptr);
    // Both modules offer test_grid_id. The formats are counted by kind because find() alone would
    // not show a second entry under the same id.
    std::size_t plugin_formats = 0;
    for (const auto& format : quorin::hf_formats::instance().all())
        plugin_formats += format->kind() == quorin::hf_format_kind::plugin ? 1 : 0;
    EXPECT_EQ(plugin_formats, 1U);
    EXPECT_NE(quorin::hf_formats::instance().find(test_grid_id), nullptr);
    mesaform::unregister_plugins();
}

}  // namespace
