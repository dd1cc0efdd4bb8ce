// A heightfield on the clipboard, read like a file: the tag tree that Copy writes, or one that another program wrote.
//
// The block is outside input. Its sizes are checked against the data that it carries before anything is allocated, and
// a block that fails any check changes nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "document/selection/paste_source.h"
#include "formats/io/hf_dataset.h"

namespace quorin {

class root_tag;

// The widest and longest heightfield that crosses the clipboard, also when another program offers it.
constexpr int largest_clipboard_side = 32767;

// At least 44 bytes, beginning with "hf10".
bool clipboard_hf_signature_ok(std::span<const std::byte> block);

// Not in the registry of formats: the clipboard commands make one where they need it.
class clipboard_hf_format : public hf_format {
public:
    clipboard_hf_format();

    static const char* kind_name() { return "clipboard"; }

    // A dataset over the tree, which must outlive it.
    std::unique_ptr<class clipboard_hf_dataset> open_tree(const root_tag& tree) const;

protected:
    std::unique_ptr<hf_dataset> new_dataset() const override;
};

class clipboard_hf_dataset : public hf_dataset, public mesaform::paste_source {
public:
    static constexpr double clipboard_void_value = -1e30;

    void set_tree(const root_tag& tree) { tree_ = &tree; }

    // Throws "bad version", "bad pixel depth", "unsupported read offset", "bad dimensions" or "bad coordsys" as texts,
    // "unknown geometry code" and a sample that is no finite number as a general_error, as does an item of the wrong
    // size.
    void read_info() override;
    void fetch_tile(hf_tile& tile) override;
    bool is_in_memory() const override { return true; }
    std::string name() const override { return clipboard_hf_format::kind_name(); }

    double elevation_at(int x, int z) const;
    // 1 outside the alpha rectangle, and everywhere when there is none.
    double alpha_at(int x, int z) const;
    bool has_alpha() const { return !alpha_.data.empty(); }

    // Reads a whole row of raw samples.
    void read_row(int z, std::span<float> samples) const;

    quorin::int_size paste_size() const override { return {width, breadth}; }
    const heightfield_coordsys& paste_coordsys() const override { return *coordsys; }
    void read_paste_row(int row, std::span<float> elevations, std::span<float> alphas) const override;

protected:
    void open_for_reading() override;
    void close_after_reading() override {}

private:
    struct alpha_plane {
        std::span<const std::byte> data;
        int_rect rect;  // within the heixels
        int bytes_per_sample = 0;
        double scale = 0;
    };

    void read_alpha(int columns, int rows);
    void refuse_non_finite_samples() const;
    void read_georeference();
    std::unique_ptr<heightfield_coordsys> sized_coordsys(double size_width, double span, double size_breadth) const;

    const root_tag* tree_ = nullptr;
    std::span<const std::byte> heixels_;
    int depth_ = 0;
    value_type stored_type_ = value_type::none;
    std::size_t row_stride_ = 0;
    alpha_plane alpha_;
};

}  // namespace quorin
