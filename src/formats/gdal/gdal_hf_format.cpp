#include "formats/gdal/gdal_hf_format.h"

#include <cpl_conv.h>

#include "formats/gdal/gdal_dataset.h"

namespace quorin {

GDAL_hf_format::GDAL_hf_format(hf_format_info info, const char* driver, bool written_by_copy)
    : hf_format(std::move(info)), driver_(driver), written_by_copy_(written_by_copy) {}

std::vector<pathspec> GDAL_hf_format::side_files(const pathspec& path) const {
    std::vector<std::string> names{path.str() + ".aux.xml", CPLResetExtension(path.c_str(), "wld")};
    std::erase_if(names, [](const std::string& name) { return name.size() > pathspec::max_length; });
    return {names.begin(), names.end()};
}

std::unique_ptr<hf_dataset> GDAL_hf_format::new_dataset() const {
    return std::make_unique<GDAL_dataset>(*this);
}

}  // namespace quorin
