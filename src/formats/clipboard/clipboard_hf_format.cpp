/*
 * Turns a tag tree from the clipboard into a heightfield dataset that can be read by tile, by row
 * or by single sample. The tree is attached first, then open checks its version, and read_info
 * checks the sample format, the sizes, the alpha plane and the coordinate system, filling the
 * fields on which the readers rely. Samples and alphas stay where they are in the tree's bytes and
 * are converted only when they are read. The readers do no checks of their own on rows and
 * columns, so they may be called only after read_info has succeeded and with posts inside the
 * grid.
 */
#include "formats/clipboard/clipboard_hf_format.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "foundation/errors/exceptions.h"
#include "foundation/numbers/finite_samples.h"
#include "foundation/numbers/to_float.h"
#include "foundation/system/strips.h"
#include "foundation/tags/root_tag.h"
#include "foundation/text/format_text.h"
#include "georef/coordsys/dem_coordsys.h"
#include "georef/coordsys/elevation_coordsys.h"
#include "georef/coordsys/simple_coordsys.h"

namespace quorin {
namespace {

constexpr std::size_t shortest_block = 44;
constexpr std::string_view signature = "hf10";
constexpr int wkt_format = 0;
// Stands for a size item that is absent. Being negative, it fails the "> 0" tests in
// read_georeference, so a single absent size is enough to rule out the sized system.
constexpr double no_size = -1;

// The stored number is cast to this type unchecked. Another value, such as 2, matches neither name
// and reaches the last branch of read_georeference, which throws.
enum class geometry_code : std::int32_t { unprojected = 0, projected = 1 };

[[noreturn]] void refuse(const char* text) {
    throw text_error(text);
}

// Floating samples are decided by depth alone; the other two arguments then have no effect.
// fraction_bits matters only for signed 32-bit samples: 16 gives fixed_16_16, while the same block
// marked unsigned gives uint32. Every depth accepted here is a multiple of 8, so depth_ / 8 is
// later an exact number of bytes.
value_type type_of_samples(int depth, bool floating, bool is_unsigned, int fraction_bits) {
    if (floating) {
        if (depth == 32) return value_type::float32;
        if (depth == 64) return value_type::float64;
        refuse("bad pixel depth");
    }
    switch (depth) {
        case 8: return is_unsigned ? value_type::uint8 : value_type::int8;
        case 16: return is_unsigned ? value_type::uint16 : value_type::int16;
        case 24: return is_unsigned ? value_type::uint24 : value_type::int24;
        case 32:
            if (!is_unsigned && fraction_bits == 16) return value_type::fixed_16_16;
            return is_unsigned ? value_type::uint32 : value_type::int32;
        default: refuse("bad pixel depth");
    }
}

// Takes 64 bits and admits 1 to 32767, so a side that passes can be cast to int without loss.
bool is_side(std::int64_t side) {
    return side > 0 && side <= largest_clipboard_side;
}

// The bytes that a rectangle of samples needs, in 64 bits, which no pair of sides can overflow.
std::uint64_t bytes_for(std::int64_t columns, std::int64_t rows, int bytes_per_sample) {
    // Both sides must have passed is_side, since a negative one would become a huge unsigned
    // number. The largest case, 32767 x 32767 samples of 8 bytes, is 8589410312 bytes, more than
    // 32 bits hold.
    return static_cast<std::uint64_t>(columns) * static_cast<std::uint64_t>(rows) *
           static_cast<std::uint64_t>(bytes_per_sample);
}

}  // namespace

bool clipboard_hf_signature_ok(std::span<const std::byte> block) {
    // The size is tested first, so that memcmp never reads beyond a block shorter than the
    // signature.
    return block.size() >= shortest_block && std::memcmp(block.data(), signature.data(), signature.size()) == 0;
}

clipboard_hf_format::clipboard_hf_format()
    : hf_format({.id = data_format_id::none,
                 .name = "Clipboard",
                 .description = "Mesaform clipboard format",
                 .access = access_mode::read_only,
                 .has_void_value = true,
                 .elev_unit_category = unit_category::undefined,
                 .has_elev_coordsys = true}) {}

std::unique_ptr<hf_dataset> clipboard_hf_format::new_dataset() const {
    return std::make_unique<clipboard_hf_dataset>();
}

std::unique_ptr<clipboard_hf_dataset> clipboard_hf_format::open_tree(const root_tag& tree) const {
    std::unique_ptr<hf_dataset> opened = open(pathspec());
    // The downcast relies on open returning what new_dataset made, which is a
    // clipboard_hf_dataset. The tree is attached only after that, so the caller still has to open
    // the dataset for reading and then call read_info.
    std::unique_ptr<clipboard_hf_dataset> dataset(static_cast<clipboard_hf_dataset*>(opened.release()));
    dataset->set_tree(tree);
    return dataset;
}

void clipboard_hf_dataset::open_for_reading() {
    if (!tree_) throw invalid_argument();
    // A tree without a version item reads as 1 and is refused: version 0 has to be stated.
    if (tree_->read_int32("header/version", 1) != 0) refuse("bad version");
}

void clipboard_hf_dataset::read_info() {
    if (!tree_) throw invalid_argument();
    const root_tag& tree = *tree_;
    // Absent data becomes an empty span, which the size test below refuses, because even a 1 x 1
    // grid needs a byte.
    heixels_ = tree.find("body/heixels/data").value_or(std::span<const std::byte>());
    // Held in 64 bits because these numbers are multiplied by the depth before is_side has limited
    // them.
    const std::int64_t columns = tree.read_int32("body/heixels/extents/width", 0);
    const std::int64_t rows = tree.read_int32("body/heixels/extents/breadth", 0);
    depth_ = tree.read_int32("body/heixels/format/depth", 0);
    if (depth_ < 8) refuse("bad pixel depth");

    const bool floating = tree.read_int32("body/heixels/format/fp", 0) != 0;
    const bool is_unsigned = tree.read_int32("body/heixels/format/unsigned", 0) != 0;
    const int fraction_bits = tree.read_int32("body/heixels/format/fracsize", 0);

    const std::int64_t first = tree.read_int32("body/heixels/readoffsets/first", 0);
    const std::int64_t column_step = tree.read_int32("body/heixels/readoffsets/column", depth_);
    constexpr std::string_view row_path = "body/heixels/readoffsets/row";
    const std::int64_t row_step = tree.find(row_path) ? tree.read_int32(row_path, 0) : column_step * columns;
    // Offsets count bits, and only tightly packed rows pass: 100 columns of 24 bits need a first
    // offset of 0, a column step of 24 and a row step of 2400. This is what lets row_stride_ be
    // computed from the width alone. An absent row step is derived from the column step.
    if (first != 0 || column_step != depth_ || row_step != depth_ * columns) refuse("unsupported read offset");

    stored_type_ = type_of_samples(depth_, floating, is_unsigned, fraction_bits);
    // The order of the tests matters: bytes_for runs only on sides already known to be in range.
    // Data longer than needed is accepted, and the surplus is never read.
    if (!is_side(columns) || !is_side(rows) || heixels_.size() < bytes_for(columns, rows, depth_ / 8)) {
        refuse("bad dimensions");
    }
    // The sides are passed as arguments because the dataset's own size is set only afterwards.
    read_alpha(static_cast<int>(columns), static_cast<int>(rows));

    set_size({static_cast<int>(columns), static_cast<int>(rows)});
    row_stride_ = static_cast<std::size_t>(columns) * (depth_ / 8);
    // Needs the size and the stride set above, and has to come before read_georeference, where a
    // NaN or an infinity would spoil the lowest and highest sample that sized_coordsys looks for.
    refuse_non_finite_samples();
    void_value = clipboard_void_value;
    // Tiles are delivered as floats whatever stored_type_ is; read_row converts.
    sample_type = value_type::float32;
    read_georeference();
}

// Starts by clearing the old plane, so a tree without alpha data leaves none. Absent items default
// to a plane of 8 bits that covers the heixels exactly. The rectangle is not clipped to the grid:
// it may start at a negative offset or reach past the far edge, and fetch_tile takes the overlap.
void clipboard_hf_dataset::read_alpha(int heixel_columns, int heixel_rows) {
    const root_tag& tree = *tree_;
    alpha_ = {};
    const std::optional<std::span<const std::byte>> data = tree.find("body/alpha/data");
    if (!data) return;
    const std::int64_t columns = tree.read_int32("body/alpha/extents/width", heixel_columns);
    const std::int64_t rows = tree.read_int32("body/alpha/extents/breadth", heixel_rows);
    const std::int64_t left = tree.read_int32("body/alpha/extents/offsets/column", 0);
    const std::int64_t top = tree.read_int32("body/alpha/extents/offsets/row", 0);
    const int depth = tree.read_int32("body/alpha/format/depth", 8);
    if (depth != 8 && depth != 16) refuse("bad pixel depth");
    const int bytes_per_sample = depth / 8;
    // In 64 bits, abs is defined even for the lowest 32-bit number. With offsets and sides limited
    // to 32767, the far edge is at most 32767 + 32767 - 1 = 65533, which fits an int.
    if (!is_side(columns) || !is_side(rows) || std::abs(left) > largest_clipboard_side ||
        std::abs(top) > largest_clipboard_side || data->size() < bytes_for(columns, rows, bytes_per_sample)) {
        refuse("bad dimensions");
    }
    const auto column = static_cast<int>(left);
    const auto row = static_cast<int>(top);
    // The rectangle's right and bottom are inclusive: offset 10 and width 5 cover columns 10 to
    // 14. The scale maps the largest stored value, 255 or 65535, to 1.
    alpha_ = {.data = *data,
              .rect = {column, row, column + static_cast<int>(columns) - 1, row + static_cast<int>(rows) - 1},
              .bytes_per_sample = bytes_per_sample,
              .scale = depth == 8 ? 1.0 / 255 : 1.0 / 65535};
}

// Picks one of four systems: the projected one from its text, a plane in metres if all three sizes
// are positive, a raster one if the units are pixels, and a local one otherwise. The first, third
// and fourth then take their units, scale and offsets from the tree.
void clipboard_hf_dataset::read_georeference() {
    const root_tag& tree = *tree_;
    const auto geometry = static_cast<geometry_code>(tree.read_int32("body/coordsys/geometry", 0));
    const auto pixel_units = static_cast<std::uint32_t>(
        tree.read_int32("body/coordsys/pixelmapping/units", static_cast<std::int32_t>(measurement::pixel().code)));
    const double size_width = tree.read_float64("body/heixels/extents/size/width", no_size);
    const double size_span = tree.read_float64("body/heixels/extents/size/span", no_size);
    const double size_breadth = tree.read_float64("body/heixels/extents/size/breadth", no_size);

    std::unique_ptr<heightfield_coordsys> system;
    bool sized = false;
    if (geometry == geometry_code::projected) {
        const std::optional<std::span<const std::byte>> text = tree.find("body/coordsys/projection/data");
        // An absent format item reads as 1000, which is not wkt_format, so a projected block must
        // name its format as well as carry a text.
        if (tree.read_int32("body/coordsys/projection/format", 1000) != wkt_format || !text || text->empty()) {
            refuse("bad coordsys");
        }
        auto projected = std::make_unique<dem_coordsys>();
        // The item's bytes need not end in a zero, but set_wkt takes a C string; the copy supplies
        // the ending.
        const std::string wkt(reinterpret_cast<const char*>(text->data()), text->size());
        try {
            projected->set_wkt(wkt.c_str());
        } catch (const exception&) {
            refuse("bad coordsys");
        }
        system = std::move(projected);
    } else if (geometry == geometry_code::unprojected) {
        sized = size_width > 0 && size_span > 0 && size_breadth > 0;
        if (sized) {
            system = sized_coordsys(size_width, size_span, size_breadth);
        } else if (pixel_units == measurement::pixel().code) {
            system = std::make_unique<raster_hf_coordsys>();
        } else {
            system = std::make_unique<local_hf_coordsys>();
        }
    } else {
        throw general_error("unknown geometry code");
    }

    system->set_raster_size({width, breadth});
    // sized_coordsys has already set units, scale, origin and spacing from the sizes, and the
    // tree's items would overwrite them.
    if (!sized) {
        system->enable_elevation_mapping(true);
        elevation_coordsys& mapping = *system->elevation();
        const auto altitude_units = static_cast<std::uint32_t>(
            tree.read_int32("body/coordsys/altitude/units", static_cast<std::int32_t>(measurement::pixel().code)));
        try {
            mapping.set_units(measurement::find_unit_by_code_value(altitude_units));
            if (system->has_ground_coordinates()) {
                system->set_linear_unit(measurement::find_unit_by_code_value(pixel_units));
            }
        } catch (const text_error&) {
            refuse("bad coordsys");
        }
        mapping.set_scale(tree.read_float64("body/coordsys/altitude/scale", 1));
        mapping.set_base(tree.read_float64("body/coordsys/altitude/offset", 0));
        if (system->has_ground_coordinates()) {
            system->set_origin_x(tree.read_float64("body/coordsys/pixelmapping/transform/origin/x", 0));
            system->set_origin_z(tree.read_float64("body/coordsys/pixelmapping/transform/origin/z", 0));
            system->set_spacing_x(tree.read_float64("body/coordsys/pixelmapping/transform/scale/x", 1));
            system->set_spacing_z(tree.read_float64("body/coordsys/pixelmapping/transform/scale/z", 1));
        }
    }
    // Ownership passes to the dataset here and system is null afterwards, so the last checks go
    // through coordsys. validate stands outside the try, so what it throws keeps its own text.
    adopt_coordsys(std::move(system));
    coordsys->validate();
    try {
        coordsys->prepare();
    } catch (const text_error&) {
        refuse("bad coordsys");
    }
}

// A plane in metres of the given size, whose elevations span `span` from the lowest sample to the highest.
std::unique_ptr<heightfield_coordsys> clipboard_hf_dataset::sized_coordsys(double size_width, double span,
                                                                           double size_breadth) const {
    // The bounds start inverted, so the first sample replaces both. lowest() is needed for the
    // upper one, as min() of a float is a small positive number.
    float lowest = std::numeric_limits<float>::max();
    float highest = std::numeric_limits<float>::lowest();
    std::vector<float> samples(static_cast<std::size_t>(width));
    for (int z = 0; z < breadth; ++z) {
        read_row(z, samples);
        for (const float sample : samples) {
            lowest = std::min(lowest, sample);
            highest = std::max(highest, sample);
        }
    }
    auto system = std::make_unique<local_hf_coordsys>();
    system->set_raster_size({width, breadth});
    system->set_linear_unit(measurement::meter());
    system->enable_elevation_mapping(true);
    elevation_coordsys& mapping = *system->elevation();
    mapping.set_units(measurement::meter());
    // Samples from 100 to 300 with a span of 50 give 50 / 200 = 0.25. A flat grid gets 1 instead
    // of a division by zero, and the cast keeps the difference of two large floats from
    // overflowing.
    mapping.set_scale(highest > lowest ? span / (static_cast<double>(highest) - lowest) : 1);
    mapping.set_base(0);
    system->set_origin_x(0);
    system->set_origin_z(0);
    // The size runs from the first post to the last, so 101 columns over 1000 m are 100 gaps of 10
    // m. max keeps the divisor at 1 for a single column.
    system->set_spacing_x(size_width / std::max(width - 1, 1));
    system->set_spacing_z(size_breadth / std::max(breadth - 1, 1));
    return system;
}

// Always starts at column 0 and fills at most width samples; a longer span keeps its old values
// beyond that.
void clipboard_hf_dataset::read_row(int z, std::span<float> samples) const {
    const std::byte* first = heixels_.data() + row_stride_ * static_cast<std::size_t>(z);
    const std::size_t count = std::min(samples.size(), static_cast<std::size_t>(width));
    if (stored_type_ == value_type::float32) {
        std::memcpy(samples.data(), first, count * sizeof(float));
        return;
    }
    const int step = depth_ / 8;
    for (std::size_t x = 0; x < count; ++x) samples[x] = to_float(load_typed(stored_type_, first + x * step));
}

// Another program may offer a NaN or an infinity among its floats. No post can take one, and no limit can hold it, so
// the block is refused as pasted text with such a value is. A float64 too large for a float is finite: it is read as
// the largest float, which the limits then clamp.
void clipboard_hf_dataset::refuse_non_finite_samples() const {
    // Integer and fixed-point samples have no NaN or infinity, so they need no scan.
    if (stored_type_ != value_type::float32 && stored_type_ != value_type::float64) return;
    // Each row is tested without a branch, so that many samples go at a time, and the rows are shared by the cores;
    // only a row that was found to hold such a value is searched again, for the words.
    std::vector<char> is_damaged(static_cast<std::size_t>(breadth));
    for_each_row(int_rect::of_size({width, breadth}), nullptr, [&](int z) {
        const std::span<const std::byte> row = heixels_.subspan(row_stride_ * static_cast<std::size_t>(z), row_stride_);
        // Each row writes only its own char, so the cores need no lock. Elements of a vector<bool>
        // share words, and such writes would race.
        is_damaged[static_cast<std::size_t>(z)] = holds_non_finite(row, static_cast<std::size_t>(depth_ / 8));
    });
    // Searching from the top makes the message name the first damaged row, whichever core finished
    // first.
    const auto damaged = std::ranges::find(is_damaged, 1);
    if (damaged == is_damaged.end()) return;
    const int z = static_cast<int>(damaged - is_damaged.begin());
    for (int x = 0; x < width; ++x) {
        const double value = elevation_at(x, z);
        if (std::isfinite(value)) continue;
        throw general_error(
            format_text("the value %g in row %d, column %d of the clipboard heightfield is not a finite number", value,
                        z + 1, x + 1));
    }
}

// Skips to_float, so the value keeps its precision: a 32-bit integer of 16777217 comes back whole,
// though a float cannot hold it.
double clipboard_hf_dataset::elevation_at(int x, int z) const {
    const std::byte* sample =
        heixels_.data() + row_stride_ * static_cast<std::size_t>(z) + static_cast<std::size_t>(x) * (depth_ / 8);
    return load_typed(stored_type_, sample);
}

double clipboard_hf_dataset::alpha_at(int x, int z) const {
    if (alpha_.data.empty() || !alpha_.rect.contains(x, z)) return 1;
    // The index counts within the alpha rectangle, not the grid. With left 10, top 20 and width 5,
    // post (12, 21) is sample 1 * 5 + 2 = 7, at byte 14 if samples have 16 bits.
    const std::size_t index = static_cast<std::size_t>(z - alpha_.rect.top) * alpha_.rect.width() +
                              static_cast<std::size_t>(x - alpha_.rect.left);
    const std::byte* sample = alpha_.data.data() + index * alpha_.bytes_per_sample;
    if (alpha_.bytes_per_sample == 1) return std::to_integer<int>(*sample) * alpha_.scale;
    std::uint16_t value = 0;
    // Copied by bytes, because the data may begin at an odd address.
    std::memcpy(&value, sample, sizeof value);
    return value * alpha_.scale;
}

// Reads each row whole into a buffer and copies the tile's columns from it, since read_row cannot
// start in the middle. The tile's rectangle must lie within the grid.
void clipboard_hf_dataset::fetch_tile(hf_tile& tile) {
    const int_rect& area = tile.rect;
    std::vector<float> row(static_cast<std::size_t>(width));
    for (int z = area.top; z <= area.bottom; ++z) {
        read_row(z, row);
        const std::span<float> samples = tile.row_samples<float>(z);
        std::copy(row.begin() + area.left, row.begin() + area.right + 1, samples.begin());
        if (alpha_.data.empty() || z < alpha_.rect.top || z > alpha_.rect.bottom) continue;
        for (int x = std::max(area.left, alpha_.rect.left); x <= std::min(area.right, alpha_.rect.right); ++x) {
            // Only an alpha of exactly 0 makes a void; a post with 1 of 255 keeps its full
            // elevation here. The fractions reach a paste through read_paste_row.
            if (alpha_at(x, z) == 0) samples[x - area.left] = static_cast<float>(clipboard_void_value);
        }
    }
}

// Elevations come raw, even where alpha is 0, so the caller has to weigh them by alphas. That span
// may be short or empty, and then fewer alphas or none are written.
void clipboard_hf_dataset::read_paste_row(int row, std::span<float> elevations, std::span<float> alphas) const {
    read_row(row, elevations);
    for (int x = 0; x < width && x < std::ssize(alphas); ++x) alphas[x] = static_cast<float>(alpha_at(x, row));
}

}  // namespace quorin
