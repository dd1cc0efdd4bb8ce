// Opening, creating and closing files through GDAL, for image and heightfield formats alike. Failures become
// exceptions on our side of GDAL's frames.
//
// This header brings in GDAL's. Include it from source files only.
#pragma once

#include <gdal_priv.h>

#include <exception>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "foundation/files/pathspec.h"
#include "foundation/geometry/int_rect.h"
#include "georef/gdal_setup.h"

namespace quorin {

class progress_reporter;

// A driver's creation options, by name.
using gdal_options = std::map<std::string, std::string>;

// Letting go of one closes it unchecked, which suits reading and giving up. A file that was written needs finish_file.
using gdal_file = GDALDatasetUniquePtr;

// Throws general_error with GDAL's last message.
[[noreturn]] void throw_gdal_error();

inline void check_gdal(CPLErr result) {
    if (result >= CE_Failure) throw_gdal_error();
}

// Throws general_error with GDAL's last message or, when it gave none, as a file that is damaged or cut short.
[[noreturn]] void throw_read_error();

// Runs a read of samples, such as [&] { return band.ReadBlock(0, 0, data); }, and throws when it fails.
template <class Read>
void read_samples(Read&& read) {
    CPLErrorReset();
    if (read() >= CE_Failure) throw_read_error();
}

// For reading, and no other driver is tried. Null when this GDAL lacks the driver, or the driver refuses.
gdal_file try_open_with_driver(const char* driver, std::string_view path);

// The same, but throws file_not_found, folder_not_found, or general_error "can't create GDAL read dataset".
gdal_file open_with_driver(const char* driver, const pathspec& path, path_kind kind = path_kind::file);

// While one lives, reading past the end of a cut file fails, where some drivers would make up the missing samples.
class strict_reading {
    scoped_gdal_option jpeg_{"GDAL_ERROR_ON_LIBJPEG_WARNING", "TRUE"};
    scoped_gdal_option raw_{"GDAL_ONE_BIG_READ", "NO"};
};

// Throws when reading one block of `band`, one of the file's or of their overviews, would take more memory than the
// file could hold uncompressed, than the machine has, or than the user's limit leaves. Call it before any read of the
// band's samples.
void check_block_reads(GDALDataset& file, GDALRasterBand& band);

// Throws when the header promises far more than the file could hold, and the last sample is indeed not there; for a
// format whose samples are one stream, when not even its best compression could hold them. Checks the block reads
// first. Call it before allocating by the raster's size.
void check_claimed_size(GDALDataset& file);

// Throws general_error "can't create GDAL dataset for writing". Over an old file, `path` is that of a safe_save of a
// set.
gdal_file create_with_driver(const char* driver, const pathspec& path, int_size size, int band_count, GDALDataType type,
                             const gdal_options& options = {});

// Several writers do not notice when their last bytes find no room: throws cant_write_file when the file that was
// written, or any file of a dataset that is a folder, can no longer grow. A file that can still grow has had all it
// needed.
void check_room_was_left(const std::string& path);

// Closes a file that was written. Some drivers do most of their writing only now, so this may well throw.
void finish_file(gdal_file file);

// Runs the writing of the file `target` through its safe_save, whose path is `written`. A failure is told of the
// target: where the file system has no room left, as cant_write_file with that reason, else with the driver's own
// words.
void writing_file(const pathspec& target, const pathspec& written, const std::function<void()>& work);

// What GDAL calls back into during one operation. The first exception is kept until GDAL has returned.
class gdal_callbacks {
public:
    explicit gdal_callbacks(progress_reporter* reporter = nullptr) : progress(reporter) {}

    // Runs `work` on GDAL's behalf. After one failure, nothing more is run.
    template <class Work>
    CPLErr guard(Work&& work) noexcept {
        try {
            if (!failure_) work();
        } catch (...) {
            failure_ = std::current_exception();
        }
        return failure_ ? CE_Failure : CE_None;
    }

    void rethrow_failure() const {
        if (failure_) std::rethrow_exception(failure_);
    }

    progress_reporter* progress;

private:
    std::exception_ptr failure_;
};

// A GDALProgressFunc whose argument is a gdal_callbacks, or null. It stops GDAL when the reporter throws.
int GDAL_image_dataset_progressFunc(double fraction, const char* message, void* callbacks);

// Writes `source` as a file and finishes it. `callbacks` are the ones that the source's own bands use. Over an old
// file, `path` is that of a safe_save of a set.
void copy_with_driver(const char* driver, const pathspec& path, GDALDataset& source, const gdal_options& options,
                      gdal_callbacks& callbacks);

}  // namespace quorin
