#include "images/gdal/gdal_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "foundation/errors/exceptions.h"
#include "foundation/files/safe_save.h"
#include "foundation/memory/memory_manager.h"
#include "foundation/progress_reporter.h"
#include "foundation/text/format_text.h"
#include "foundation/text/number_text.h"

namespace quorin {
namespace {

constexpr const char* cant_create = "can't create GDAL dataset for writing";

CPLStringList option_list(const gdal_options& options) {
    CPLStringList list;
    for (const auto& [name, value] : options) list.SetNameValue(name.c_str(), value.c_str());
    return list;
}

GDALDriver& driver_for_writing(const char* name) {
    GDALDriver* driver = use_gdal_driver(name);
    if (!driver) throw general_error(cant_create);
    CPLErrorReset();
    return *driver;
}

// Why a file can't grow: ENOSPC, EDQUOT or EFBIG, or 0 when it can, or when that can't be told. The file may be one of
// a set that has no names yet, or a dataset that is a folder, which lacks room where any of its files does.
int lack_of_room(const std::string& path) {
    std::error_code unread;
    if (std::filesystem::symlink_status(path, unread).type() == std::filesystem::file_type::directory) {
        for (std::filesystem::recursive_directory_iterator entry(path, unread), end; !unread && entry != end;
             entry.increment(unread)) {
            if (entry->symlink_status(unread).type() != std::filesystem::file_type::regular) continue;
            if (const int reason = lack_of_room(entry->path().string())) return reason;
        }
        return 0;
    }
    struct stat status {};
    const int of_set = safe_save::set_file(path, false);
    const bool known = of_set >= 0 ? ::fstat(of_set, &status) == 0 : ::stat(path.c_str(), &status) == 0;
    if (!known || !S_ISREG(status.st_mode)) return 0;
    const int file = of_set >= 0 ? of_set : ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (file < 0) return 0;
    const int error = ::posix_fallocate(file, status.st_size, status.st_blksize);
    const bool restored = ::ftruncate(file, status.st_size) == 0;
    if (file != of_set) ::close(file);
    if (error == ENOSPC || error == EDQUOT || error == EFBIG) return error;
    if (error == 0 && !restored) throw cant_write_file(path, errno);
    return 0;
}

bool is_reason_of_failed_write(int error) {
    constexpr int reasons[] = {ENOSPC, EDQUOT, EFBIG, EROFS, EACCES, EPERM, EIO};
    return std::ranges::find(reasons, error) != std::end(reasons);
}

// The driver's words name the files that it wrote, which the user knows by their final names.
std::string told_of_target(std::string text, const std::string& written, const std::string& target) {
    const std::string written_folder = std::filesystem::path(written).parent_path().string() + '/';
    const std::string target_folder = std::filesystem::path(target).parent_path().string() + '/';
    for (std::size_t at = 0; (at = text.find(written_folder, at)) != std::string::npos; at += target_folder.size())
        text.replace(at, written_folder.size(), target_folder);
    return text;
}

// Formats whose samples are one compressed stream: the last one is reached only by decoding all the others. What
// such a file can hold is bounded by the most that its compression makes of one byte.
struct stream_format {
    std::string_view driver;
    double most_bytes_per_byte;
};
constexpr stream_format stream_formats[] = {
    {"PNG", 1032},  // deflate: a match of 258 bytes in two bits
    {"GIF", 2731},  // LZW: a string of at most 4096 bytes in a code of 12 bits
};
constexpr double stream_slack_bytes = 65536;  // what the first codes of a stream may make before any match

double file_bytes(GDALDataset& file) {
    VSIStatBufL status{};
    return VSIStatL(file.GetDescription(), &status) == 0 ? static_cast<double>(status.st_size) : 0;
}

// Whether the band's blocks lie in the file as they are read, so that the file holds at least one whole block. A TIFF
// without compression says so, unless its first block is not stored at all, as GDAL leaves the empty blocks of a
// sparse file: then GDAL names neither its place nor its size, and reads nothing for it.
bool stores_whole_blocks(GDALDataset& file, GDALRasterBand& band) {
    const std::string_view driver = file.GetDriverName();
    if (driver != "GTiff" || file.GetMetadataItem("COMPRESSION", "IMAGE_STRUCTURE")) return false;
    return band.GetMetadataItem("BLOCK_OFFSET_0_0", "TIFF") || band.GetMetadataItem("BLOCK_SIZE_0_0", "TIFF");
}

double bits_per_sample(GDALRasterBand& band) {
    const char* bits = band.GetMetadataItem("NBITS", "IMAGE_STRUCTURE");
    const int stated = bits ? std::atoi(bits) : 0;
    return stated > 0 ? stated : GDALGetDataTypeSizeBits(band.GetRasterDataType());
}

double physical_memory_bytes() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long page_size = ::sysconf(_SC_PAGE_SIZE);
    return pages > 0 && page_size > 0 ? static_cast<double>(pages) * static_cast<double>(page_size) : 0;
}

// A claim may pass what any count of bytes can say.
constexpr double beyond_any_memory = 0x1p62;

std::string byte_text(double bytes) {
    return format_byte_count(static_cast<std::uint64_t>(std::min(bytes, beyond_any_memory)), 0, 1, ',');
}

}  // namespace

void throw_gdal_error() {
    const std::string message = last_gdal_error();
    throw general_error(message.empty() ? "GDAL failed without giving a reason" : message);
}

void throw_read_error() {
    if (last_gdal_error().empty())
        throw general_error("The file is damaged or cut short: its samples could not be read.");
    throw_gdal_error();
}

gdal_file try_open_with_driver(const char* driver, std::string_view path) {
    if (!use_gdal_driver(driver)) return nullptr;
    CPLErrorReset();
    const char* const only[] = {driver, nullptr};
    return gdal_file(GDALDataset::Open(native_path(path).c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, only));
}

gdal_file open_with_driver(const char* driver, const pathspec& path, path_kind kind) {
    if (gdal_file file = try_open_with_driver(driver, path)) return file;
    if (path.exists(kind)) throw general_error("can't create GDAL read dataset");
    if (kind == path_kind::folder) throw folder_not_found(path);
    throw file_not_found(path);
}

void check_block_reads(GDALDataset& file, GDALRasterBand& band) {
    const int bands = file.GetRasterCount();
    int block_width = 0;
    int block_height = 0;
    band.GetBlockSize(&block_width, &block_height);
    // Where the samples lie pixel by pixel, a block of every band is decoded at once.
    const double block_bytes = static_cast<double>(std::max(block_width, 0)) * std::max(block_height, 0) *
                               GDALGetDataTypeSizeBytes(band.GetRasterDataType()) * bands;
    const std::string block = format_text("a block of its samples, %d x %d pixels in %s %s, takes %s", block_width,
                                          block_height, format_number(bands, 0, ',').c_str(),
                                          bands == 1 ? "band" : "bands", byte_text(block_bytes).c_str());
    const double bytes = file_bytes(file);
    if (bytes > 0 && block_bytes > bytes && stores_whole_blocks(file, band)) {
        throw general_error("The file is damaged: " + block + " uncompressed, but the whole file holds only " +
                            byte_text(bytes) + ".");
    }
    const double machine = physical_memory_bytes();
    if (machine > 0 && block_bytes > machine) {
        throw general_error("The file cannot be read: " + block + ", more than the " + byte_text(machine) +
                            " of memory that this machine has.");
    }
    if (!memory_manager::instance().can_allocate(static_cast<std::size_t>(std::min(block_bytes, beyond_any_memory)))) {
        throw general_error("The file cannot be read: " + block +
                            ", more than the memory limit set in the preferences leaves free.");
    }
}

void check_claimed_size(GDALDataset& file) {
    // Reaching the last sample can mean decoding all the others, which a believable file is spared.
    constexpr double harmless_samples = 1 << 24;
    constexpr double believable_samples_per_byte = 100;

    if (file.GetRasterCount() == 0) return;
    check_block_reads(file, *file.GetRasterBand(1));
    const double bytes = file_bytes(file);
    const int width = file.GetRasterXSize();
    const int height = file.GetRasterYSize();
    const double samples = static_cast<double>(width) * height;
    if (samples <= std::max(harmless_samples, bytes * believable_samples_per_byte)) return;

    // A stream is checked by its header alone: its last sample would cost decoding every other.
    const auto stream =
        std::ranges::find(stream_formats, std::string_view(file.GetDriverName()), &stream_format::driver);
    if (stream != std::end(stream_formats)) {
        const double claimed = samples * file.GetRasterCount() * bits_per_sample(*file.GetRasterBand(1)) / 8;
        if (bytes > 0 && claimed > bytes * stream->most_bytes_per_byte + stream_slack_bytes) {
            throw general_error(
                format_text("The file is damaged: it claims %d x %d pixels, %s of samples, which "
                            "its %s could not hold even at the best compression of the format.",
                            width, height, byte_text(claimed).c_str(), byte_text(bytes).c_str()));
        }
        return;
    }
    const strict_reading strict;
    float last = 0;
    read_samples([&] {
        return file.GetRasterBand(1)->RasterIO(GF_Read, width - 1, height - 1, 1, 1, &last, 1, 1, GDT_Float32, 0, 0);
    });
}

gdal_file create_with_driver(const char* driver, const pathspec& path, int_size size, int band_count, GDALDataType type,
                             const gdal_options& options) {
    gdal_file file(driver_for_writing(driver).Create(path.native().c_str(), size.width, size.height, band_count, type,
                                                     option_list(options).List()));
    if (!file) throw general_error(cant_create);
    return file;
}

void check_room_was_left(const std::string& path) {
    if (const int reason = lack_of_room(path)) throw cant_write_file(path, reason);
}

void finish_file(gdal_file file) {
    if (!file) return;
    const std::string path = file->GetDescription();

    // The last message alone won't do: a warning may follow the failure.
    std::string failure;
    const auto keep_first_failure = [](CPLErr kind, CPLErrorNum, const char* message) {
        auto& kept = *static_cast<std::string*>(CPLGetErrorHandlerUserData());
        if (kind >= CE_Failure && kept.empty()) kept = message;
    };
    const CPLErrorHandlerPusher listening(keep_first_failure, &failure);
    file.reset();
    if (!failure.empty()) throw general_error(failure);
    check_room_was_left(path);
}

void writing_file(const pathspec& target, const pathspec& written, const std::function<void()>& work) {
    if (written.native() == target.native()) return work();
    errno = 0;
    try {
        work();
    } catch (const exception& failure) {
        // A driver that removes what it could not finish leaves only the reason that the system last gave.
        const int last_reason = errno;
        if (const int reason = lack_of_room(written.native())) throw cant_write_file(target.native(), reason);
        if (is_reason_of_failed_write(last_reason)) throw cant_write_file(target.native(), last_reason);
        if (dynamic_cast<const general_error*>(&failure))
            throw general_error(told_of_target(failure.what(), written.native(), target.native()));
        throw;
    }
}

int GDAL_image_dataset_progressFunc(double fraction, const char* /*message*/, void* callbacks) {
    auto* caller = static_cast<gdal_callbacks*>(callbacks);
    return !caller ||
           caller->guard([&] { report_progress(caller->progress, static_cast<float>(fraction)); }) == CE_None;
}

void copy_with_driver(const char* driver, const pathspec& path, GDALDataset& source, const gdal_options& options,
                      gdal_callbacks& callbacks) {
    constexpr int strict = FALSE;
    gdal_file copy(driver_for_writing(driver).CreateCopy(path.native().c_str(), &source, strict,
                                                         option_list(options).List(), GDAL_image_dataset_progressFunc,
                                                         &callbacks));
    callbacks.rethrow_failure();
    if (!copy) throw_gdal_error();
    copy->SetDescription(path.native().c_str());  // a driver that fails to reopen its file answers a nameless stand-in
    finish_file(std::move(copy));
}

}  // namespace quorin
