/*
 * Lets a GDAL driver pull a heightfield row by row, as if it were reading a GDAL dataset. A block
 * request reaches a band's IReadBlock, which calls fill inside the callback guard; fill asks the
 * owner for the row, and the owner reads, maps and scales a strip of rows when the row isn't in
 * the one it holds. With one or two bands the samples are stored as levels, with more they are
 * packed into three bytes. All bands share the strip, so asking several bands for the same row
 * costs one read.
 */
#include "formats/gdal/hf_datasource_wrapper.h"

#include <algorithm>
#include <cstdint>

#include "georef/coordsys/heightfield_coordsys.h"

namespace quorin {
namespace {

// The largest number that three bytes hold, 2^24 - 1.
constexpr double largest_packed_level = 16777215;
constexpr int most_bands_of_grey = 2;  // with alpha
// Right shifts for bands 1, 2 and 3, which carry the high, middle and low byte of a level.
constexpr int bits_of_band[] = {16, 8, 0};

bool has_ground(const hf_dataset& dataset) {
    return dataset.coordsys && dataset.coordsys->has_ground_coordinates();
}

}  // namespace

class hf_datasource_wrapper::hf_band_wrapper final : public GDALRasterBand {
public:
    hf_band_wrapper(hf_datasource_wrapper& owner, int number) : owner_(owner) {
        poDS = &owner;
        nBand = number;
        eDataType = owner.target_.output_layout().data_type;
        nBlockXSize = owner.GetRasterXSize();
        nBlockYSize = 1;
    }

    // Packed bands report no void value, because each holds a single byte of the level and can't
    // be compared with an elevation.
    double GetNoDataValue(int* success) override {
        const bool has = owner_.target_.format->has_void_value && is_grey();
        if (success) *success = has;
        return has ? owner_.target_.void_value : 0;
    }

    double GetMinimum(int* success) override {
        if (success) *success = is_grey();
        return is_grey() ? owner_.target_.written_user_range().low : 0;
    }

    double GetMaximum(int* success) override {
        if (success) *success = is_grey();
        if (is_grey()) return owner_.target_.written_user_range().high;
        return eDataType == GDT_Byte ? 255 : 65535;
    }

    // The label is kept in a member because GDAL gets a bare pointer; it holds until the next call
    // on this band.
    const char* GetUnitType() override {
        unit_ = owner_.target_.elevation_unit_label();
        return unit_.c_str();
    }

    GDALColorInterp GetColorInterpretation() override {
        const bool alpha = owner_.target_.alpha;
        if (is_grey()) {
            if (nBand == 1) return GCI_GrayIndex;
            return nBand == 2 && alpha ? GCI_AlphaBand : GCI_Undefined;
        }
        switch (nBand) {
            case 1: return GCI_RedBand;
            case 2: return GCI_GreenBand;
            case 3: return GCI_BlueBand;
            case 4: return alpha ? GCI_AlphaBand : GCI_Undefined;
            default: return GCI_Undefined;
        }
    }

    GDALColorTable* GetColorTable() override {
        return owner_.color_table_.GetColorEntryCount() > 0 ? &owner_.color_table_ : nullptr;
    }

protected:
    CPLErr IReadBlock(int, int y, void* block) override {
        bool known_type = true;
        // The answer of fill leaves the lambda through known_type, as guard's own result is a
        // CPLErr. A data type that fill can't serve thus becomes CE_Failure even when nothing was
        // thrown.
        const CPLErr result = owner_.callbacks_.guard([&] { known_type = fill(y, block); });
        return known_type ? result : CE_Failure;
    }

private:
    bool is_grey() const { return owner_.GetRasterCount() <= most_bands_of_grey; }

    bool fill(int y, void* block) {
        const std::span<const double> samples = owner_.row(y);
        std::vector<double> levels(samples.size());
        if (!is_grey()) {
            pack(samples, levels);
        } else {
            if (eDataType != GDT_Byte && eDataType != GDT_UInt16 && eDataType != GDT_Int16 &&
                eDataType != GDT_Float32 && eDataType != GDT_Float64)
                return false;
            std::ranges::transform(samples, levels.begin(),
                                   [this](double value) { return GDAL_dataset::stored_level(value, eDataType); });
        }
        // GDAL converts the doubles to the band's type here, rounding and clamping for integer
        // types. The strides are one double in and one target sample out, so the block is filled
        // without gaps.
        GDALCopyWords64(levels.data(), GDT_Float64, sizeof(double), block, eDataType,
                        GDALGetDataTypeSizeBytes(eDataType), static_cast<GPtrDiff_t>(levels.size()));
        return true;
    }

    // The level's place in the user range, as three bytes from the most significant on.
    void pack(std::span<const double> samples, std::span<double> bytes) {
        // Bands past the third carry no elevation: alpha is fully opaque and others are zero. The
        // return also keeps the index into bits_of_band within its three entries.
        if (nBand > 3) {
            std::ranges::fill(bytes, GetColorInterpretation() == GCI_AlphaBand ? 255 : 0);
            return;
        }
        const value_range range = owner_.target_.written_user_range();
        const int shift = bits_of_band[nBand - 1];
        std::ranges::transform(samples, bytes.begin(), [&](double value) {
            // A flat range would divide by zero, so its samples all get level 0. Otherwise, with a
            // range of 0 to 100, the value 50 gives t = 0.5 and level 8388608, or 0x800000, so the
            // bands get 128, 0 and 0. The added 0.5 rounds to the nearest level, and the clamp
            // keeps t = 1 from passing the top.
            const double t = range.span() == 0 ? 0 : (value - range.low) / range.span();
            const double level = std::clamp(t * largest_packed_level + 0.5, 0.0, largest_packed_level);
            return static_cast<double>((static_cast<std::uint32_t>(level) >> shift) & 0xFF);
        });
    }

    hf_datasource_wrapper& owner_;
    std::string unit_;
};

// Source and target are held by reference and must outlive the wrapper. The coordinate system is
// passed on just when it has ground coordinates.
hf_datasource_wrapper::hf_datasource_wrapper(hf_dataset& source, const GDAL_dataset& target, gdal_callbacks& callbacks)
    : gdal_copy_source(has_ground(target) ? target.coordsys.get() : nullptr, callbacks),
      source_(source),
      target_(target),
      mapping_(source, target) {
    nRasterXSize = target.width;
    nRasterYSize = target.breadth;
    const gdal_output_layout& layout = target.output_layout();
    // The dataset takes ownership of each band. The raster size has to be set before this, since a
    // band copies its block width from it.
    for (int band = 1; band <= layout.band_count; ++band) SetBand(band, new hf_band_wrapper(*this, band));
    // A palette of 256 greys, for byte output with one or two bands. Without it the table stays
    // empty and GetColorTable returns null.
    if (layout.band_count < 3 && layout.data_type == GDT_Byte) {
        for (short i = 0; i <= UINT8_MAX; ++i) {
            const GDALColorEntry grey{i, i, i, UINT8_MAX};
            color_table_.SetColorEntry(i, &grey);
        }
    }
}

// Rows are read a strip at a time, so that a source whose blocks are columns gives each of them once for many rows.
std::span<const double> hf_datasource_wrapper::row(int y) {
    const int_rect& window = source_.window;
    const auto width = static_cast<std::size_t>(window.width());
    if (y < strip_top_ || y >= strip_top_ + strip_rows_) {
        // Marks the strip as empty first, so that an exception while reading can't leave
        // half-filled rows that a later call would take for valid.
        strip_rows_ = 0;
        // A row longer than the limit is still read whole, one at a time, and the last strip is
        // cut short at the bottom of the window.
        const std::size_t most_rows = std::max<std::size_t>(target_.tile_sample_limit / width, 1);
        const int rows = static_cast<int>(std::min<std::size_t>(most_rows, window.height() - y));
        strip_.resize(width * rows);
        // The bottom edge of the area is inclusive, hence the - 1.
        source_.read_area({window.left, window.top + y, window.right, window.top + y + rows - 1}, strip_);
        mapping_.apply(strip_);
        target_.scale_to_metres(strip_);
        strip_top_ = y;
        strip_rows_ = rows;
    }
    return std::span<const double>(strip_).subspan((y - strip_top_) * width, width);
}

}  // namespace quorin
