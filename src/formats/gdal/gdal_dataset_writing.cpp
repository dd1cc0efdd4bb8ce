// Writing a GDAL heightfield file: the layout and units of its samples, then the samples themselves, by block or by
// copying a dataset of ours.

#include <cmath>
#include <limits>

#include "formats/gdal/gdal_dataset.h"
#include "formats/gdal/hf_datasource_wrapper.h"
#include "foundation/text/format_text.h"
#include "georef/coordsys/heightfield_coordsys.h"

namespace quorin {
namespace {

// How far a level is shifted to give each band its byte, the reverse of the packing in fetch_tile:
// 66051 gives 1, 2 and 3 for the first three bands.
constexpr int bits_of_band[] = {16, 8, 0, 0};

// The labels of the units that the drivers are told as they are; others are written in metres.
bool is_told_as_it_is(std::string_view label, bool by_copy) {
    // Feet are passed on only when writing by block; the copy path turns them into metres.
    return label == "m" || (!by_copy && (label == "ft" || label == "sft"));
}

template <class Level>
double limited(double value) {
    return std::clamp(value, static_cast<double>(std::numeric_limits<Level>::lowest()),
                      static_cast<double>(std::numeric_limits<Level>::max()));
}

}  // namespace

// Both ways of writing start here, since the later steps rely on what it decides. The factor must
// come first because the range in the options is already converted, and check_output runs last so
// that it sees the finished layout.
void GDAL_dataset::plan_output(bool by_copy) {
    const elevation_coordsys* mapping = coordsys ? coordsys->elevation() : nullptr;
    write_real_ = format->elev_unit_category != unit_category::raw && mapping && mapping->units().is_length();
    metres_per_unit_ = 1;
    // On the copy path a foot has a factor of 0.3048, so a range of 0 to 1000 is written as 0 to
    // 304.8.
    if (write_real_ && !is_told_as_it_is(mapping->units().abbreviation, by_copy))
        metres_per_unit_ = mapping->units().factor;

    layout_ = {};
    if (coordsys && coordsys->has_ground_coordinates()) layout_.options["WORLDFILE"] = "TRUE";
    const value_range range = written_user_range();
    layout_.options["MINUSERPIXELVALUE"] = format_text("%.20f", range.low);
    layout_.options["MAXUSERPIXELVALUE"] = format_text("%.20f", range.high);
    gdal_format_.choose_output_layout(dynamic_cast<const hf_write_params*>(params()), alpha, layout_);
    integer_output_ = layout_.data_type != GDT_Float32 && layout_.data_type != GDT_Float64;
    gdal_format_.check_output(*this);
}

std::string GDAL_dataset::elevation_unit_label() const {
    if (!write_real_) return {};
    if (converts_to_metres()) return "m";
    return coordsys->elevation()->units().abbreviation;
}

// The range is in the written unit and is not divided by the sample step, unlike the samples
// themselves.
value_range GDAL_dataset::written_user_range() const {
    return {user_range.low * metres_per_unit_, user_range.high * metres_per_unit_};
}

void GDAL_dataset::scale_to_metres(std::span<double> samples) const {
    const double factor = metres_per_unit_ / layout_.sample_step;
    const double most = layout_.most_steps;
    if (factor == 1 && std::isinf(most)) return;
    const void_test voids = is_void();
    for (double& sample : samples) {
        if (voids(sample)) continue;
        sample *= factor;
        // The limit is on steps, so the message multiplies the step back in to name the elevation
        // itself.
        if (std::abs(sample) > most) {
            throw general_error(format_text("an elevation of %g %s needs more than %g steps of %g %s",
                                            sample * layout_.sample_step, elevation_unit_label().c_str(), most,
                                            layout_.sample_step, elevation_unit_label().c_str()));
        }
    }
}

// Works in place, so it must run once for each filling of the buffer; a second run would scale the
// samples again.
void GDAL_dataset::prepare_samples(std::span<double> samples) const {
    scale_to_metres(samples);
    if (!integer_output_) return;
    for (double& sample : samples) sample = std::round(sample);
}

// Halves go up, so -2.5 becomes -2 as an Int16. For bytes, 254.7 becomes 255, 300 is limited to
// 255 and -3 to 0. Types not listed pass unchanged.
double GDAL_dataset::stored_level(double value, GDALDataType type) {
    switch (type) {
        case GDT_Byte: return limited<std::uint8_t>(std::floor(value + 0.5));
        case GDT_UInt16: return limited<std::uint16_t>(std::floor(value + 0.5));
        case GDT_Int16: return limited<std::int16_t>(std::floor(value + 0.5));
        default: return value;
    }
}

// Needs the layout from plan_output. Whether `replacing_` is set afterwards tells the later steps
// if there is an old file to swap out at the end.
pathspec GDAL_dataset::output_path() {
    if (!layout_.replaces_old_file) return replacing_.emplace(path).path();
    layout_.options["APPEND_SUBDATASET"] = "YES";  // or GDAL would remove the old file before the driver begins
    return path;
}

void GDAL_dataset::write_info() {
    plan_output(false);
    const pathspec written = output_path();
    writing_file(path, written, [&] {
        file_ = create_with_driver(gdal_format_.driver_name(), written, size(), layout_.band_count, layout_.data_type,
                                   layout_.options);
    });
    // A driver may create fewer bands than it was asked for, and writing to a missing one would
    // fail later.
    if (file_->GetRasterCount() < layout_.band_count) throw text_error("could not obtain GDAL raster band");
    if (coordsys && coordsys->has_ground_coordinates()) {
        file_->SetProjection(coordsys->wkt().c_str());  // a format may have a fixed one
        // Unlike the projection, a geotransform that the driver refuses is an error.
        check_gdal(file_->SetGeoTransform(extents_center_to_corner(coordsys->get_geotransform()).data()));
    }
    if (write_real_) file_->GetRasterBand(1)->SetUnitType(elevation_unit_label().c_str());
}

// The first call only plans the walk and hands out a rectangle. Each later call writes the tile
// that the caller has filled since, then moves on, so the last tile needs one more call after it.
void GDAL_dataset::write_next_tile(hf_tile& tile) {
    if (!file_) throw text_error("can't create GDAL dataset for writing");
    if (!tile.has_buffer()) {
        set_up_walk(*file_->GetRasterBand(1));
        // Small blocks, such as the columns of Binary Terrain or the rows of a bitmap, are asked for many at a time,
        // so that a source whose own blocks lie the other way need not be read once for each of them.
        const std::size_t blocks = tile_sample_limit / std::max<std::size_t>(walk_.block.cell_count(), 1);
        // A group grows across first and then down with what is left. If the limit allows 1000
        // blocks and a row has 400, the group is 400 across and 2 down. A block larger than the
        // limit still goes alone, as both counts are at least 1.
        const std::size_t across = std::clamp<std::size_t>(blocks, 1, walk_.end_column - walk_.first_column);
        const std::size_t down = std::clamp<std::size_t>(blocks / across, 1, walk_.end_row - walk_.first_row);
        walk_.group = {static_cast<int>(across), static_cast<int>(down)};
        tile.bytes_per_sample = sizeof(double);
    } else {
        write_blocks(tile);
        walk_.advance();
    }
    tile.rect = walk_.current().intersected(window);
}

// The caller fills the tile again, so its samples are prepared where they are.
void GDAL_dataset::write_blocks(hf_tile& tile) {
    const auto samples = tile.samples<double>();
    // This comes before the bands are split, because their bytes are taken from the scaled and
    // rounded levels.
    prepare_samples(samples);

    std::vector<std::vector<std::uint8_t>> planes;  // of the bytes of each band, when there are several
    if (layout_.band_count > 1) {
        for (int band = 1; band <= layout_.band_count; ++band) {
            const int shift = bits_of_band[std::min(band, 4) - 1];
            std::vector<std::uint8_t>& bytes = planes.emplace_back(samples.size());
            std::ranges::transform(samples, bytes.begin(), [shift](double sample) {
                // The level is limited first, since converting a negative or too large double to
                // an unsigned integer is undefined.
                return static_cast<std::uint8_t>(static_cast<std::uint32_t>(std::clamp(sample, 0.0, 4294967295.0)) >>
                                                 shift);
            });
        }
    }

    const int_size block = walk_.block;
    const int_rect& rect = tile.rect;
    tracked_array<std::uint8_t>& scratch = scratch_[0];
    const std::size_t block_bytes = block.cell_count() * bytes_per_sample_;
    if (scratch.size() != block_bytes) scratch.reallocate_discarding(block_bytes, "GDAL block");

    // The last group of a row or column may reach past the end of the walk and is cut there.
    const int last_column = std::min(walk_.column + walk_.group.width, walk_.end_column) - 1;
    const int last_row = std::min(walk_.row + walk_.group.height, walk_.end_row) - 1;
    for (int row = walk_.row; row <= last_row; ++row) {
        for (int column = walk_.column; column <= last_column; ++column) {
            const int_rect whole{column * block.width, row * block.height, (column + 1) * block.width - 1,
                                 (row + 1) * block.height - 1};
            // A block at the right or bottom edge can extend beyond the raster, and only the part
            // inside it is filled from the tile.
            const int_rect part = whole.intersected(rect);
            if (!part.has_cells()) continue;
            const auto write_band = [&](int band, const void* values, GDALDataType type) {
                const int type_size = GDALGetDataTypeSizeBytes(type);
                for (int y = part.top; y <= part.bottom; ++y) {
                    // The tile and the block have rows of different lengths, so each gets its own
                    // index. With a tile 10 wide and blocks 4 wide, two rows down in the second
                    // block, the sample moves from 2 * 10 + 4 = 24 to 2 * 4 + 0 = 8.
                    const std::size_t from =
                        static_cast<std::size_t>(y - rect.top) * rect.width() + (part.left - rect.left);
                    const std::size_t to =
                        static_cast<std::size_t>(y - whole.top) * block.width + (part.left - whole.left);
                    GDALCopyWords(
                        const_cast<std::uint8_t*>(static_cast<const std::uint8_t*>(values) + from * type_size), type,
                        type_size, scratch.data() + to * bytes_per_sample_, data_type_,
                        static_cast<int>(bytes_per_sample_), part.width());
                }
                writing_file(path, replacing_ ? replacing_->path() : path,
                             [&] { check_gdal(file_->GetRasterBand(band)->WriteBlock(column, row, scratch.data())); });
            };
            if (planes.empty()) {
                write_band(1, samples.data(), GDT_Float64);
            } else {
                for (int band = 1; band <= layout_.band_count; ++band)
                    write_band(band, planes[band - 1].data(), GDT_Byte);
            }
        }
    }
}

// The driver pulls the samples through a view of the source, which is given this dataset as well,
// so the plan must be made before the view.
void GDAL_dataset::commit(hf_dataset& source, progress_reporter* progress) {
    plan_output(true);
    start_gdal();

    // The drivers' warnings, which some of them give instead of failing.
    struct warnings {
        const GDAL_hf_format& format;
        std::string failure;
    } heard{gdal_format_, {}};
    // GDAL takes a plain function here, so the lambda captures nothing and reaches `heard` through
    // the handler's user data. Only the first warning that counts as a failure is kept.
    const auto listen = [](CPLErr kind, CPLErrorNum, const char* message) {
        auto& kept = *static_cast<warnings*>(CPLGetErrorHandlerUserData());
        if (kind == CE_Warning && kept.failure.empty() && kept.format.warning_is_failure(message))
            kept.failure = message;
    };
    const CPLErrorHandlerPusher listening(listen, &heard);

    gdal_callbacks callbacks(progress);
    hf_datasource_wrapper view(source, *this, callbacks);
    const pathspec written = output_path();
    writing_file(path, written,
                 [&] { copy_with_driver(gdal_format_.driver_name(), written, view, layout_.options, callbacks); });
    // The warning is thrown only now, after the copy has returned, because an exception must not
    // pass through GDAL's own code.
    if (!heard.failure.empty()) throw general_error(heard.failure);
}

void GDAL_dataset::close_after_writing() {
    // The file is moved out first so that close_file does not close it silently; finish_file then
    // does so where a failure can be reported.
    gdal_file written = std::move(file_);
    close_file();
    writing_file(path, replacing_ ? replacing_->path() : path, [&] { finish_file(std::move(written)); });
    if (!replacing_) return;  // a driver that replaces the old file itself
    // The old file gives way only after the new one is finished. If finishing throws, this line is
    // not reached.
    replacing_->commit();
    replacing_.reset();
}

}  // namespace quorin
