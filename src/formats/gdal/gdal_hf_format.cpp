/*
 * Maps GDAL sample types to their names and to the program's own value types through one table,
 * and holds what formats served by a GDAL driver have in common. A derived format prepares an
 * hf_format_info, in most cases through elevation_format, and passes it with a driver name to the
 * GDAL_hf_format constructor, which puts that driver to use. Datasets made later by new_dataset
 * are given the format itself, and so can ask it about driver, layout and warnings.
 */
#include "formats/gdal/gdal_hf_format.h"

#include <algorithm>

#include "foundation/errors/exceptions.h"
#include "georef/gdal_setup.h"

#include "formats/gdal/gdal_dataset.h"

namespace quorin {
namespace {

struct known_type {
    GDALDataType type;
    std::string_view name;
    value_type stored_as;
};

// Both public lookups go through these rows, so one new row serves both. A type without a row,
// such as GDT_CFloat32, makes find_type return null, and the callers turn that into an exception.
constexpr known_type known_types[] = {
    {GDT_Byte, "Byte", value_type::uint8},        {GDT_Int16, "Int16", value_type::int16},
    {GDT_UInt16, "UInt16", value_type::uint16},   {GDT_Int32, "Int32", value_type::int32},
    {GDT_UInt32, "UInt32", value_type::uint32},   {GDT_Float32, "Float32", value_type::float32},
    {GDT_Float64, "Float64", value_type::float64}};

const known_type* find_type(GDALDataType type) {
    const auto found = std::ranges::find(known_types, type, &known_type::type);
    return found == std::end(known_types) ? nullptr : found;
}

}  // namespace

std::string_view gdal_type_name(GDALDataType type) {
    const known_type* known = find_type(type);
    if (!known) throw general_error("can't describe GDAL type");
    return known->name;
}

value_type value_type_of(GDALDataType type) {
    const known_type* known = find_type(type);
    if (!known) throw general_error("can't map GDAL type to scalartype");
    return known->stored_as;
}

hf_format_info elevation_format(data_format_id id, const char* name, const char* description, const char* patterns,
                                const char* extension, bool voids) {
    return {.id = id,
            .extension = extension,
            .file_patterns = patterns,
            .name = name,
            .description = description,
            .access = access_mode::read_only,
            .has_void_value = voids,
            .elev_unit_category = unit_category::real_only,
            .has_elev_coordsys = true};
}

// Only the pointer to the driver's name is kept, so it has to outlive the format; a string literal
// does.
GDAL_hf_format::GDAL_hf_format(hf_format_info info, const char* driver, bool written_by_copy)
    : hf_format(std::move(info)), driver_(driver), written_by_copy_(written_by_copy) {
    use_gdal_driver(driver);  // so that the list of drivers shows it
}

std::unique_ptr<hf_dataset> GDAL_hf_format::new_dataset() const {
    return std::make_unique<GDAL_dataset>(*this);
}

}  // namespace quorin
