/*
 * Turns a source dataset into an output file by settling what the samples mean and then handing
 * both datasets to write_hf_dataset. The output's size, georeference, range and void value are all
 * set before it is opened. If real elevations are wanted and the source's mapping is not already
 * the identity, a wrapper dataset stands between the two and converts samples as they are read.
 * The output then carries an identity mapping, so the scale and base are applied once and not
 * twice.
 */
#include "formats/export/export_dataset.h"

#include <optional>

#include "formats/io/dataset_transfer.h"
#include "formats/io/hf_formats.h"
#include "formats/io/msfdoc_dataset.h"
#include "foundation/errors/exceptions.h"

namespace mesaform {
namespace {

using quorin::hf_dataset;

// A source whose raw samples are delivered as real elevations. Voids stay as they are, so that they are still told.
class real_elevations_of : public hf_dataset {
public:
    // The source's range and void value are copied here, so they must be final before the wrapper
    // is made. The wrapper keeps a reference to the source, which has to outlive it.
    real_elevations_of(hf_dataset& inner, quorin::elevation_conversion to_real) : inner_(inner), to_real_(to_real) {
        format = inner.format;
        path = inner.path;
        width = inner.width;
        breadth = inner.breadth;
        window = inner.window;
        sample_type = quorin::value_type::float64;
        void_value = inner.void_value;
        // A negative scale turns the ends round: with a factor of -2 and no offset, 10 to 20
        // becomes -20 to -40, which ascending() puts as -40 to -20.
        user_range = quorin::value_range{to_real(inner.user_range.low), to_real(inner.user_range.high)}.ascending();
        set_tile_caching(false);
        open(false);
    }

    std::string name() const override { return inner_.name(); }
    bool is_in_memory() const override { return inner_.is_in_memory(); }
    // The constructor has already copied the header, and the source is opened by its owner, so
    // opening the wrapper has nothing to read.
    void read_info() override {}

    void fetch_tile(quorin::hf_tile& tile) override { read_area(tile.rect, tile.samples<double>()); }

    void read_area(const quorin::int_rect& area, std::span<double> samples,
                   quorin::progress_reporter* progress = nullptr) override {
        inner_.read_area(area, samples, progress);
        const quorin::void_test is_void = inner_.is_void();
        // The buffer may be longer than the area, and only the samples just read may be converted.
        // The void test looks at the raw sample, because the void value is a raw level too.
        for (double& sample : samples.first(area.cell_count())) {
            if (!is_void(sample)) sample = to_real_(sample);
        }
    }
    using hf_dataset::read_area;

protected:
    void open_for_reading() override {}

private:
    hf_dataset& inner_;
    quorin::elevation_conversion to_real_;
};

// The source's georeference, for a raster of the window's size.
std::unique_ptr<quorin::heightfield_coordsys> window_coordsys(const hf_dataset& source) {
    auto system = source.coordsys->clone();
    // The document's system already fits its window.
    const bool cropped = dynamic_cast<const msfdoc_dataset*>(&source) != nullptr;
    if (!cropped && source.window != quorin::int_rect::of_size(source.size()))
        quorin::crop_heightfield_coordsys(*source.coordsys, *system, source.window);
    // The caller dereferences the elevation mapping, so one has to exist even if the source had
    // none.
    if (!system->elevation()) system->enable_elevation_mapping(true);
    return system;
}

}  // namespace

void export_dataset(hf_dataset& source, const quorin::hf_output_ref& destination, quorin::progress_reporter* progress) {
    using quorin::unit_category;
    const quorin::hf_format& format = quorin::hf_formats::instance().get(destination.format());
    if (format.elev_unit_category == unit_category::undefined)
        throw quorin::general_error(
            "chosen data format incomplete -- it does not define a preferred elevation unit category");
    // These checks come before the output is made, so a refused export starts no file.
    if (!source.coordsys) throw quorin::invalid_argument();
    const bool pixels = source.has_pixel_elevations();
    if (pixels && format.elev_unit_category == unit_category::real_only)
        throw quorin::general_error("chosen data format cannot export pixel elevations.");
    const bool real = format.elev_unit_category != unit_category::raw && !pixels;

    std::unique_ptr<quorin::heightfield_coordsys> system = window_coordsys(source);
    std::optional<real_elevations_of> real_source;
    hf_dataset* from = &source;
    if (real) {
        quorin::elevation_coordsys& mapping = *system->elevation();
        // The scale and base are read before they are overwritten below; the other order would
        // lose the conversion.
        const quorin::elevation_conversion to_real{mapping.scale(), mapping.base()};
        if (to_real.factor != 1 || to_real.offset != 0) from = &real_source.emplace(source, to_real);
        mapping.set_scale(1);
        mapping.set_base(0);
    }

    std::unique_ptr<hf_dataset> output = format.open(destination.path());
    output->width = source.window.width();
    output->breadth = source.window.height();
    output->window = quorin::int_rect::of_size(output->size());
    output->adopt_coordsys(std::move(system));
    output->set_real_elevations(real);
    output->set_params(destination.params());
    output->user_range = from->user_range;
    const bool plugin = format.kind() == quorin::hf_format_kind::plugin;
    const auto* params = destination.hf_params();
    // A format that cannot record an elevation mapping takes its range from the parameters
    // instead. This must precede the void value, which may fall back on the low end: a span of 10
    // to 200 gives a void value of 10.
    if (!format.has_elev_coordsys && !plugin && params)
        output->user_range = quorin::value_range{params->span_low, params->span_high};
    // Where the format has no void of its own, a void becomes the lowest level rather than some arbitrary one.
    output->void_value = plugin ? source.void_value : format.written_void_value.value_or(output->user_range.low);

    output->open(true);
    quorin::write_hf_dataset(*from, *output, progress);
    // Closing is a step of its own so that a failure to finish the file reaches the caller as an
    // exception.
    output->close();
}

}  // namespace mesaform
