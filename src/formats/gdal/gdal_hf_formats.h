// The formats that GDAL's drivers serve without needing more than the GDAL dataset: DTED, the grids of USGS SDTS,
// Arc/Info and JDEM, GeoTIFF, OGC WCS, and our own documents through our driver "Mesaform".
#pragma once

#include "formats/gdal/gdal_hf_format.h"

namespace quorin {

// Cells of one degree, with a void of its own.
class DTEDformat final : public GDAL_hf_format {
public:
    DTEDformat();
    void choose_output_layout(const hf_write_params* params, bool alpha, gdal_output_layout& layout) const override;
    bool warning_is_failure(std::string_view message) const override;
};

class usgsSDTSformat final : public GDAL_hf_format {
public:
    usgsSDTSformat();
};

class ArcInfoASCIIformat final : public GDAL_hf_format {
public:
    ArcInfoASCIIformat();
};

class ArcInfoBinaryFormat final : public GDAL_hf_format {
public:
    ArcInfoBinaryFormat();
};

class GeoTIFF_hf_format final : public GDAL_hf_format {
public:
    GeoTIFF_hf_format();
};

class JDEM_hf_format final : public GDAL_hf_format {
public:
    JDEM_hf_format();
};

class WCS_hf_format final : public GDAL_hf_format {
public:
    WCS_hf_format();
};

class mesaform_format final : public GDAL_hf_format {
public:
    mesaform_format();
    void choose_output_layout(const hf_write_params* params, bool alpha, gdal_output_layout& layout) const override;
};

}  // namespace quorin
