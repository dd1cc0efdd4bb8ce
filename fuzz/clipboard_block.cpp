// Blocks of the clipboard's heightfield format, as any program may offer them: the reader, the elevations and alphas
// that it gives, and the placement of a positioned paste.

#include "document/doc_state.h"
#include "formats/clipboard/clipboard_copy.h"
#include "formats/clipboard/clipboard_hf_format.h"
#include "foundation/tags/root_tag.h"
#include "fuzz_input.h"
#include "georef/coordsys/simple_coordsys.h"
#include "heightfield/grid/paste.h"

namespace {

// Writes the tree's bytes with nothing added, which is the form that the target takes its input
// in. The temporary stream closes the file as the statement ends.
void write_block(const std::filesystem::path& file, const mesaform::doc_state& state) {
    const quorin::root_tag tree = mesaform::heightfield_clipboard_tree(state);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(tree.bytes().data()), static_cast<std::streamsize>(tree.bytes().size()));
}

void write_seeds(const std::filesystem::path& folder) {
    mesaform::doc_state state;
    state.hf.resize(5, 4);
    quorin::fill(state.hf, quorin::whole_grid, 3);
    state.hf.set_elevation_raw(1, 2, -40);
    state.selection.reset_to_heightfield();
    state.set_coordsys(quorin::raster_hf_coordsys());
    write_block(folder / "raster", state);

    // The second seed keeps the grid of the first and changes the coordinate system and the
    // selection.
    quorin::local_hf_coordsys local;
    local.enable_elevation_mapping(true);
    state.set_coordsys(local);
    state.selection.fill_value(quorin::mask_map16::full_value);
    // One post of the 20 differs from the full value around it, so that the alphas vary within a
    // row.
    state.selection.set_value(3, 1, 20000);
    state.selection.update_selection_quietly();
    write_block(folder / "local_with_alpha", state);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::start(argc, argv, fuzz::application_kind::none, write_seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::byte> block = std::as_bytes(fuzz::input(data, size));
    if (!quorin::clipboard_hf_signature_ok(block)) return 0;
    // Built outside fuzz::read, so an exception here ends the run, even one that readers state for
    // damaged input.
    const quorin::root_tag tree(block);
    fuzz::read([&] {
        const quorin::clipboard_hf_format format;
        const auto dataset = format.open_tree(tree);
        dataset->open(false);
        dataset->read_info();
        // One row's buffers serve every row, so their memory grows with the width that read_info
        // found and not with the whole grid.
        std::vector<float> elevations(static_cast<std::size_t>(dataset->width));
        std::vector<float> alphas(elevations.size());
        double sum = 0;
        for (int z = 0; z < dataset->breadth; ++z) {
            dataset->read_paste_row(z, elevations, alphas);
            // The last post of each row is also fetched singly through elevation_at, beside the
            // reading by rows.
            sum += dataset->elevation_at(dataset->width - 1, z) + alphas.back();
        }
        // True only when the sum is NaN, as after a NaN elevation. The lambda ends either way, so
        // the result decides nothing.
        if (sum != sum) return;  // keeps the reads
    });
    return 0;
}
