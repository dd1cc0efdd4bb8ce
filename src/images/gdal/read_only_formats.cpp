// The formats of GIS and remote sensing, which differ only in their names and their driver.

#include "images/gdal/gdal_image_format.h"

namespace quorin {
namespace {

// One row of the table below. Its members are filled by position, so their order must stay that of
// the rows, and a new member in the middle would shift the values after it.
struct read_only_format {
    data_format_id id;
    // Without a dot, and empty for a format that has no usual ending. It needn't be unique: hfa
    // and ida both have "img", so it can't identify a format by itself.
    const char* extension;
    // Patterns are separated by semicolons. A final "*" lets the user pick files with other
    // endings too.
    const char* filter;
    const char* description;
    const char* long_description;
    // Most rows give just the driver's name. A second string is the inner driver: {"RS2", "GTiff"}
    // reads Radarsat products whose pixels are in GeoTIFF files. The remaining members keep their
    // defaults.
    gdal_driver_info driver;
};

using enum data_format_id;

// A format stays listed when the installed GDAL lacks its driver, since documents may name it.
constexpr read_only_format formats[] = {
    {fit, "fit", "*.fit", "FIT image", "FIT imagery", {"FIT"}},
    {fits, "fits", "*.fit;*.fits", "FITS imagery", "NASA Flexible Image Transport System", {"FITS"}},
    {xpm, "xpm", "*.xpm", "X11 bitmap", "X11 bitmap", {"XPM"}},
    {pcidsk, "pix", "*.pix", "PCIDSK database", "PCI Geomatics Database File", {"PCIDSK"}},
    {pds, "lbl", "*.lbl", "NASA PDS dataset", "NASA Planetary Data System", {"PDS"}},
    {bsb, "kap", "*.kap;*.nos", "BSB nautical chart", "Maptech/NOAA BSB Nautical Chart Format", {"BSB"}},
    {ceos, "", "*", "CEOS (Spot Image)", "8-bit Spot Image CEOS data", {"CEOS"}},
    {dipex, "", "*", "DIPEx", "DATASTAR Image Processing Exploitation format", {"DIPEx"}},
    {doq1, "", "*", "USGS DOQ v1", "USGS Digital Ortho Quad (first generation)", {"DOQ1"}},
    {doq2, "", "*", "USGS DOQ v2", "New labelled USGS Digital Ortho Quad", {"DOQ2"}},
    {elas, "elas", "*.elas;*", "NASA ELAS", "NASA Earth Resources Laboratory Applications Software format", {"ELAS"}},
    {fast, "", "*", "EOSAT FAST", "Landsat FAST-L7A, IRS 1C/1D", {"FAST"}},
    {fuji_bas, "", "*", "Fuji BAS", "Fuji BAS Scanner Image", {"FujiBAS"}},
    {gsc, "", "*", "GSC Geogrid", "GSC Geogrid format", {"GSC"}},
    {gxf, "", "*", "Geosoft GXF", "Geosoft Grid Exchange format", {"GXF"}},
    {hfa, "img", "*.img;*", "Erdas Imagine", "Erdas Imagine raster data", {"HFA"}},
    {ida, "img", "*.img;*", "WinDisp 4 IDA", "WinDisp 4 Image Display and Analysis format", {"IDA"}},
    {ilwis, "", "*", "ILWIS", "Integrated Land and Water Information System format", {"ILWIS"}},
    {isis2, "", "*", "ISIS2", "USGS Astrogeology ISIS cube (version 2)", {"ISIS2"}},
    {l1b, "", "*", "L1B", "NOAA Polar Orbiter Level 1b Data Set (AVHRR)", {"L1B"}},
    {lan, "lan", "*.lan;*.gis;*", "Erdas 7 LAN/GIS", "Erdas 7.x LAN/GIS raster data", {"LAN"}},
    {mff, "hdr", "*.hdr;*", "Vexcel MFF", "Vexcel Multifile format raster", {"MFF"}},
    {mff2, "", "*", "Vexcel MFF2", "Vexcel Multifile format (Hierarchical Key-Value database)", {"MFF2"}},
    {msgn, "nat", "*.nat;*", "EUMETSAT archive", "EUMETSAT Archive format", {"MSGN"}},
    {ndf,
     "h1",
     "*.h1;*.h2;*.hd;*",
     "NDF (NLAPS data format)",
     "National Landsat Archive Processing System format",
     {"NDF"}},
    {nitf, "", "*", "NITF", "National Imagery Transmission Format", {"NITF", "JPEG"}},
    {paux, "aux", "*.aux;*", "PCI Aux", "PCI Geomatics Labelled Raw format", {"PAux"}},
    {pcraster, "", "*", "PCRaster", "PCRaster Environmental Software format", {"PCRaster"}},
    {rik, "", "*", "RIK", "Swedish Grid Map format", {"RIK"}},
    {rmf, "rsw", "*.rsw;*", "RMF image", "Raster Matrix Format imagery", {"RMF", "JPEG"}},
    {rs2, "", "*.xml;*", "Radarsat 2", "RadarSat 2 XML Product", {"RS2", "GTiff"}},
    {rst, "rst", "*.rst;*", "Idrisi RST", "Idrisi Raster Format", {"RST"}},
    {sgi, "", "*", "SGI", "Silicon Graphics Image format", {"SGI"}},
};

}  // namespace

// Builds new format objects on each call, in the order of the table, and the caller owns them. The
// constructor of each format passes its driver's name to use_gdal_driver, so making the list also
// sets up the drivers.
image_format_list read_only_gdal_formats() {
    image_format_list list;
    for (const read_only_format& format : formats) {
        // Access isn't named here and stays at the default of image_format_info. The strings are
        // literals, so pointers to them remain valid for the whole run. Only mff2 is marked as a
        // folder, which makes open_for_reading open its path as a folder instead of a file;
        // another format of that kind would need the same mark.
        list.push_back(
            std::make_unique<GDAL_image_format>(image_format_info{.id = format.id,
                                                                  .extension = format.extension,
                                                                  .filter = format.filter,
                                                                  .description = format.description,
                                                                  .long_description = format.long_description,
                                                                  .is_folder = format.id == mff2},
                                                format.driver));
    }
    return list;
}

}  // namespace quorin
