// Render-style files, and the lines that a style adds to an exported scene.

#include "foundation/archive/chunkfile.h"
#include "foundation/errors/exceptions.h"
#include "foundation/files/safe_save.h"
#include "foundation/text/pov_text.h"
#include "settings/styles/view_aspects.h"

namespace mesaform {
namespace {

constexpr std::string_view signature = "rsty";
constexpr int current_version = 1;

constexpr std::string_view light_comment =
    "// Light source. If you are having trouble seeing the heightfield,\r\n"
    "// try repositioning the light object.\r\n";

std::string color_text(const quorin::_RGBcolor& color) {
    return quorin::format_vector3({color.r, color.g, color.b});
}

}  // namespace

void view_aspects::exchange_file(const quorin::pathspec& path, bool storing) {
    quorin::chunkfile file;
    if (storing) {
        quorin::safe_save save(file, path);
        file.write_header(signature, current_version);
        store(file);
        save.commit();
        return;
    }

    file.open(path, "rb");
    const int version = file.read_header(signature);
    if (version > current_version) throw quorin::bad_fileversion();
    if (version == current_version) {
        load(file);
    } else {
        load_legacy(file, {}, version);
    }
}

void object_view_aspects::write_povray_light(quorin::diskfile& file, float scale) const {
    file.puts(light_comment);
    file.printf("light_source { %s color rgb %s }\r\n", quorin::format_vector3(light_position * scale).c_str(),
                color_text(light_color).c_str());
}

void object_view_aspects::write_polyray_light(quorin::diskfile& file, float scale) const {
    file.puts(light_comment);
    file.printf("light %s, %s\r\n", color_text(light_color).c_str(),
                quorin::format_vector3(light_position * scale).c_str());
}

}  // namespace mesaform
