// Rasters of values from 0 (nothing) to 1 (full), at 1, 2, 4, 8 or 16 bits a value or as floats.
//
// The virtual interface speaks floats at every depth. Code that knows its depth works on the rows of samples instead.
// Positions are not checked. Reading and writing image files is the business of the images folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>

#include "foundation/geometry/int_rect.h"
#include "foundation/memory/tracked_array.h"
#include "heightfield/float_range.h"

struct MSF_RASTER_DESCRIPTION;

namespace quorin {

class heightfield_coordsys;
class progress_reporter;

struct outline_summary {
    int_rect bounds{40000, 40000, -40000, -40000};  // without cells when nothing was marked
    std::size_t count = 0;                          // a cell counts once for each of its open sides
};

class intensity_map {
public:
    virtual ~intensity_map() = default;

    // ---- Size and storage ----

    virtual int bits() const = 0;
    int width() const { return width_; }
    int height() const { return height_; }
    int_size size() const { return {width_, height_}; }
    int_rect extents() const { return int_rect::of_size(width_, height_); }
    bool is_valid() const { return !buffer_.empty(); }

    // Drops the old contents; all values are 0 afterwards. When memory runs out, the map stays as it was.
    void allocate(int width, int height);

    // Frees the buffer. Maps of 16 and 32 bits forget their size too.
    void release();

    // The rows follow each other without gaps, top row first; the whole is padded to a multiple of 4 bytes.
    std::span<std::uint8_t> data() { return buffer_.span(); }
    std::span<const std::uint8_t> data() const { return buffer_.span(); }
    std::size_t row_stride() const { return row_stride_; }
    virtual std::size_t memory_used() const;
    void describe(MSF_RASTER_DESCRIPTION& description) const;

    // Goes into the image when the map is saved. It is not owned, and may be null.
    const heightfield_coordsys* georef() const { return georef_; }
    void set_georef(const heightfield_coordsys* georef) { georef_ = georef; }

    // ---- Values ----

    virtual float get(int x, int y) const = 0;
    virtual void set(int x, int y, float value) = 0;
    bool is_nonzero(int x, int y) const { return get(x, y) != 0; }

    // A run of values of row y, from column `left` on.
    virtual void get_row(int y, int left, std::span<float> values) const = 0;
    virtual void set_row(int y, int left, std::span<const float> values) = 0;

    // ---- Questions ----

    bool any_nonzero() const { return nonzero_bounds().has_value(); }
    bool is_full() const;

    // The smallest rectangle that holds all non-zero values, if there are any.
    std::optional<int_rect> nonzero_bounds() const;

    // nonzero_bounds, or else the whole map.
    virtual int_rect bounds() const { return nonzero_bounds().value_or(extents()); }

    // Without an area, these look at bounds().
    std::size_t count_nonzero(const std::optional<int_rect>& area = std::nullopt) const;
    bool is_uniform(const std::optional<int_rect>& area = std::nullopt) const;

    // `seed`, widened to hold every value.
    float_range value_range(float_range seed) const;

    // The smallest difference, other than 0, between values that follow each other in row order; at most 1.
    float smallest_step() const;

    // Sizes `target` like this map and marks in it the non-zero cells that border on a zero or on the map's edge.
    outline_summary outline(intensity_map& target) const;

    // ---- Changes ----

    virtual void fill(float value);

    // Converts between depths. Throws invalid_argument unless the sizes are equal.
    void assign(const intensity_map& other);

    // What would fall outside either map is left out.
    void copy_rect(const intensity_map& source, const int_rect& area, int_point destination);

    virtual void invert();
    void mirror(bool horizontal);

    // Stretches the values, whose range is taken to include 0, over `target`. A map of zeros stays as it is.
    void normalize(float_range target = {0, 1});

protected:
    intensity_map() = default;
    intensity_map(const intensity_map&) = default;
    intensity_map(intensity_map&&) noexcept = default;
    intensity_map& operator=(const intensity_map&) = default;
    intensity_map& operator=(intensity_map&&) noexcept = default;

    // Sets each flag to 1 where the value is non-zero, and to 0 elsewhere.
    virtual void get_nonzero_flags(int y, int left, std::span<std::uint8_t> flags) const = 0;

    // Only between maps of one depth.
    void swap_samples(intensity_map& other) noexcept;

    // Takes every byte of a map of this depth. A map of another size takes them into new storage, a few rows at a time
    // under `progress`; when that is cancelled or memory runs out, this map stays as it was.
    void copy_samples(const intensity_map& other, progress_reporter* progress);

    std::uint8_t* row_bytes(int y) { return buffer_.data() + y * row_stride_; }
    const std::uint8_t* row_bytes(int y) const { return buffer_.data() + y * row_stride_; }

    // The part of `area`, or else of bounds(), for which there are values.
    int_rect readable_part(const std::optional<int_rect>& area) const;

private:
    tracked_array<std::uint8_t> buffer_;
    int width_ = 0;
    int height_ = 0;
    std::size_t row_stride_ = 0;
    const heightfield_coordsys* georef_ = nullptr;
};

// The nearest of the steps 0 to `full`. Values outside 0 to 1 give the nearer end, and NaN gives 0.
constexpr int quantise_intensity(float value, int full) {
    return value > 0 ? (value < 1 ? static_cast<int>(static_cast<double>(value) * full + 0.5) : full) : 0;
}

// Several values to a byte, the leftmost in its highest bits.
template <int Bits>
class packed_intensity_map : public intensity_map {
public:
    static constexpr int full_value = (1 << Bits) - 1;

    int get_field(int x, int y) const { return row_bytes(y)[x / per_byte] >> shift_of(x) & full_value; }
    void set_field(int x, int y, int field) {
        std::uint8_t& byte = row_bytes(y)[x / per_byte];
        byte = static_cast<std::uint8_t>((byte & ~(full_value << shift_of(x))) | field << shift_of(x));
    }

    int bits() const final { return Bits; }
    float get(int x, int y) const final { return static_cast<float>(get_field(x, y)) / full_value; }
    void set(int x, int y, float value) final { set_field(x, y, quantise_intensity(value, full_value)); }
    void get_row(int y, int left, std::span<float> values) const final;
    void set_row(int y, int left, std::span<const float> values) final;

private:
    static constexpr unsigned per_byte = 8 / Bits;
    static constexpr unsigned shift_of(unsigned x) { return (per_byte - 1 - x % per_byte) * Bits; }

    void get_nonzero_flags(int y, int left, std::span<std::uint8_t> flags) const final;
};

// One Sample for each value, in the machine's byte order.
template <typename Sample>
class sampled_intensity_map : public intensity_map {
public:
    static constexpr Sample full_value = std::is_integral_v<Sample> ? std::numeric_limits<Sample>::max() : Sample{1};

    static constexpr float fraction_of(Sample sample) { return static_cast<float>(sample) / full_value; }
    static constexpr Sample sample_of(float fraction) {
        if constexpr (std::is_integral_v<Sample>)
            return static_cast<Sample>(quantise_intensity(fraction, full_value));
        else
            return fraction;
    }

    Sample get_value(int x, int y) const { return first_of_row(y)[x]; }
    void set_value(int x, int y, Sample sample) { first_of_row(y)[x] = sample; }

    // All samples, row after row; one row; and the part of a row that lies in the columns of `area`.
    std::span<Sample> values() { return {first_of_row(0), sample_count()}; }
    std::span<const Sample> values() const { return {first_of_row(0), sample_count()}; }
    std::span<Sample> row(int y) { return row(y, extents()); }
    std::span<const Sample> row(int y) const { return row(y, extents()); }
    std::span<Sample> row(int y, const int_rect& area) { return std::span(first_of_row(y) + area.left, area.width()); }
    std::span<const Sample> row(int y, const int_rect& area) const {
        return std::span(first_of_row(y) + area.left, area.width());
    }

    int bits() const final { return 8 * sizeof(Sample); }
    float get(int x, int y) const final { return fraction_of(get_value(x, y)); }
    void set(int x, int y, float value) final { set_value(x, y, sample_of(value)); }
    void get_row(int y, int left, std::span<float> values) const final;
    void set_row(int y, int left, std::span<const float> values) final;

private:
    Sample* first_of_row(int y) { return reinterpret_cast<Sample*>(row_bytes(y)); }
    const Sample* first_of_row(int y) const { return reinterpret_cast<const Sample*>(row_bytes(y)); }
    std::size_t sample_count() const { return is_valid() ? size().cell_count() : 0; }

    void get_nonzero_flags(int y, int left, std::span<std::uint8_t> flags) const final;
};

extern template class packed_intensity_map<1>;
extern template class packed_intensity_map<2>;
extern template class packed_intensity_map<4>;
extern template class sampled_intensity_map<std::uint8_t>;
extern template class sampled_intensity_map<std::uint16_t>;
extern template class sampled_intensity_map<float>;

class intensity_map1 : public packed_intensity_map<1> {
public:
    bool get_bit(int x, int y) const { return get_field(x, y) != 0; }
    void set_bit(int x, int y, bool on) { set_field(x, y, on); }
};

class intensity_map2 : public packed_intensity_map<2> {};
class intensity_map4 : public packed_intensity_map<4> {};
class intensity_map8 : public sampled_intensity_map<std::uint8_t> {};

class intensity_map16 : public sampled_intensity_map<std::uint16_t> {
public:
    // The one value that all non-zero samples within bounds() have, if there is such a value.
    std::optional<std::uint16_t> single_value() const { return single_value_in(readable_part(std::nullopt)); }

protected:
    std::optional<std::uint16_t> single_value_in(const int_rect& area) const;
};

class intensity_map32 : public sampled_intensity_map<float> {
public:
    void fill(float value) override;
    void invert() override;

    // As assign, but takes the other's size too.
    void assign_from(const intensity_map32& other);
};

// An empty map of the least depth that has so many bits; 0 gives 4. Throws invalid_argument above 32.
std::unique_ptr<intensity_map> new_intensity_map(unsigned bits);

}  // namespace quorin
