/*
 * Turns export parameters into creation options for GDAL's USGSDEM driver, for a general format
 * and a Canadian one built on it. choose_output_layout picks the caller's parameters or fresh
 * defaults, and through virtual calls lets them add their options and state the elevation step.
 * The Canadian parameters extend each base method by calling it first. check_output refuses
 * outputs whose coordinate system the format cannot take, and limit_texts holds the texts to the
 * byte limits that are also used for storing them.
 */
#include "formats/builtin/usgsdem_format.h"

#include <algorithm>

#include "formats/io/hf_dataset.h"
#include "foundation/errors/exceptions.h"
#include "foundation/text/format_text.h"
#include "foundation/text/number_text.h"
#include "georef/coordsys/dem_coordsys.h"

namespace quorin {
namespace {

constexpr double DEM_void = -32767;
constexpr double most_DEM_steps = 32766;  // -32767 marks a void

hf_format_info dem_info(data_format_id id, const char* name, const char* description) {
    return {.id = id,
            .extension = "dem",
            .file_patterns = "*.dem",
            .name = name,
            .description = description,
            .access = access_mode::read_write,
            .has_void_value = true,
            .elev_unit_category = unit_category::real_only,
            .has_elev_coordsys = true,
            .written_void_value = DEM_void};
}

// At most `bytes` of the text, without splitting a character.
void cut_text(std::string& text, std::size_t bytes) {
    if (text.size() <= bytes) return;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back to where that
    // character starts. A two-byte letter cut at 1 byte goes entirely. The early return above
    // ensures that text[end] exists.
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
}

template <std::size_t N, class Entry>
const Entry& entry_at(const std::array<Entry, N>& entries, std::int32_t index) {
    // Clamping lets description() work on parameters that is_valid() would refuse: an index of -1
    // shows the first entry, and one past the end the last.
    return entries[static_cast<std::size_t>(std::clamp<std::int32_t>(index, 0, N - 1))];
}

}  // namespace

std::string usgsdem_write_params::description() const {
    return format_text(
        "Uses template: %s\nTemplate: %s\nProducer: %s\nOrigin code: %s\nProcess code: %s\n"
        "Z resolution: %.2f\n",
        uses_template ? "yes" : "no", template_path.c_str(), producer.c_str(), origin_code.c_str(),
        std::string(entry_at(process_codes, process_code)).c_str(), z_resolution);
}

bool usgsdem_write_params::is_valid() const {
    // The negative test guards the cast to an unsigned type. A NaN resolution fails both
    // comparisons and is refused.
    return process_code >= 0 && static_cast<std::size_t>(process_code) < process_codes.size() &&
           z_resolution >= lowest_z_resolution && z_resolution <= highest_z_resolution;
}

void usgsdem_write_params::exchange_fields(payload_fields& fields) {
    hf_write_params::exchange_fields(fields);
    fields(producer, producer_bytes);
    fields(origin_code, origin_code_bytes);
    fields(process_code);
    fields(template_path, template_bytes);
    fields(z_resolution);
    fields(uses_template);
}

void usgsdem_write_params::add_creation_options(std::map<std::string, std::string>& options) const {
    // Empty texts add no key at all, rather than an option with an empty value.
    if (!producer.empty()) options["PRODUCER"] = producer;
    if (!origin_code.empty()) options["OriginCode"] = origin_code;
    // The stored code is an index from 0 while the option counts from 1, so index 0 is written as
    // "1".
    options["ProcessCode"] = format_text("%d", process_code + 1);
    if (uses_template && !template_path.empty()) options["TEMPLATE"] = template_path;
    // The option holds two decimals, and written_z_resolution must round in the same way.
    if (z_resolution != 1.0F) options["ZRESOLUTION"] = format_text("%.2f", z_resolution);
}

double usgsdem_write_params::written_z_resolution() const {
    // Parsing the very text of the option gives the step that GDAL is told: 0.126 becomes "0.13"
    // and then 0.13. At exactly 1 the option is left out, and the step is 1.
    return z_resolution == 1.0F ? 1 : parse_double(format_text("%.2f", z_resolution));
}

void usgsdem_write_params::limit_texts() {
    cut_text(producer, producer_bytes);
    cut_text(origin_code, origin_code_bytes);
    cut_text(template_path, template_bytes);
}

std::string cded50k_write_params::description() const {
    return usgsdem_write_params::description() +
           format_text("Longitude: %s\nLatitude: %s\nResampling: %s\n", longitude.c_str(), latitude.c_str(),
                       std::string(entry_at(resampling_methods, resampling).name).c_str());
}

bool cded50k_write_params::is_valid() const {
    return usgsdem_write_params::is_valid() && resampling >= 0 &&
           static_cast<std::size_t>(resampling) < resampling_methods.size();
}

void cded50k_write_params::exchange_fields(payload_fields& fields) {
    usgsdem_write_params::exchange_fields(fields);
    fields(longitude, corner_bytes);
    fields(latitude, corner_bytes);
    fields(resampling);
}

void cded50k_write_params::add_creation_options(std::map<std::string, std::string>& options) const {
    // The general options come first, and the Canadian ones join them in the same map.
    usgsdem_write_params::add_creation_options(options);
    options["PRODUCT"] = "CDED50K";
    // Longitude comes before latitude: "-75" and "45" give "-75, 45".
    options["TOPLEFT"] = longitude + ", " + latitude;
    options["RESAMPLE"] = entry_at(resampling_methods, resampling).option;
}

void cded50k_write_params::limit_texts() {
    usgsdem_write_params::limit_texts();
    cut_text(longitude, corner_bytes);
    cut_text(latitude, corner_bytes);
}

usgsdem_format::usgsdem_format()
    : usgsdem_format(
          dem_info(data_format_id::usgs_dem, "USGS DEM", "United States Geological Survey Digital Elevation Model")) {}

usgsdem_format::usgsdem_format(hf_format_info info) : GDAL_hf_format(std::move(info), "USGSDEM", true) {}

void usgsdem_format::choose_output_layout(const hf_write_params* params, bool, gdal_output_layout& layout) const {
    layout.data_type = GDT_Float32;
    layout.band_count = 1;
    // Parameters of the other format of the pair would lose or invent the Canadian options.
    const std::unique_ptr<hf_write_params> defaults = new_write_params();
    const auto* own = dynamic_cast<const usgsdem_write_params*>(params);
    // The cast alone is not enough: Canadian parameters derive from the general ones and pass it,
    // so the type names are compared too.
    if (!own || own->type_name() != defaults->type_name())
        own = static_cast<const usgsdem_write_params*>(defaults.get());
    // A virtual call, so Canadian parameters add their product, corner and resampling here as
    // well.
    own->add_creation_options(layout.options);
    layout.sample_step = own->written_z_resolution();
    layout.most_steps = most_DEM_steps;
}

void usgsdem_format::check_output(const hf_dataset& output) const {
    // The cast gives null both for a missing coordinate system and for one of another kind, so one
    // test below refuses both.
    const auto* system = dynamic_cast<const dem_coordsys*>(output.coordsys.get());
    if (!system || !(is_geographic(*system) || system->is_utm()))
        throw general_error("USGS DEM files need a geographic or UTM coordinate system.");
}

cded50k_format::cded50k_format()
    : usgsdem_format(dem_info(data_format_id::cded_50k, "CDED 50K", "Canadian Digital Elevation Data")) {}

// Looser than the check it overrides: whatever projection a dem_coordsys has is accepted, not just
// geographic or UTM.
void cded50k_format::check_output(const hf_dataset& output) const {
    if (!dynamic_cast<const dem_coordsys*>(output.coordsys.get()))
        throw general_error("CDED files need a geographic or projected coordinate system.");
}

}  // namespace quorin
