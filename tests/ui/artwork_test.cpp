// Our own pictures, and the placeholder for one that cannot be loaded.
#include <gmock/gmock.h>

#include <QCoreApplication>

#include "foundation/errors/exceptions.h"
#include "foundation/files/folders.h"
#include "foundation/files/pathspec.h"
#include "support/run_shell.h"
#include "support/scratch_folder.h"
#include "ui/pictures.h"
#include "ui/ui_text.h"

namespace {

using namespace quorin;

TEST(artwork, pictures_read_back_through_gdal) {
    const test::scratch_folder folder;
    // The tool is looked up relative to the test program, so this path depends on the layout of
    // the build folder.
    const std::string tool = QCoreApplication::applicationDirPath().toStdString() + "/../artwork/render_artwork";
    // Writes a picture three pixels wide and two high with only its upper row painted, so that the
    // lower row shows what becomes of transparent pixels. The path it returns goes into the
    // command line.
    const auto top_half = [&](const std::string& color) {
        return folder.write(color + ".svg",
                            "<svg xmlns='http://www.w3.org/2000/svg' width='3' height='2'>"
                            "<rect width='3' height='1' fill='#" +
                                color + "'/></svg>");
    };
    // The pictures stand side by side: columns 0 to 2 are orange and 3 to 5 white.
    const std::string strip = top_half("ff8010") + " " + top_half("ffffff");
    // Each case names a pixel as column and row, and the channels expected there, one to a line.
    // By default and with "crisp" there are four, alpha last; "on" fills the transparent row with
    // its colour and drops alpha; "gray" leaves one. The size holds for each picture, so with 6x4
    // column 6 is the first of the white one.
    const struct {
        const char *options, *pixel, *channels;
    } cases[] = {
        {"", "2 0", "255\n128\n16\n255\n"},
        {"crisp", "2 1", "0\n0\n0\n0\n"},
        {"on=0000c0", "0 1", "0\n0\n192\n"},
        {"gray size=6x4", "6 1", "255\n"},
    };
    for (const std::string& picture : {folder.path("strip.tga"), folder.path("strip.tif")}) {
        for (const auto& [options, pixel, channels] : cases) {
            // Each case writes the same file anew, so the tool must run before the pixel is read.
            test::shell_output(tool + " " + picture + " " + strip + " " + options);
            EXPECT_EQ(test::shell_output("gdallocationinfo -valonly " + picture + " " + pixel), channels)
                << picture << " " << options;
        }
    }
}

TEST(pictures, the_placeholder_stands_in_for_what_cannot_be_loaded) {
    std::vector<std::string> loaded;
    // The loader is shared by the whole program, so the previous one is kept and put back at the
    // end.
    const auto previous = set_picture_loader([&](const pathspec& file) {
        // Throws before the name is recorded, so the list holds only the files that were found.
        if (!file.exists()) throw file_not_found();
        loaded.emplace_back(file.file_name());
        return QImage(1, 1, QImage::Format_RGB32);
    });
    load_picture("icons/folder.tga", app_folder());
    load_icon("no such icon");
    EXPECT_THAT(loaded, testing::ElementsAre("folder.tga", "_na.tga"));
    // This folder has neither the picture nor a placeholder, so the exception reaches the caller.
    EXPECT_THROW(load_picture("absent.tga", test::scratch_folder().path()), file_not_found);
    // The loader gives a single pixel, yet the icon comes out at 96, so its size does not depend
    // on the file's.
    EXPECT_EQ(load_icon("folder", 2).size(), QSize(96, 96));
    set_picture_loader(previous);
}

TEST(pictures, a_screen_that_scales_gets_the_twin_of_twice_the_size) {
    const test::scratch_folder folder;
    QImage(4, 2, QImage::Format_RGB32).save(to_qt(folder.path("strip.png")));
    QImage(8, 4, QImage::Format_RGB32).save(to_qt(folder.path("strip_2x.png")));
    QImage(3, 3, QImage::Format_RGB32).save(to_qt(folder.path("single.png")));
    // A ratio of 1.5 already takes the twin: a larger picture is scaled down rather than a small
    // one up.
    const struct {
        const char* file;
        double ratio;
        QSize size;
        double picture_ratio;
    } cases[] = {
        {"strip.png", 1, {4, 2}, 1},
        {"strip.png", 1.5, {8, 4}, 2},
        {"strip.png", 2, {8, 4}, 2},
        {"single.png", 2, {3, 3}, 1},  // no twin: the plain picture
    };
    for (const auto& [file, ratio, size, picture_ratio] : cases) {
        const QImage picture = load_picture(file, pathspec(folder.path()), ratio);
        EXPECT_EQ(picture.size(), size) << file << " " << ratio;
        // With a ratio of 2, the twin's 8 by 4 pixels still take up 4 by 2 units in a layout.
        EXPECT_EQ(picture.devicePixelRatio(), picture_ratio) << file << " " << ratio;
    }
}

}  // namespace
