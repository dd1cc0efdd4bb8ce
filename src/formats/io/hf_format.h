// One type of heightfield file: its names, what it can hold, and the maker of its datasets and parameters.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "formats/io/hf_io_params.h"
#include "foundation/datasets/data_format_id.h"
#include "foundation/files/pathspec.h"

namespace quorin {

class hf_dataset;

// Which elevations a format is given on export. Plug-ins report these numbers.
enum class unit_category : std::int32_t { undefined = -1, raw = 0, real_only = 1, real_unless_pixels = 2 };

enum class hf_format_kind { internal, gdal, plugin };

struct hf_format_info {
    data_format_id id = data_format_id::none;
    std::int32_t version_major = 0;  // of the code that serves it; 0.0 when built in
    std::int32_t version_minor = 0;
    std::string extension{};      // without the dot
    std::string file_patterns{};  // "*.tif;*.tiff"
    std::string name{};
    std::string description{};
    access_mode access = access_mode::read_only;
    bool path_is_folder = false;
    bool no_overview_cache = false;
    bool has_void_value = false;
    unit_category elev_unit_category = unit_category::undefined;
    bool has_elev_coordsys = false;  // else the samples are mere levels, as in a picture

    // What marks a void in a file that we write. A built-in format without one is given its lowest value instead.
    std::optional<double> written_void_value{};

    bool can_read() const { return access != access_mode::write_only; }
    bool can_write() const { return access != access_mode::read_only; }
};

class hf_format : public hf_format_info {
public:
    explicit hf_format(hf_format_info info = {}) : hf_format_info(std::move(info)) {}
    virtual ~hf_format() = default;
    hf_format(const hf_format&) = delete;
    hf_format& operator=(const hf_format&) = delete;

    virtual hf_format_kind kind() const { return hf_format_kind::internal; }

    // A dataset for the path, still closed. The format must outlive it.
    virtual std::unique_ptr<hf_dataset> open(const pathspec& path) const;

    // The defaults; null when the format has no options in that direction.
    virtual std::unique_ptr<hf_read_params> new_read_params() const { return nullptr; }
    virtual std::unique_ptr<hf_write_params> new_write_params() const { return nullptr; }
    virtual bool accepts_write_params(const persistable_blob* /*params*/) const { return true; }

protected:
    virtual std::unique_ptr<hf_dataset> new_dataset() const = 0;
};

}  // namespace quorin
