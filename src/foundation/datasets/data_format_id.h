// The numbers by which file formats are known. Documents and preferences store them, so none may ever change.
#pragma once

#include <cstdint>
#include <string_view>

namespace quorin {

// Image and heightfield formats share one numbering. Plug-in formats bring numbers that have no name here.
enum class data_format_id : std::int32_t {
    none = 0,
    tga = 1,
    tiff = 2,
    fit = 3,
    fits = 4,
    gif = 5,
    png = 6,
    bmp = 7,
    xpm = 8,
    pcidsk = 9,
    jpeg = 10,
    mvs = 11,
    usgs_dem = 12,
    dted = 13,
    usgs_sdts = 15,
    arcinfo_ascii = 16,
    arcinfo_binary = 17,
    mesaform = 29,
    jdem = 30,
    binary_terrain = 31,
    hgt = 32,
    terragen = 33,
    openexr = 36,
    radiance = 37,
    ppm = 38,
    cded_50k = 43,
    pds = 46,
    ogc_wcs = 47,
    bsb = 48,
    ceos = 49,
    dipex = 50,
    doq1 = 51,
    doq2 = 52,
    elas = 53,
    fast = 54,
    fuji_bas = 55,
    gsc = 56,
    gxf = 57,
    hfa = 58,
    ida = 59,
    ilwis = 60,
    isis2 = 61,
    l1b = 62,
    lan = 63,
    mff = 64,
    mff2 = 65,
    msgn = 66,
    ndf = 67,
    nitf = 68,
    paux = 69,
    pcraster = 70,
    rik = 71,
    rmf = 72,
    rs2 = 73,
    rst = 74,
    sgi = 75,
    qi = 76,
    adrg = 77,
};

// What the program can do with files of a format.
enum class access_mode : std::int32_t { read_only = 0, write_only = 1, read_write = 2, roundtrip = 3 };

constexpr std::string_view access_mode_name(access_mode mode) {
    switch (mode) {
        case access_mode::read_only: return "read only";
        case access_mode::write_only: return "write only";
        case access_mode::read_write: return "read/write";
        case access_mode::roundtrip: return "roundtrip";
    }
    return {};
}

}  // namespace quorin
