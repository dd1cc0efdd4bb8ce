/*
 * Teaches GDAL to read and create the program's own documents, as a driver with one band of 32-bit
 * floats. The whole heightfield is held in memory: opening a document loads it in the constructor,
 * and the band copies rows to and from it. When creating, band and dataset setters merely collect
 * unit, scale, offset, system and corners, and the document is written once, when the dataset is
 * closed. Exceptions from loading and writing are turned into GDAL errors, as they must not pass
 * through GDAL's own code.
 */
#include "formats/gdal/mesaform_driver.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "document/file/doc_file.h"
#include "document/parts/hf_elevlimits.h"
#include "foundation/archive/chunkfile.h"
#include "foundation/files/safe_save.h"
#include "foundation/text/format_text.h"
#include "georef/coordsys/dem_coordsys.h"
#include "georef/geodesy/spatial_reference.h"
#include "heightfield/heightfield.h"
#include "images/gdal/gdal_files.h"

namespace quorin {
namespace {

constexpr const char* driver_name = "Mesaform";
constexpr int first_version_with_items = 3;
constexpr float default_highest = 4096;

// What the program's own heightfield limits must be so that a document keeps all the posts.
mesaform::hf_elevlimits limits_holding(float_range posts) {
    const auto raw = [](float value) { return mesaform::elev_measure(format_text("%.9g px", value)); };
    mesaform::hf_elevlimits limits;
    limits.max = limits.emax = raw(std::max(posts.max, default_highest));
    limits.min = limits.emin = raw(std::min(posts.min, -default_highest));
    return limits;
}

class mesaform_gdal_dataset final : public GDALDataset {
public:
    // For reading. Throws what the file gives.
    explicit mesaform_gdal_dataset(const char* path);

    // For writing: the file is written when the dataset is closed.
    mesaform_gdal_dataset(const char* path, int width, int breadth);

    // Flushing has to happen here, while the heightfield and the override still exist; from the
    // base destructor the virtual call would no longer reach this class.
    ~mesaform_gdal_dataset() override { FlushCache(true); }

    void FlushCache(bool at_closing) override;
    const OGRSpatialReference* GetSpatialRef() const override;
    CPLErr SetSpatialRef(const OGRSpatialReference* system) override;
    CPLErr GetGeoTransform(double* transform) override;
    CPLErr SetGeoTransform(double* transform) override;

    heightfield hf;
    std::unique_ptr<heightfield_coordsys> coordsys;
    std::string unit;
    double scale = 1;
    double offset = 0;

private:
    void write_file();
    void make_band();

    std::string path_;
    // Set once no write is due: from the start for a document that was read, and before the
    // attempt for a new one.
    bool written_ = false;
    spatial_reference system_;
    geotransform corners_{0, 1, 0, 0, 0, 1};
    bool has_corners_ = false;
};

// Keeps no samples or settings of its own; all go to the owner, where write_file finds them. The
// dataset owns the band, so the reference stays good.
class mesaform_band final : public GDALRasterBand {
public:
    explicit mesaform_band(mesaform_gdal_dataset& owner) : owner_(owner) {
        poDS = &owner;
        nBand = 1;
        eDataType = GDT_Float32;
        nBlockXSize = owner.GetRasterXSize();
        nBlockYSize = 1;
    }

    const char* GetUnitType() override { return owner_.unit.c_str(); }
    CPLErr SetUnitType(const char* unit) override {
        owner_.unit = unit ? unit : "";
        return CE_None;
    }
    double GetScale(int* success) override {
        if (success) *success = TRUE;
        return owner_.scale;
    }
    CPLErr SetScale(double scale) override {
        owner_.scale = scale;
        return CE_None;
    }
    double GetOffset(int* success) override {
        if (success) *success = TRUE;
        return owner_.offset;
    }
    CPLErr SetOffset(double offset) override {
        owner_.offset = offset;
        return CE_None;
    }

protected:
    CPLErr IReadBlock(int, int row, void* samples) override {
        // A block is one row of the raster's width in floats, the same size as a row of the
        // heightfield, so a plain copy fits in both directions.
        const auto posts = owner_.hf.row(row);
        std::memcpy(samples, posts.data(), posts.size_bytes());
        return CE_None;
    }
    CPLErr IWriteBlock(int, int row, void* samples) override {
        const auto posts = owner_.hf.row(row);
        std::memcpy(posts.data(), samples, posts.size_bytes());
        return CE_None;
    }

private:
    mesaform_gdal_dataset& owner_;
};

// Starting with written_ set keeps the closing of a document opened for reading from writing over
// it.
mesaform_gdal_dataset::mesaform_gdal_dataset(const char* path) : path_(path), written_(true) {
    chunkfile file(path, "rb");
    const int version = file.read_header(mesaform::document_signature);
    if (version < first_version_with_items) throw bad_fileversion();
    mesaform::refuse_cut_document(file);
    const archiver ar(false, file);
    ar.exchange_object("hf_", hf);
    if (!hf.has_elevations()) throw invalid_hf();
    // Nobody is told here: an import has no way to say it from inside GDAL.
    mesaform::fill_non_finite_elevations(hf);

    coordsys_kind kind = coordsys_kind::raster;
    // A document without a stored class gets a raster system, and its "coordsys_" object is then
    // not read. The kind must be known first, because it decides which class is created to receive
    // that object.
    const bool has_system = ar.exchange("csclass", kind);
    coordsys = heightfield_coordsys::create(has_system ? kind : coordsys_kind::raster);
    coordsys->set_raster_size(hf.size());
    if (has_system) ar.exchange_object("coordsys_", *coordsys);
    // The elevation mapping is dereferenced below, so it has to exist even if the document had
    // none.
    if (!coordsys->elevation()) coordsys->enable_elevation_mapping(true);

    nRasterXSize = hf.width();
    nRasterYSize = hf.breadth();
    const elevation_coordsys& mapping = *coordsys->elevation();
    // A unit that isn't a length leaves the string empty, which write_file in turn takes as
    // pixels.
    if (mapping.units().is_length()) unit = mapping.units().abbreviation;
    scale = mapping.scale();
    offset = mapping.base();
    if (coordsys->has_ground_coordinates()) {
        system_ = spatial_reference(coordsys->wkt());
        // The document places its transform by the centres of posts, while GDAL counts from the
        // corner of the outer one; write_file converts the other way.
        corners_ = extents_center_to_corner(coordsys->get_geotransform());
        has_corners_ = true;
    }
    make_band();
}

// Nothing touches the disk yet; the path is kept for write_file.
mesaform_gdal_dataset::mesaform_gdal_dataset(const char* path, int width, int breadth)
    : hf(width, breadth), path_(path) {
    nRasterXSize = width;
    nRasterYSize = breadth;
    eAccess = GA_Update;
    make_band();
}

void mesaform_gdal_dataset::make_band() {
    SetBand(1, new mesaform_band(*this));
}

const OGRSpatialReference* mesaform_gdal_dataset::GetSpatialRef() const {
    // A null pointer is how GDAL is told that there is no system.
    return system_.IsEmpty() ? nullptr : &system_;
}

CPLErr mesaform_gdal_dataset::SetSpatialRef(const OGRSpatialReference* system) {
    system_ = spatial_reference();
    if (system) {
        static_cast<OGRSpatialReference&>(system_) = *system;
        // The assignment takes the caller's axis order too; ours is longitude first.
        system_.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    }
    return CE_None;
}

// The transform is filled in even on failure, with the default of unit steps from the origin.
CPLErr mesaform_gdal_dataset::GetGeoTransform(double* transform) {
    std::copy(corners_.begin(), corners_.end(), transform);
    return has_corners_ ? CE_None : CE_Failure;
}

CPLErr mesaform_gdal_dataset::SetGeoTransform(double* transform) {
    std::copy_n(transform, corners_.size(), corners_.begin());
    has_corners_ = true;
    return CE_None;
}

// An ordinary flush leaves the file alone; the document is written at closing, and once at most.
void mesaform_gdal_dataset::FlushCache(bool at_closing) {
    // Has to come first: it sends cached blocks through IWriteBlock into the heightfield, and rows
    // still in the cache would otherwise be missing from the document.
    GDALDataset::FlushCache(at_closing);
    if (!at_closing || written_) return;
    // Set before the attempt, so that the destructor's flush doesn't try a failed write again.
    written_ = true;
    try {
        write_file();
    } catch (const exception& error) {
        CPLError(CE_Failure, CPLE_FileIO, "%s", error.what());
    } catch (...) {
        CPLError(CE_Failure, CPLE_FileIO, "can't write to file");
    }
}

// The posts as they came, and a coordinate system that means what the bands said.
void mesaform_gdal_dataset::write_file() {
    std::unique_ptr<heightfield_coordsys> system;
    // Ground coordinates need both corners and a system; with one of them missing the document
    // gets a plain raster system. A system that is neither geographic nor projected becomes a
    // local one.
    if (!has_corners_ || system_.IsEmpty()) {
        system = heightfield_coordsys::create(coordsys_kind::raster);
    } else {
        system = heightfield_coordsys::create(system_.IsGeographic() || system_.IsProjected() ? coordsys_kind::dem
                                                                                              : coordsys_kind::local);
    }
    system->set_raster_size(hf.size());
    if (system->has_ground_coordinates()) {
        // Just the dem kind takes the WKT; a local system gets its transform alone.
        if (auto* georeferenced = dynamic_cast<dem_coordsys*>(system.get())) georeferenced->set_wkt(system_.wkt());
        system->set_geotransform(extents_corner_to_center(corners_));
    }
    system->enable_elevation_mapping(true);
    elevation_coordsys& mapping = *system->elevation();
    try {
        // A unit name that can't be found doesn't fail the export: the elevations fall back to
        // pixels, with scale and offset kept.
        mapping.set_units(unit.empty() ? measurement::pixel() : measurement::find_unit(unit));
    } catch (const text_error&) {
        mapping.set_units(measurement::pixel());
    }
    mapping.set_scale(scale);
    mapping.set_base(offset);

    // The band copies posts straight into the rows, so the range must be computed again before the
    // limits are taken from it.
    hf.update_range_quietly();
    mesaform::hf_elevlimits limits = limits_holding(hf.range());
    limits.bind_coordsys(&mapping);

    // The names given here are those the reading constructor asks for, and the two have to change
    // together. The last item is put after all others, and the commit follows it, so an exception
    // on the way leaves before the commit is reached.
    chunkfile file;
    safe_save save(file, path_);
    file.write_header(mesaform::document_signature, mesaform::document_version);
    file.announce_last_item();
    const archiver ar(true, file);
    ar.exchange_object("el_", limits);
    ar.exchange_object("hf_", hf);
    coordsys_kind kind = system->kind();
    ar.exchange("csclass", kind);
    ar.exchange_object("coordsys_", *system);
    file.put_last_item();
    save.commit();
}

int identify(GDALOpenInfo* info) {
    const std::string_view signature = mesaform::document_signature;
    // The length is checked first, so the comparison never runs past the header bytes that GDAL
    // has read.
    return info->nHeaderBytes > static_cast<int>(signature.size()) &&
           std::memcmp(info->pabyHeader, signature.data(), signature.size()) == 0;
}

GDALDataset* open(GDALOpenInfo* info) {
    // Returning null without an error tells GDAL that this driver declines the file, which also
    // happens for a request to update one. Once past this check, a failure is reported as an
    // error.
    if (!identify(info) || info->eAccess == GA_Update) return nullptr;
    try {
        return new mesaform_gdal_dataset(info->pszFilename);
    } catch (const exception& error) {
        CPLError(CE_Failure, CPLE_OpenFailed, "%s", error.what());
    } catch (...) {
        CPLError(CE_Failure, CPLE_OpenFailed, "can't read file");
    }
    return nullptr;
}

GDALDataset* create(const char* path, int width, int breadth, int bands, GDALDataType type, char** /*options*/) {
    // Refuses what the in-memory heightfield can't hold before one is allocated.
    if (bands != 1 || type != GDT_Float32 || width < 1 || breadth < 1) {
        CPLError(CE_Failure, CPLE_NotSupported, "Mesaform documents hold one band of 32-bit floats");
        return nullptr;
    }
    try {
        return new mesaform_gdal_dataset(path, width, breadth);
    } catch (const exception& error) {
        CPLError(CE_Failure, CPLE_OutOfMemory, "%s", error.what());
    }
    return nullptr;
}

}  // namespace

void register_mesaform_driver() {
    static std::once_flag registered;
    // The flag makes repeated calls harmless. If start_gdal throws, the flag stays unset and the
    // next call tries again.
    std::call_once(registered, [] {
        start_gdal();
        auto* driver = new GDALDriver();
        driver->SetDescription(driver_name);
        driver->SetMetadataItem(GDAL_DCAP_RASTER, "YES");
        driver->SetMetadataItem(GDAL_DMD_LONGNAME, "Mesaform document");
        driver->SetMetadataItem(GDAL_DMD_EXTENSION, "ter");
        driver->SetMetadataItem(GDAL_DMD_CREATIONDATATYPES, "Float32");
        driver->pfnIdentify = identify;
        driver->pfnOpen = open;
        driver->pfnCreate = create;
        // The driver manager takes ownership of the driver, so it isn't deleted here.
        GetGDALDriverManager()->RegisterDriver(driver);
    });
}

}  // namespace quorin
