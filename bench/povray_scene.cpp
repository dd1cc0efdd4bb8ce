/*
 * Sets up a POV-Ray rendering of a height field and times it. The constructor makes a folder,
 * writes the terrain into it as a 16-bit picture and then a scene file that refers to that picture
 * by its bare name. run() starts the povray program in that folder through a shell, collects its
 * output and picks the trace time out of the text. The folder is the state that these steps share:
 * the picture and the scene must be complete before run(), the rendered image lands beside them,
 * and the destructor removes the lot.
 */
#include "povray_scene.h"

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <locale>
#include <regex>
#include <string>
#include <system_error>
#include <vector>

#include "georef/gdal_setup.h"
#include "heightfield/heightfield.h"
#include "images/gdal/gdal_files.h"

namespace bench {
namespace {

// Lets a vector be streamed in POV-Ray's notation, as <1, 2.5, -3>. It holds a reference, so use
// it within the expression that makes it.
struct pov_vector {
    const quorin::FVector& v;
};
std::ostream& operator<<(std::ostream& out, pov_vector vector) {
    return out << '<' << vector.v.x << ", " << vector.v.y << ", " << vector.v.z << '>';
}

// POV-Ray's height field spans the unit square from the picture's bottom left corner: its first row lies at z = 1,
// as the grid's first row lies at the far edge of our scene. It cuts each cell along the other diagonal than ours,
// though, which rough ground shows along every ridge; so the picture holds the grid mirrored left to right, and the
// scene mirrors it back, which puts the cut where ours lies.
void write_terrain_png(const quorin::heightfield& terrain, const std::filesystem::path& file) {
    const int width = terrain.width();
    const int breadth = terrain.breadth();
    const float lowest = terrain.current_min();
    // The lower bound keeps flat ground from dividing by zero; each of its levels then comes out
    // as 0.
    const float span = std::max(terrain.current_max() - lowest, 1e-6f);
    std::vector<std::uint16_t> levels(static_cast<std::size_t>(width) * static_cast<std::size_t>(breadth));
    for (int row = 0; row < breadth; ++row) {
        for (int column = 0; column < width; ++column) {
            // Stretches the terrain's range over all 16 bits, with 0.5 added to round: in a range
            // of 0 to 500, an elevation of 250 becomes 32768 and 500 becomes 65535. The terrain's
            // stored range must be up to date, or levels would fall outside the type.
            levels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(column)] =
                static_cast<std::uint16_t>((terrain.elevation(width - 1 - column, row) - lowest) / span * 65535 + 0.5f);
        }
    }
    const quorin::gdal_file memory = quorin::create_with_driver("MEM", "", {width, breadth}, 1, GDT_UInt16);
    quorin::check_gdal(memory->RasterIO(GF_Write, 0, 0, width, breadth, levels.data(), width, breadth, GDT_UInt16, 1,
                                        nullptr, 0, 0, 0, nullptr));
    GDALDriver& png = *quorin::use_gdal_driver("PNG");
    GDALClose(png.CreateCopy(file.c_str(), memory.get(), FALSE, nullptr, nullptr, nullptr));
}

}  // namespace

mesaform::raytracer::camera_vectors povray_camera(const mesaform::raytracer& tracer, QSize picture) {
    mesaform::raytracer::camera_vectors camera = tracer.perspective_camera();
    // `right` and `up` span the whole picture, so half a pixel is 0.5 over the pixel count: 1/3840
    // of `right` and 1/2160 of `up` at 1920 x 1080. The shift goes left and up, from the centre to
    // the corner.
    camera.direction = camera.direction - camera.right * (0.5f / static_cast<float>(picture.width())) +
                       camera.up * (0.5f / static_cast<float>(picture.height()));
    return camera;
}

// The folder is named after the process, so two of these alive at once in one process would share
// it, and the first to go would delete it for both.
povray_scene::povray_scene(const quorin::heightfield& terrain, const mesaform::raytracer& tracer, QSize picture,
                           const quorin::FVector& light, povray_look look)
    : folder_(std::filesystem::temp_directory_path() / ("mesaform_povray_" + std::to_string(getpid()))),
      picture_(picture) {
    std::filesystem::create_directories(folder_);
    write_terrain_png(terrain, folder_ / "terrain.png");

    const mesaform::raytracer::camera_vectors camera = povray_camera(tracer, picture);
    const float half_width = static_cast<float>(terrain.width() - 1) / 2;
    const float half_breadth = static_cast<float>(terrain.breadth() - 1) / 2;
    const float lowest = terrain.current_min();
    const float span = std::max(terrain.current_max() - lowest, 1e-6f);
    const bool lit = look == povray_look::lit;

    std::ofstream pov(folder_ / "scene.pov");
    // The scene needs a point as decimal mark and no digit grouping, whatever the global locale;
    // nine digits carry a float without loss.
    pov.imbue(std::locale::classic());
    pov.precision(9);
    // The negative x scale mirrors the picture back. For a grid 1024 wide, x runs from 0 to -1023
    // and, moved by 511.5, from 511.5 to -511.5. Heights from 0 to 1 are scaled by the span and
    // raised by the lowest elevation, which undoes the stretching of the levels.
    pov << "camera { perspective location " << pov_vector{camera.location} << " direction "
        << pov_vector{camera.direction} << " right " << pov_vector{camera.right} << " up " << pov_vector{camera.up}
        << " }\n"
        << "light_source { " << pov_vector{light} << " color rgb 1 shadowless }\n"
        << "background { color rgb " << (lit ? "<0.294, 0.78, 0.961>" : "<0, 0, 1>") << " }\n"
        << "height_field { png \"terrain.png\" smooth\n"
        << (lit ? "  pigment { color rgb 1 } finish { ambient 0 diffuse 1 }\n"
                : "  pigment { color rgb <1, 0, 0> } finish { ambient 1 diffuse 0 }\n")
        << "  scale <" << 1 - terrain.width() << ", " << span << ", " << terrain.breadth() - 1 << "> translate <"
        << half_width << ", " << lowest << ", " << -half_breadth << "> }\n";
}

povray_scene::~povray_scene() {
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::optional<std::pair<double, double>> povray_scene::run(int threads) const {
    // Display and antialiasing are off. The error stream is merged in, because POV-Ray prints its
    // statistics there.
    const std::string command = "cd '" + folder_.string() + "' && povray -D -A +WT" + std::to_string(threads) + " +W" +
                                std::to_string(picture_.width()) + " +H" + std::to_string(picture_.height()) +
                                " +Iscene.pov +Oscene_out.png 2>&1";
    const auto started = std::chrono::steady_clock::now();
    FILE* output = popen(command.c_str(), "r");
    if (!output) return std::nullopt;
    std::string text;
    // Read to the end before pclose, or povray could block on a full pipe.
    char buffer[4096];
    while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, output)) text.append(buffer, read);
    const int status = pclose(output);
    const double whole = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::smatch found;
    // A failed cd, a missing program and a failed rendering all end in a non-zero status. From
    // "Trace Time: 0 hours 0 minutes 2 seconds (2.345 seconds)" the pattern takes 2.345.
    if (status != 0 || !std::regex_search(text, found, std::regex(R"(Trace Time:[^(]*\(([0-9.]+) seconds\))"))) {
        return std::nullopt;
    }
    return std::pair{whole, std::stod(found[1].str())};
}

}  // namespace bench
