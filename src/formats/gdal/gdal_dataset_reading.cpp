// Reading a GDAL heightfield file: its header, georeference and elevation mapping, then its samples block by block.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "formats/gdal/gdal_dataset.h"
#include "foundation/progress_reporter.h"
#include "foundation/text/format_text.h"
#include "foundation/text/text_utilities.h"
#include "georef/coordsys/dem_coordsys.h"
#include "georef/coordsys/simple_coordsys.h"
#include "georef/geodesy/spatial_reference.h"
#include "heightfield/heightfield.h"

namespace quorin {
namespace {

constexpr int packed_bands = 3;
// The level of three full bytes: 255 * 65536 + 255 * 256 + 255.
constexpr double largest_packed_level = 16777215;

// The names that some drivers give the units that we know by their labels.
constexpr std::pair<std::string_view, std::string_view> unit_names[] = {
    {"metre", "m"}, {"meter", "m"}, {"metres", "m"},          {"meters", "m"},
    {"foot", "ft"}, {"feet", "ft"}, {"US survey foot", "sft"}};

// Gives null for an empty name, an unknown one or a unit that is not a length, and leaves the
// fallback to the caller. A name missing from the table is looked up as it stands, so a file that
// already says "ft" works as well.
const measurement::unit* length_unit_named(std::string_view name) {
    for (const auto& [known, label] : unit_names) {
        if (equals_nocase(name, known)) name = label;
    }
    if (name.empty()) return nullptr;
    try {
        const measurement::unit& unit = measurement::find_unit(name);
        return unit.is_length() ? &unit : nullptr;
    } catch (const text_error&) {
        return nullptr;
    }
}

// The names are tried along with the sizes because a file may give either loosely. The two feet
// differ by about 6e-7 metres, far more than the tolerance, so the sizes alone can tell them
// apart. A unit that matches nothing is treated as pixels.
const measurement::unit& ground_unit_of(const OGRSpatialReference& system) {
    constexpr double tolerance = 1e-12;
    if (system.IsGeographic()) return measurement::find_unit("deg");
    const char* given_name = nullptr;
    const double metres = system.GetLinearUnits(&given_name);
    const std::string_view name = given_name ? given_name : "";
    if (metres == 1.0) return measurement::meter();
    if (equals_nocase(name, "Foot (International)") || std::abs(metres - 0.3048) <= tolerance)
        return measurement::find_unit("ft");
    if (equals_nocase(name, "U.S. Foot") || std::abs(metres - 0.3048006096012192) <= tolerance)
        return measurement::find_unit("sft");
    return measurement::pixel();
}

// The band types that have a name of ours; the others keep GDAL's, in our lower case.
constexpr std::pair<GDALDataType, value_type> band_types[] = {
    {GDT_Byte, value_type::uint8},      {GDT_UInt16, value_type::uint16}, {GDT_Int16, value_type::int16},
    {GDT_UInt32, value_type::uint32},   {GDT_Int32, value_type::int32},   {GDT_Float32, value_type::float32},
    {GDT_Float64, value_type::float64}, {GDT_UInt64, value_type::uint64}, {GDT_Int64, value_type::int64}};

}  // namespace

GDAL_dataset::GDAL_dataset(const GDAL_hf_format& own_format) : gdal_format_(own_format) {
    format = &own_format;
    written_whole = own_format.writes_by_copy();
    sample_type = value_type::float32;
}

GDAL_dataset::~GDAL_dataset() = default;

// Only the format's own driver is asked to open the path.
void GDAL_dataset::open_for_reading() {
    file_ = open_with_driver(gdal_format_.driver_name(), path,
                             gdal_format_.path_is_folder ? path_kind::folder : path_kind::file);
}

// Settles size, bands, range and void value, then the georeference and the elevation mapping. The
// band pointers kept here belong to the open file and are cleared by close_file.
void GDAL_dataset::read_info() {
    if (!file_) throw text_error("could not create GDAL dataset");
    set_size({file_->GetRasterXSize(), file_->GetRasterYSize()});
    const int count = file_->GetRasterCount();
    // Two bands count as one and four as three; a file with none gives 0 and is refused.
    band_count_ = count >= packed_bands ? packed_bands : std::min(count, 1);
    if (band_count_ == 0) throw text_error("could not obtain GDAL raster band");
    for (int band = 0; band < band_count_; ++band) {
        // GDAL numbers bands from 1, the array from 0.
        bands_[band] = file_->GetRasterBand(band + 1);
        if (!bands_[band]) throw text_error("could not obtain GDAL raster band");
    }
    check_claimed_size(*file_);
    GDALRasterBand& first = *bands_[0];

    // A single band takes the range that GDAL states. Three byte bands can make any packed level,
    // so their range is the full one. For other types the packed range is not known, and the
    // request is dropped.
    if (use_data_range) {
        if (band_count_ == 1) {
            data_range = value_range{first.GetMinimum(), first.GetMaximum()}.ascending();
        } else if (first.GetRasterDataType() == GDT_Byte) {
            data_range = {0, largest_packed_level};
        } else {
            use_data_range = false;
        }
    }

    int has_void = FALSE;
    // GDAL returns a number even when the band has no void value, so only the flag tells whether
    // it counts.
    const double stated_void = first.GetNoDataValue(&has_void);
    void_value = has_void ? stated_void : no_void_value;
    sample_type = value_type::float32;
    // The georeference comes first: it creates the coordinate system and enables the elevation
    // mapping that the next call fills in.
    read_georeference();
    read_elevation_mapping();
}

std::string GDAL_dataset::stored_type_name() const {
    // The band pointers are null before the header is read and after the file is closed, and the
    // base class answers then.
    if (!bands_[0]) return hf_dataset::stored_type_name();
    const GDALDataType type = bands_[0]->GetRasterDataType();
    const auto known = std::ranges::find(band_types, type, &std::pair<GDALDataType, value_type>::first);
    if (known != std::end(band_types)) return std::string(type_name(known->second));
    std::string named = GDALGetDataTypeName(type);  // such as "CInt16", written as ours are
    std::ranges::transform(named, named.begin(), [](char c) { return to_lower(c); });
    return named;
}

void GDAL_dataset::read_georeference() {
    const spatial_reference system(file_->GetProjectionRef());
    geotransform corners{};
    std::unique_ptr<heightfield_coordsys> made;
    // A system without a geotransform cannot place the pixels, so such a file is treated as a
    // plain raster, just as one with no system at all.
    if (system.IsEmpty() || file_->GetGeoTransform(corners.data()) != CE_None) {
        made = std::make_unique<raster_hf_coordsys>();
    } else if (system.IsGeographic() || system.IsProjected()) {
        auto georeferenced = std::make_unique<dem_coordsys>();
        georeferenced->set_wkt(system.wkt());
        made = std::move(georeferenced);
    } else {
        made = std::make_unique<local_hf_coordsys>();
        made->set_linear_unit(ground_unit_of(system));
    }
    // A spacing of zero would put every pixel at one place, and no position could be turned back into a pixel.
    const auto is_size = [](double step) { return std::isfinite(step) && step != 0; };
    // A negative step passes, as the pixel height of a north-up file is normally negative, such as
    // -30. Infinity and NaN are refused along with zero.
    if (made->has_ground_coordinates() && !(is_size(corners[1]) && is_size(corners[5]))) {
        throw text_error(
            format_text("the file's georeference gives its pixels a size of %g x %g, but a pixel's "
                        "width and height must each be a number other than 0",
                        corners[1], corners[5]));
    }
    made->enable_elevation_mapping(true);
    adopt_coordsys(std::move(made));
    // GDAL's origin is the outer corner of the first pixel, while the coordinate system here
    // counts from the pixel's centre. With pixels 30 wide, a corner at 500000 becomes a centre at
    // 500015. write_info shifts it back.
    if (coordsys->has_ground_coordinates()) coordsys->set_geotransform(extents_corner_to_center(corners));
}

void GDAL_dataset::read_elevation_mapping() {
    GDALRasterBand& first = *bands_[0];
    elevation_coordsys& mapping = *coordsys->elevation();
    const measurement::unit* unit = length_unit_named(first.GetUnitType());
    // A file that names no usable unit is taken to be in metres if it lies on the ground, and in
    // pixels otherwise.
    if (!unit && coordsys->has_ground_coordinates()) unit = &measurement::meter();
    mapping.set_units(unit ? *unit : measurement::pixel());
    // GDAL gives a scale of 1 and an offset of 0 where the file states none, which leaves the
    // samples as they are.
    mapping.set_scale(first.GetScale());
    mapping.set_base(first.GetOffset());
    coordsys->validate();
    coordsys->prepare();
}

// The window's right and bottom are inside it, hence the + 1 that makes the ends exclusive.
// Columns 100 to 299 in blocks of 128 start at block 0 and end before block 3.
void GDAL_dataset::block_walk::start(const int_rect& window, int_size block_size) {
    block = block_size;
    first_column = window.left / block.width;
    end_column = window.right / block.width + 1;
    first_row = window.top / block.height;
    end_row = window.bottom / block.height + 1;
    column = first_column;
    row = first_row;
    group = {1, 1};
}

// Nothing stops the walk after the last row. The rectangle then lies wholly below the window, and
// cutting it to the window leaves no cells.
void GDAL_dataset::block_walk::advance() {
    column += group.width;
    if (column >= end_column) {
        column = first_column;
        row += group.height;
    }
}

// The rectangle may reach past the window, so callers intersect it. Blocks of 256 x 1 in groups of
// 1 x 4, at column 2 and row 8, give 512 to 767 across and 8 to 11 down.
int_rect GDAL_dataset::block_walk::current() const {
    const int left = column * block.width;
    const int top = row * block.height;
    return {left, top, left + group.width * block.width - 1, top + group.height * block.height - 1};
}

void GDAL_dataset::set_up_walk(GDALRasterBand& band) {
    int block_width = 0;
    int block_height = 0;
    band.GetBlockSize(&block_width, &block_height);
    // The walk divides by both sizes, so a zero would be fatal further on.
    if (block_width <= 0 || block_height <= 0) throw bad_fileitem();
    data_type_ = band.GetRasterDataType();
    bytes_per_sample_ = GDALGetDataTypeSizeBytes(data_type_);
    walk_.start(window, {block_width, block_height});
}

void GDAL_dataset::set_next_tile_extent(hf_tile& tile) {
    if (!file_ || is_writing()) return hf_dataset::set_next_tile_extent(tile);
    // A tile without a buffer marks the first call, which sets up the walk; each later call moves
    // it on by one block.
    if (!tile.has_buffer()) {
        set_up_walk(*bands_[0]);
        tile.bytes_per_sample = sizeof(float);
    } else {
        walk_.advance();
    }
    tile.rect = walk_.current().intersected(window);
}

// The rectangle must lie within one block, which holds while reading because the groups are 1 x 1.
// The bytes returned cover the whole block, and fetch_tile finds its part in them. They belong to
// this dataset and last only until a later fetch overwrites or drops them.
const std::uint8_t* GDAL_dataset::fetch_block(int band, const int_rect& rect) {
    const int_size block = walk_.block;
    const std::size_t block_bytes = block.cell_count() * bytes_per_sample_;
    const int column = rect.left / block.width;
    const int row = rect.top / block.height;
    const auto read_into = [&](tracked_array<std::uint8_t>& bytes) {
        if (bytes.size() != block_bytes) bytes.reallocate_discarding(block_bytes, "GDAL block");
        read_samples([&] { return bands_[band]->ReadBlock(column, row, bytes.data()); });
    };

    // A block wanted whole goes to the scratch buffer and is not cached. A block wanted in part
    // may be asked for again for its other samples, so it is kept.
    if (rect.cell_count() == block.cell_count()) {
        read_into(scratch_[band]);
        return scratch_[band].data();
    }
    std::deque<cached_block>& cache = block_cache_[band];
    const auto found = std::ranges::find_if(cache, [&](const cached_block& kept) { return kept.rect.contains(rect); });
    if (found != cache.end()) return found->bytes.data();

    std::size_t cached_bytes = 0;
    for (const cached_block& kept : cache) cached_bytes += kept.bytes.size();
    // The total is taken before the new block is added, and one block goes at a time, so the cache
    // settles just above the limit. Blocks of 4 MiB grow to four, 16 MiB in all, and from then on
    // each new one pushes out the oldest.
    if (cached_bytes > block_cache_limit) cache.pop_front();
    cached_block& fresh = cache.emplace_back();
    fresh.rect =
        int_rect{column * block.width, row * block.height, (column + 1) * block.width - 1, (row + 1) * block.height - 1}
            .intersected(int_rect::of_size(size()));
    // An entry whose read failed has to go, or the next search would find its rectangle and return
    // bytes that were never filled.
    try {
        read_into(fresh.bytes);
    } catch (...) {
        cache.pop_back();
        throw;
    }
    return fresh.bytes.data();
}

void GDAL_dataset::fetch_tile(hf_tile& tile) {
    if (!file_) throw text_error("could not create GDAL dataset");
    const strict_reading strict;
    const int_rect& rect = tile.rect;
    const int_size block = walk_.block;
    const int first_row = rect.top % block.height;
    const int first_column = rect.left % block.width;
    const int count = rect.width();
    // Finds the first wanted sample of row i within the block. In a block 128 wide with two-byte
    // samples, row 3 of a tile that starts 100 columns in lies at (3 * 128 + 100) * 2, which is
    // byte 968.
    const auto at = [&](const std::uint8_t* data, int i) {
        return data + (static_cast<std::size_t>(first_row + i) * block.width + first_column) * bytes_per_sample_;
    };

    if (band_count_ == 1) {
        const std::uint8_t* data = fetch_block(0, rect);
        // In a block one sample wide the rows follow one another without a gap, so a single call
        // copies the column instead of one call for each sample.
        if (block.width == 1) {
            GDALCopyWords64(const_cast<std::uint8_t*>(at(data, 0)), data_type_, static_cast<int>(bytes_per_sample_),
                            tile.samples<float>().data(), GDT_Float32, sizeof(float), rect.cell_count());
            return;
        }
        for (int i = 0; i < rect.height(); ++i) {
            GDALCopyWords(const_cast<std::uint8_t*>(at(data, i)), data_type_, static_cast<int>(bytes_per_sample_),
                          tile.row_samples<float>(rect.top + i).data(), GDT_Float32, sizeof(float), count);
        }
        return;
    }

    // Each band is first brought to bytes, and GDAL limits larger values to 255 on the way.
    std::array<std::vector<std::uint8_t>, packed_bands> planes;
    for (int band = 0; band < packed_bands; ++band) {
        const std::uint8_t* data = fetch_block(band, rect);
        planes[band].resize(rect.cell_count());
        for (int i = 0; i < rect.height(); ++i) {
            GDALCopyWords(const_cast<std::uint8_t*>(at(data, i)), data_type_, static_cast<int>(bytes_per_sample_),
                          planes[band].data() + static_cast<std::size_t>(i) * count, GDT_Byte, 1, count);
        }
    }
    const auto samples = tile.samples<float>();
    // Bytes 1, 2 and 3 give 65536 + 512 + 3 = 66051. A float holds every whole number up to 2^24,
    // so no packed level is rounded.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(planes[0][i] * 65536 + planes[1][i] * 256 + planes[2][i]);
}

// Uses the smallest overview stored in the file. Returning false leaves the target and the span
// untouched. The span is only widened, so the caller must hand it in ready for that.
bool GDAL_dataset::read_overview(heightfield& target, float_range& span, progress_reporter* progress) {
    if (!file_ || band_count_ == 0) return false;
    GDALRasterBand& first = *bands_[0];
    int chosen = -1;
    std::size_t least = 0;
    for (int i = 0; i < first.GetOverviewCount(); ++i) {
        GDALRasterBand* overview = first.GetOverview(i);
        if (!overview) continue;
        const std::size_t area = int_size{overview->GetXSize(), overview->GetYSize()}.cell_count();
        if (chosen < 0 || area < least) {
            chosen = i;
            least = area;
        }
    }
    // Even the smallest overview may be too large to be worth reading, and one with an empty side
    // has no samples to give.
    if (chosen < 0 || least > largest_stored_overview || least == 0) return false;
    GDALRasterBand* overview = first.GetOverview(chosen);
    if (!overview) throw general_error("could not obtain overview");
    check_block_reads(*file_, *overview);

    const int over_width = overview->GetXSize();
    const int over_height = overview->GetYSize();
    int block_width = 0;
    int block_height = 0;
    overview->GetBlockSize(&block_width, &block_height);
    // A height of 0 would keep the loop below from advancing.
    block_height = std::max(block_height, 1);
    tracked_array<float> samples(static_cast<std::size_t>(over_width) * over_height, "GDAL overview");
    const strict_reading strict;
    // Reading goes in strips one block high, with progress after each. 300 rows in blocks of 128
    // give strips of 128, 128 and 44.
    for (int top = 0; top < over_height; top += block_height) {
        const int rows = std::min(block_height, over_height - top);
        read_samples([&] {
            return overview->RasterIO(GF_Read, 0, top, over_width, rows,
                                      samples.data() + static_cast<std::size_t>(top) * over_width, over_width, rows,
                                      GDT_Float32, 0, 0);
        });
        report_progress(progress, static_cast<float>(top + rows) / static_cast<float>(over_height));
    }

    const void_test voids = is_void();
    for (const float sample : samples.span()) {
        if (!voids(sample)) span.include(sample);
    }
    const double rows_per_row = static_cast<double>(over_height) / target.breadth();
    const double columns_per_column = static_cast<double>(over_width) / target.width();
    for (int v = 0; v < target.breadth(); ++v) {
        // Takes the nearest stored row. From 50 rows to 100 the ratio is 0.5, and row 99 comes to
        // 49.5 + 0.5 = 50, which is one too many and is limited to 49. Columns work the same way.
        const int source_row = std::min(static_cast<int>(v * rows_per_row + 0.5), over_height - 1);
        const auto posts = target.row(v);
        for (int u = 0; u < target.width(); ++u) {
            const int source_column = std::min(static_cast<int>(u * columns_per_column + 0.5), over_width - 1);
            posts[u] = samples[static_cast<std::size_t>(source_row) * over_width + source_column];
        }
    }
    target.update_range_quietly();
    return true;
}

void GDAL_dataset::close_after_reading() {
    close_file();
    if (lookup_count() > 0) reset_tile_counters();
}

// Shared by reading and writing. The band pointers go before the file, since GDAL's bands die with
// their dataset. When writing ends, the file has already been moved out, and this clears only the
// buffers.
void GDAL_dataset::close_file() {
    for (auto& cache : block_cache_) cache.clear();
    for (auto& bytes : scratch_) bytes.clear();
    bands_.fill(nullptr);
    file_.reset();
    flush_tiles();
}

}  // namespace quorin
