// Every built-in heightfield format, in the order in which the lists show them. Their ids are stored in files.
#include "formats/builtin/bitmap_hf_formats.h"
#include "formats/builtin/bt_format.h"
#include "formats/builtin/hgt_format.h"
#include "formats/builtin/tga_hf_format.h"
#include "formats/gdal/gdal_hf_formats.h"
#include "formats/io/hf_formats.h"

namespace quorin {

void hf_formats::register_all() {
    add(std::make_unique<BMP_hf_format>());
    add(std::make_unique<GIF_hf_format>());
    add(std::make_unique<PNG_hf_format>());
    add(std::make_unique<HGT_format>());
    add(std::make_unique<bt_format>());
    add(std::make_unique<GeoTIFF_hf_format>());
    add(std::make_unique<TGA_hf_format>());
    add(std::make_unique<terragen_hf_format>());
    add(std::make_unique<DTEDformat>());
    add(std::make_unique<usgsSDTSformat>());
    add(std::make_unique<ArcInfoASCIIformat>());
    add(std::make_unique<ArcInfoBinaryFormat>());
    add(std::make_unique<JDEM_hf_format>());
    add(std::make_unique<mesaform_format>());
    add(std::make_unique<WCS_hf_format>());
}

}  // namespace quorin
