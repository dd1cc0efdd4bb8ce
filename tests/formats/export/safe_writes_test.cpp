// Every writer of a file that may already be there, over an old one: killed at points of its write, or made to fail
// there, it leaves the old files as they were and nothing else; let run, the new files whole.
//
// The writes run in forked children, each with a limit on the size of a file. A write that would pass the limit stops
// the child there, until it is killed; with the signal ignored, the write fails as on a full disk. A plug-in's format
// writes by itself, under real names in a hidden folder beside the target: a kill leaves that folder, and the next
// save in the folder removes it.
#include <gmock/gmock.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "document/doc_settings.h"
#include "document/doc_state.h"
#include "document/file/doc_file.h"
#include "formats/io/msfdoc_dataset.h"
#include "foundation/errors/exceptions.h"
#include "foundation/files/diskfile.h"
#include "foundation/files/file_helpers.h"
#include "georef/coordsys/dem_coordsys.h"
#include "georef/units/unit.h"
#include "heightfield/masks/intensity_map.h"
#include "images/bitmaps/bitmap24.h"
#include "images/bitmaps/image_provider.h"
#include "images/io/image_io_ref.h"
#include "images/io/whole_bitmap_io.h"
#include "images/masks/intensity_map_files.h"
#include "plugin_calls.h"
#include "pluginhost/module_files.h"
#include "support/grids.h"
#include "support/scratch_folder.h"

namespace quorin {
namespace {

namespace fs = std::filesystem;

using file_set = std::map<std::string, std::string>;  // names and bytes

// Two versions of one document: the old and the new differ in every post, and in size.
void set_document(mesaform::doc_state& state, int version) {
    const int posts = 200 + 57 * version;
    test::set_posts(state.hf, posts, posts,
                    [version](int x, int z) { return static_cast<float>((x * 3 + z * (5 + version)) % 97); });
    state.selection.reset_to_heightfield();
    dem_coordsys system;
    system.set_utm_zone(10 + version);
    system.set_raster_size(state.hf.size());
    system.set_geotransform({500015, 30, 0, 4999985, 0, -30});
    system.enable_elevation_mapping(true);
    system.elevation()->set_units(measurement::find_unit("m"));
    state.set_coordsys(system);
}

void export_as(data_format_id format, const std::string& path, int version) {
    mesaform::doc_state state;
    set_document(state, version);
    hf_output_ref target(path, format);
    target.reset_params();
    mesaform::export_document_heightfield(state, target);
}

void save_document(const std::string& path, int version) {
    mesaform::doc_state state;
    set_document(state, version);
    mesaform::doc_settings settings;
    mesaform::write_document(path, state, settings);
}

// A picture as the panes and the raytracer hand it to the writer, row by row; georeferenced when asked.
void write_picture(data_format_id format, const std::string& path, int version, bool georeferenced = false) {
    bitmap24 picture;
    picture.allocate(300 + 40 * version, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.set_rgb(
                x, y, {static_cast<float>((x * 7 + y * (3 + version)) % 256) / 255, (y % 50) / 50.0f, version * 0.5f});
    image_provider provider(picture);
    dem_coordsys system;
    if (georeferenced) {
        system.set_utm_zone(10 + version);
        system.set_raster_size({picture.width(), 200});
        system.set_geotransform({500015, 30, 0, 4999985, 0, -30});
        provider.coordsys = &system;
    }
    write_bitmap(image_output_ref(path, format), provider);
}

void save_selection(const std::string& path, int version) {
    intensity_map16 mask;
    mask.allocate(512, 300 + 50 * version);
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x) mask.set(x, y, static_cast<float>((x ^ (y + version)) % 7) / 6);
    save(mask, image_output_ref(path, data_format_id::mvs));
}

struct writer {
    const char* name;
    const char* file;  // the main one
    std::function<void(const std::string& path, int version)> write;
    bool named_set = false;  // killed, it leaves its hidden folder
};

constexpr auto test_grid = static_cast<data_format_id>(4101);  // of the test kit, with its side file .tgw

const test::scratch_folder sources;

const writer writers[] = {
    {"Binary Terrain export, with its .prj", "out.bt",
     [](const std::string& path, int version) { export_as(data_format_id::binary_terrain, path, version); }},
    {"Terragen export", "out.terrain",
     [](const std::string& path, int version) { export_as(data_format_id::terragen, path, version); }},
    {"GeoTIFF export, copied whole", "out.tif",
     [](const std::string& path, int version) { export_as(data_format_id::tiff, path, version); }},
    {"Targa heightfield export", "out.tga",
     [](const std::string& path, int version) { export_as(data_format_id::tga, path, version); }},
    {"export to our own documents", "out.ter",
     [](const std::string& path, int version) { export_as(data_format_id::mesaform, path, version); }},
    {"document save", "saved.ter", save_document},
    {"Raytrace to Disk and pane pictures as BMP", "pic.bmp",
     [](const std::string& path, int version) { write_picture(data_format_id::bmp, path, version); }},
    {"georeferenced picture as PNG, with its world file", "tex.png",
     [](const std::string& path, int version) { write_picture(data_format_id::png, path, version, true); }},
    {"picture as TIFF, copied whole", "pic.tif",
     [](const std::string& path, int version) { write_picture(data_format_id::tiff, path, version); }},
    {"picture as Targa", "pic.tga",
     [](const std::string& path, int version) { write_picture(data_format_id::tga, path, version); }},
    {"saved selection", "sel.mvs", save_selection},
    {"copied texture", "copy.png",
     [](const std::string& path, int version) {
         const std::string source = sources.path("source" + std::to_string(version) + ".png");
         if (!fs::exists(source)) write_picture(data_format_id::png, source, version);
         copy_file(source, path);
     }},
    {"plug-in format that writes by itself, with its side file", "out.tgd",
     [](const std::string& path, int version) { export_as(test_grid, path, version); }, true},
    {"plug-in format whose module never checks its writes", "out.tgd",
     [](const std::string& path, int version) {
         plugin_calls_set_value("testkit", "test grid unchecked writes", 1);
         export_as(test_grid, path, version);
         plugin_calls_set_value("testkit", "test grid unchecked writes", NAN);
     },
     true},
};

file_set files_in(const std::string& folder) {
    file_set found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename();
        found[name] = entry.is_regular_file() ? read_whole_file(entry.path().string()) : "(a folder)";
    }
    return found;
}

std::size_t largest(const file_set& set) {
    std::size_t most = 0;
    for (const auto& [name, bytes] : set) most = std::max(most, bytes.size());
    return most;
}

enum class ending { killed, failed, finished };

// Writes the new version over the old in a child whose files may not pass `limit` bytes. Waits until it stops there and
// kills it, or until it ends. Exit codes: 0 done, 1 a failure that names the file and the system's reason, 2 another.
ending write_in_child(const writer& each, const std::string& path, std::size_t limit, bool fail_there, pid_t& child) {
    child = ::fork();
    if (child == 0) {
        // A forked child has none of the worker threads that earlier tests started: it works on one core, alone.
        cpu_set_t one_core;
        CPU_ZERO(&one_core);
        CPU_SET(::sched_getcpu(), &one_core);
        ::sched_setaffinity(0, sizeof one_core, &one_core);
        if (fail_there)
            std::signal(SIGXFSZ, SIG_IGN);
        else
            std::signal(SIGXFSZ, [](int) { ::raise(SIGSTOP); });
        const rlimit cramped{limit, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &cramped);
        try {
            each.write(path, 1);
        } catch (const exception& error) {
            const std::string text = error.what();
            if (text.find(path) != std::string::npos && text.ends_with(": File too large")) ::_exit(1);
            std::fprintf(stderr, "the failure said: %s\n", text.c_str());
            ::_exit(2);
        } catch (...) {
            ::_exit(2);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, WUNTRACED);
    if (WIFSTOPPED(status)) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return ending::killed;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2) << "the failure did not name the file and the reason";
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ending::finished : ending::failed;
}

TEST(safe_writes, every_writer_leaves_the_old_files_or_the_new_and_nothing_else) {
    const test::registered_testkit plugins;
    for (const writer& each : writers) {
        SCOPED_TRACE(each.name);
        const test::scratch_folder expected;
        each.write(expected.path(each.file), 1);
        const file_set new_set = files_in(expected.path());

        const test::scratch_folder folder;
        const std::string path = folder.path(each.file);
        each.write(path, 0);
        const file_set old_set = files_in(folder.path());
        ASSERT_NE(old_set, new_set);

        const std::size_t size = largest(new_set);
        for (const double part : {0.05, 0.3, 0.6, 0.95}) {
            const auto limit = static_cast<std::size_t>(static_cast<double>(size) * part);
            SCOPED_TRACE("at " + std::to_string(limit) + " bytes");
            for (const bool fail_there : {false, true}) {
                pid_t child = 0;
                const ending end = write_in_child(each, path, limit, fail_there, child);
                file_set found = files_in(folder.path());
                if (end == ending::killed && each.named_set) {
                    // Only the killed child's own: what the kills before it left, the saves since have removed.
                    const std::string left = ".mesaform-" + std::to_string(child) + "-";
                    EXPECT_EQ(std::erase_if(found, [&](const auto& entry) { return entry.first.starts_with(left); }),
                              1U);
                }
                if (end == ending::finished) {
                    EXPECT_EQ(found, new_set) << "finished, but not whole";
                    each.write(path, 0);
                    continue;
                }
                if (end == ending::failed) {
                    EXPECT_TRUE(fail_there) << "stopped without a kill";
                }
                EXPECT_EQ(found, old_set) << (end == ending::killed ? "killed, and something else was left"
                                                                    : "a failed write left something else");
            }
        }
        // Room for the check that a file may still grow, which the last write of some drivers needs.
        pid_t child = 0;
        const ending end = write_in_child(each, path, size * 2 + (1 << 20), false, child);
        EXPECT_EQ(end, ending::finished);
        EXPECT_EQ(files_in(folder.path()), new_set);
    }
}

}  // namespace
}  // namespace quorin
