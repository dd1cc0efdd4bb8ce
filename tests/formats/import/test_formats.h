// Formats of our own for the tests of the dialogs and commands that drive formats: they read from memory and keep what
// is written to them, and they join the program's registry once.
#pragma once

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "document/doc_state.h"
#include "formats/export/export_commands.h"
#include "formats/import/import_command.h"
#include "formats/io/hf_format.h"
#include "formats/io/hf_formats.h"
#include "formats/io/memory_dataset.h"
#include "ui/commands/command_table.h"

namespace test {

// What a kept dataset was given: the samples as the writer received them, row after row.
struct written_output {
    quorin::int_size size;
    // One slot for each cell, at y * width + x. A slot that no tile has covered still holds 0.
    std::vector<double> samples;
    quorin::value_range user_range;
    double void_value = 0;
    bool real_elevations = false;
    std::unique_ptr<quorin::heightfield_coordsys> coordsys;
};

// The last output of each path.
inline std::map<std::string, written_output>& written_outputs() {
    // Built at the first call and kept until the program ends, so an output outlives the test that
    // wrote it. Tests in one process that share a path see each other's records.
    static std::map<std::string, written_output> outputs;
    return outputs;
}

// Writes into the map above instead of a file. write_info has to run before the first filled tile,
// because it gives the record the samples that write_next_tile indexes.
class kept_dataset : public quorin::hf_dataset {
public:
    void set_real_elevations(bool on) override { real_ = on; }
    void write_info() override {
        // A second write to the same path takes the same entry, and the assignment below replaces
        // all of it, so no sample of the earlier output remains.
        written_output& kept = written_outputs()[path];
        // The samples start as zeros. The real-elevations flag, the range and the void value are
        // copied now, so a later change to the dataset does not reach the record.
        kept = {size(), std::vector<double>(size().cell_count()), user_range, void_value,
                real_,  coordsys ? coordsys->clone() : nullptr};
        if (kept.coordsys) kept.coordsys->set_raster_size(size());  // the dataset goes before what it wrote
    }
    // Each call stores the tile it is given, then moves its rectangle on to the next one. A tile
    // without a buffer has nothing to store yet and only gets its extent.
    void write_next_tile(quorin::hf_tile& tile) override {
        if (tile.has_buffer()) {
            written_output& kept = written_outputs()[path];
            const auto samples = tile.samples<double>();
            // Both ends of a tile rectangle are inclusive, hence <= here and in the columns.
            for (int y = tile.rect.top; y <= tile.rect.bottom; ++y) {
                for (int x = tile.rect.left; x <= tile.rect.right; ++x) {
                    // The record is indexed over the whole grid, the tile from its own corner.
                    // With a width of 10 and a tile from 4, 4 to 7, 7, the sample at x 5, y 6 goes
                    // from index 2 * 4 + 1 = 9 to index 6 * 10 + 5 = 65.
                    kept.samples[static_cast<std::size_t>(y) * width + x] =
                        samples[static_cast<std::size_t>(y - tile.rect.top) * tile.rect.width() + x - tile.rect.left];
                }
            }
        }
        set_next_tile_extent(tile);
    }

protected:
    void open_for_writing() override {}

private:
    bool real_ = false;
};

class test_format : public quorin::hf_format {
public:
    // Bits of 0 mean a format without parameters; other values are handed on as bits_per_sample.
    explicit test_format(quorin::hf_format_info info, int bits = 0) : hf_format(std::move(info)), bits_(bits) {}

    std::unique_ptr<quorin::hf_read_params> new_read_params() const override {
        return bits_ ? std::make_unique<quorin::hf_read_params>() : nullptr;
    }
    // Null here goes with the null of new_read_params, so a format has both kinds of parameters or
    // neither. The span is 0 to 255 whatever the bits, which matches the 8 bits that the picture
    // format uses.
    std::unique_ptr<quorin::hf_write_params> new_write_params() const override {
        if (!bits_) return nullptr;
        auto params = std::make_unique<quorin::hf_write_params>();
        params->bits_per_sample = bits_;
        params->span_low = 0;
        params->span_high = 255;
        return params;
    }

protected:
    std::unique_ptr<quorin::hf_dataset> new_dataset() const override { return std::make_unique<kept_dataset>(); }

private:
    int bits_;
};

namespace ids {
// The registry throws on a repeated id, so these must differ from each other and from the built-in
// ones.
inline constexpr quorin::data_format_id terrain{9301};    // elevations, read and write, voids, real units
inline constexpr quorin::data_format_id picture{9302};    // levels with parameters, category raw
inline constexpr quorin::data_format_id folder{9303};     // a dataset folder, read only
inline constexpr quorin::data_format_id undefined{9304};  // no unit category
inline constexpr quorin::data_format_id hgt_like{9305};   // "hgt", read only
}  // namespace ids

inline void register_test_formats() {
    // The initializer of a local static runs once, so each test can call this function. Adding a
    // format again would throw for its duplicate id.
    static const bool done = [] {
        using quorin::access_mode;
        using quorin::unit_category;
        auto& registry = quorin::hf_formats::instance();
        registry.add(
            std::make_unique<test_format>(quorin::hf_format_info{.id = ids::terrain,
                                                                 .extension = "ter",
                                                                 .file_patterns = "*.ter",
                                                                 .name = "Terrain",
                                                                 .description = "Test terrain",
                                                                 .access = access_mode::read_write,
                                                                 .has_void_value = true,
                                                                 .elev_unit_category = unit_category::real_only,
                                                                 .has_elev_coordsys = true,
                                                                 .written_void_value = -32767}));
        registry.add(std::make_unique<test_format>(quorin::hf_format_info{.id = ids::picture,
                                                                          .extension = "pic",
                                                                          .file_patterns = "*.pic",
                                                                          .name = "Picture",
                                                                          .description = "Test picture",
                                                                          .access = access_mode::read_write,
                                                                          .elev_unit_category = unit_category::raw},
                                                   8));
        registry.add(std::make_unique<test_format>(quorin::hf_format_info{.id = ids::folder,
                                                                          .file_patterns = "*",
                                                                          .name = "Folder",
                                                                          .description = "Test folder",
                                                                          .access = access_mode::read_only,
                                                                          .path_is_folder = true,
                                                                          .has_elev_coordsys = true}));
        // The unit category is left out and keeps the default of hf_format_info.
        registry.add(std::make_unique<test_format>(quorin::hf_format_info{.id = ids::undefined,
                                                                          .extension = "und",
                                                                          .file_patterns = "*.und",
                                                                          .name = "Undefined",
                                                                          .access = access_mode::read_write,
                                                                          .has_elev_coordsys = true}));
        registry.add(std::make_unique<test_format>(quorin::hf_format_info{.id = ids::hgt_like,
                                                                          .extension = "hgt",
                                                                          .file_patterns = "*.hgt",
                                                                          .name = "Tiles",
                                                                          .access = access_mode::read_only,
                                                                          .has_elev_coordsys = true}));
        return true;
    }();
    (void)done;
}

// The document's elevations in its own unit, to four decimals.
inline std::vector<std::vector<float>> real_rows_of(const mesaform::doc_state& state) {
    // Needs a state whose coordinate system has an elevation part, as both pointers are
    // dereferenced here.
    const quorin::elevation_coordsys& mapping = *state.coordsys()->elevation();
    std::vector<std::vector<float>> rows;
    for (int y = 0; y < state.hf.breadth(); ++y) {
        rows.emplace_back();
        // Scale first, then base: a raw 1234 with scale 0.1 and base 100 gives 223.4. Rounding
        // removes the noise of the float arithmetic, so tests can compare with plain decimals.
        for (const float raw : state.hf.row(y))
            rows.back().push_back(static_cast<float>(std::round((raw * mapping.scale() + mapping.base()) * 1e4) / 1e4));
    }
    return rows;
}

// Import, Export and Convert, in the program's table.
inline void add_format_commands() {
    // A second registration is skipped for both sets: the presence of file.import stands for the
    // export commands as well.
    if (quorin::commands().contains("file.import")) return;
    mesaform::add_import_commands(quorin::commands());
    mesaform::add_export_commands(quorin::commands());
}

}  // namespace test
