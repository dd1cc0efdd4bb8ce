// Document files (*.ter) of every version, and Terragen terrains.

#include "document/doc.h"
#include "fuzz_input.h"
#include "georef/coordsys/simple_coordsys.h"

namespace {

// One shader that the document may name, so that its stored settings are read too.
constexpr std::string_view known_shader = "Fuzz Colorizer";
constexpr std::size_t known_shader_size = 12;

std::optional<mesaform::shader_settings> find_shader(std::string_view name) {
    if (name != known_shader) return std::nullopt;
    return mesaform::shader_settings(known_shader_size, "shader settings");
}

std::string word_bytes(std::initializer_list<std::int32_t> words) {
    return {reinterpret_cast<const char*>(words.begin()), words.size() * sizeof(std::int32_t)};
}

void write_seeds(const std::filesystem::path& folder) {
    mesaform::doc document;
    document.hf.post(3, 4) = 12;
    document.save_as((folder / "new.ter").string());

    // The settings that a document keeps beside its grid, away from their defaults: renderer and disk render
    // settings with a shader and masks, gridlines, the camera kept above ground, and a mapped elevation.
    mesaform::doc settled;
    settled.hf.resize(6, 5);
    settled.hf.post(2, 2) = -30;
    quorin::local_hf_coordsys local;
    local.enable_elevation_mapping(true);
    settled.set_coordsys(local);
    mesaform::raytracer_settings& rt = settled.raytracer;
    rt.sky = mesaform::sky_shape::plane;
    rt.samples_per_side = 3;
    rt.shadows = true;
    rt.mask(mesaform::rendermask_use::hf_coloring).in_use = true;
    rt.mask(mesaform::rendermask_use::hf_coloring).follows_selection = true;
    rt.mask(mesaform::rendermask_use::water_bumpmapping).inverted = true;
    rt.shaders.assign(mesaform::shader_kind::colorizer, mesaform::shader_slot::heightfield,
                      mesaform::default_attachment(known_shader));
    settled.gridlines.min_device_spacing = 40;
    settled.gridlines.has_significant = true;
    settled.gridlines.thousands_separator = true;
    settled.stay_above.active = true;
    settled.save_as((folder / "settled.ter").string());

    // The raw layout before chunk files: version, size, 56 bytes of settings, then 16.16 posts by columns.
    const std::string raw = "trrn\2" + word_bytes({3, 2}) + std::string(56, '\0') + word_bytes({1, 2, 3, 4, 5, 6});
    std::ofstream(folder / "raw.ter", std::ios::binary) << raw;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    mesaform::set_shader_lookup(find_shader);
    fuzz::start(argc, argv, fuzz::application_kind::widgets, write_seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::input_file("input.ter", fuzz::input(data, size));
    fuzz::read([&] {
        mesaform::doc document;
        document.open(path);

        // What opened must save, and open again as the same grid and markers: else the next opening loses it.
        const std::string again_path = fuzz::input_file("again.ter", {});
        document.save_as(again_path);
        mesaform::doc again;
        try {
            again.open(again_path);
        } catch (...) {
            __builtin_trap();
        }
        if (again.hf.size() != document.hf.size() || again.markers.count() != document.markers.count()) {
            __builtin_trap();
        }
    });
    return 0;
}
