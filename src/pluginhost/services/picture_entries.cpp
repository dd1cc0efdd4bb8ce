// The picture and intensity-map entries of the host service table. A plug-in gets handles from us and must give them
// back; one that we did not hand out is refused like a null one.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>

#include "foundation/errors/exceptions.h"
#include "foundation/errors/message_box.h"
#include "heightfield/masks/intensity_map.h"
#include "images/bitmaps/bitmap.h"
#include "images/io/image_io_ref.h"
#include "images/masks/intensity_map_files.h"
#include "images/textures/shared_bitmap_system.h"
#include "pluginhost/services/entry_guard.h"
#include "pluginhost/services/host_entries.h"

namespace mesaform::entries {

namespace {

// ---- Pictures ----

// Tells the user, with the text of a thrown text object if there was one.
template <class Result, class Body>
Result picture_entry(Result failure, std::string_view failure_text, Body&& body) noexcept {
    // The body answers an optional: a value goes straight back to the plug-in, while an empty one
    // means a refusal without an exception, which is shown with the fixed failure text. Either way
    // the user sees a message before the failure value is returned.
    try {
        if (auto result = body()) return *result;
        quorin::message_box(failure_text, quorin::message_kind::error);
    } catch (const quorin::text_error& error) {
        // Showing a message can itself throw, and this function is noexcept, so an exception
        // leaving the handler would end the program. The inner guard swallows it, and its 0 is a
        // dummy result.
        answering_failure(0, [&] {
            quorin::message_box(error.what(), quorin::message_kind::error);
            return 0;
        });
    } catch (...) {
        answering_failure(0, [&] {
            quorin::message_box(failure_text, quorin::message_kind::error);
            return 0;
        });
    }
    return failure;
}

// Also refuses a picture with no width or no height, so callers may rely on at least one pixel.
// unload_picture does its own lookup instead, which lets an empty picture still be given back.
const quorin::bitmap* lent_picture(MSF_PICTURE* picture) {
    if (!picture || !bound().pictures.contains(picture)) return nullptr;
    // The handle is the bitmap's own address, so the cast is valid only after the lookup has shown
    // that load_picture lent it.
    const auto* const image = reinterpret_cast<const quorin::bitmap*>(picture);
    return image->width() > 0 && image->height() > 0 ? image : nullptr;
}

// A null color and a position outside the picture both come back empty, which picture_entry turns
// into a message and a failure code.
std::optional<MSF_ERRCODE> pixel_of(const quorin::bitmap& image, int x, int y, MSF_COLOR* color) {
    if (!color || x < 0 || y < 0 || x >= image.width() || y >= image.height()) return std::nullopt;
    const quorin::_RGBcolor rgb = image.get_rgb(x, y);
    *color = {rgb.r, rgb.g, rgb.b};
    return MSF_OK;
}

// ---- Intensity maps ----

quorin::intensity_map* lent_map(MSF_INTENSITY_MAP* map) {
    // The handle is only compared with the stored addresses, not dereferenced, so a pointer
    // already deleted is simply not found.
    const auto found = bound().intensity_maps.find(map);
    return found == bound().intensity_maps.end() ? nullptr : found->second.get();
}

// Ownership moves into the binding's table, and the plug-in holds only the address. The map lives
// until its entry is erased, as delete_intensity_map does.
MSF_INTENSITY_MAP* lend(std::unique_ptr<quorin::intensity_map> map) {
    // Taken before the move, since the unique_ptr is null afterwards.
    quorin::intensity_map* const handle = map.get();
    bound().intensity_maps.emplace(handle, std::move(map));
    return reinterpret_cast<MSF_INTENSITY_MAP*>(handle);
}

// NaN needs its own case because std::clamp would pass it through: its comparisons with NaN are
// all false. So 1.7 becomes 1, -0.2 becomes 0 and NaN becomes 0.
float held_intensity(float value) {
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

}  // namespace

MSF_PICTURE* load_picture(const char* path) {
    return picture_entry<MSF_PICTURE*>(nullptr, "LoadPicture() failed.", [&]() -> std::optional<MSF_PICTURE*> {
        if (!path) return std::nullopt;
        const quorin::image_input_ref file{quorin::pathspec(path)};
        quorin::bitmap* const image = quorin::shared_bitmaps().acquire(file);
        if (!image) return std::nullopt;
        // Counts loads per address. If acquire answers a bitmap that is already lent, the count
        // rises to 2 and the plug-in must unload it twice.
        ++bound().pictures[image];
        return reinterpret_cast<MSF_PICTURE*>(image);
    });
}

MSF_ERRCODE unload_picture(MSF_PICTURE* picture) {
    return picture_entry(MSF_BAD_SLOT, "UnloadPicture() failed.", [&]() -> std::optional<MSF_ERRCODE> {
        const auto found = bound().pictures.find(picture);
        if (!picture || found == bound().pictures.end()) return std::nullopt;
        // The entry goes when the last load is given back, and before release, so the table does
        // not list a bitmap that may no longer exist. Each unload releases once, matching the one
        // acquire of its load.
        if (--found->second == 0) bound().pictures.erase(found);
        quorin::shared_bitmaps().release(reinterpret_cast<const quorin::bitmap*>(picture));
        return MSF_OK;
    });
}

MSF_ERRCODE get_picture_size(MSF_PICTURE* picture, int32_t* width, int32_t* height) {
    return picture_entry(MSF_BAD_SLOT, "GetPictureSize() failed.", [&]() -> std::optional<MSF_ERRCODE> {
        const quorin::bitmap* const image = lent_picture(picture);
        if (!image || !width || !height) return std::nullopt;
        *width = image->width();
        *height = image->height();
        return MSF_OK;
    });
}

MSF_ERRCODE get_pixel(MSF_PICTURE* picture, int32_t x, int32_t y, MSF_COLOR* color) {
    return picture_entry(MSF_BAD_SLOT, "get_pixel() failed.", [&]() -> std::optional<MSF_ERRCODE> {
        const quorin::bitmap* const image = lent_picture(picture);
        if (!image) return std::nullopt;
        return pixel_of(*image, x, y, color);
    });
}

MSF_ERRCODE get_pixel_f(MSF_PICTURE* picture, float u, float v, MSF_COLOR* color) {
    return picture_entry(MSF_BAD_SLOT, "GetPixelf() failed.", [&]() -> std::optional<MSF_ERRCODE> {
        const quorin::bitmap* const image = lent_picture(picture);
        // NaN would pass the range test below, as all its comparisons are false, and reach the
        // cast to int. Infinity can turn into NaN as well: in a picture one pixel wide it is
        // multiplied by 0.
        if (!image || !std::isfinite(u) || !std::isfinite(v)) return std::nullopt;
        // Halves round upwards. Far beyond the picture stays beyond it.
        const double x = std::floor((image->width() - 1) * static_cast<double>(u) + 0.5);
        // With a height of 4, v = 0.5 gives 3 * 0.5 + 0.5 = 2, so row 2, and v = 1 gives 3.5, so
        // the last row, 3. A v of -0.1 gives 0.2 and still lands on row 0.
        const double y = std::floor((image->height() - 1) * static_cast<double>(v) + 0.5);
        // Tested while still double, because converting a value that int cannot hold is undefined
        // behaviour.
        if (x < 0 || y < 0 || x >= image->width() || y >= image->height()) return std::nullopt;
        return pixel_of(*image, static_cast<int>(x), static_cast<int>(y), color);
    });
}

MSF_INTENSITY_MAP* create_intensity_map(uint32_t bits) {
    // Any depth above 16 asks for 32 bits, so 17 and 24 both become 32. Depths up to 16 are passed
    // on unchanged.
    return answering_failure<MSF_INTENSITY_MAP*>(
        nullptr, [&] { return lend(quorin::new_intensity_map(bits > 16 ? 32 : bits)); });
}

MSF_INTENSITY_MAP* load_intensity_map(const char* path) {
    return answering_failure<MSF_INTENSITY_MAP*>(nullptr, [&]() -> MSF_INTENSITY_MAP* {
        if (!path) return nullptr;
        return lend(quorin::load_intensity_map(quorin::image_input_ref(quorin::pathspec(path))));
    });
}

MSF_ERRCODE save_intensity_map(MSF_INTENSITY_MAP* map, const char* path) {
    const quorin::intensity_map* const found = lent_map(map);
    if (!found || !path) return MSF_FAILED;
    return answering_failure(MSF_FAILED, [&] {
        quorin::save(*found, quorin::image_output_ref(quorin::pathspec(path)));
        return MSF_OK;
    });
}

MSF_ERRCODE resize_intensity_map(MSF_INTENSITY_MAP* map, int32_t width, int32_t height) {
    quorin::intensity_map* const found = lent_map(map);
    // Only negative sizes are refused here; zero goes on to allocate.
    if (!found || width < 0 || height < 0) return MSF_FAILED;
    return answering_failure(MSF_FAILED, [&] {
        found->allocate(width, height);
        return MSF_OK;
    });
}

MSF_ERRCODE get_intensity_map_size(MSF_INTENSITY_MAP* map, int32_t* width, int32_t* height) {
    const quorin::intensity_map* const found = lent_map(map);
    if (!found || !width || !height) return MSF_FAILED;
    *width = found->width();
    *height = found->height();
    return MSF_OK;
}

MSF_ERRCODE get_intensity(MSF_INTENSITY_MAP* map, int32_t x, int32_t y, float* value) {
    const quorin::intensity_map* const found = lent_map(map);
    // The handle may be good while the map has no valid raster, so is_valid is asked before the
    // position is tested and read.
    if (!found || !value || !found->is_valid() || !found->extents().contains(x, y)) return MSF_FAILED;
    *value = found->get(x, y);
    return MSF_OK;
}

MSF_ERRCODE set_intensity(MSF_INTENSITY_MAP* map, int32_t x, int32_t y, float value) {
    quorin::intensity_map* const found = lent_map(map);
    if (!found || !found->is_valid() || !found->extents().contains(x, y)) return MSF_FAILED;
    // The value is held to 0 to 1 first, so a plug-in that sets 1.5 stores 1.
    found->set(x, y, held_intensity(value));
    return MSF_OK;
}

MSF_ERRCODE fill_intensity_map(MSF_INTENSITY_MAP* map, float value) {
    quorin::intensity_map* const found = lent_map(map);
    if (!found) return MSF_FAILED;
    found->fill(held_intensity(value));
    return MSF_OK;
}

MSF_ERRCODE invert_intensity_map(MSF_INTENSITY_MAP* map) {
    quorin::intensity_map* const found = lent_map(map);
    if (!found) return MSF_FAILED;
    found->invert();
    return MSF_OK;
}

MSF_ERRCODE intensity_map_has_data(MSF_INTENSITY_MAP* map, uint8_t* answer) {
    const quorin::intensity_map* const found = lent_map(map);
    // Only a bad handle or a null answer fails. A map without a valid raster is answered with 0
    // and MSF_OK.
    if (!found || !answer) return MSF_FAILED;
    // By the values alone, so the bits after a row's last pixel never count.
    *answer = found->is_valid() && found->any_nonzero() ? 1 : 0;
    return MSF_OK;
}

MSF_ERRCODE copy_intensity_map(MSF_INTENSITY_MAP* source, MSF_INTENSITY_MAP* destination) {
    const quorin::intensity_map* const from = lent_map(source);
    quorin::intensity_map* const to = lent_map(destination);
    if (!from || !to) return MSF_FAILED;
    return answering_failure(MSF_FAILED, [&] {
        // The destination object is changed in place, so its handle stays valid.
        to->assign(*from);
        return MSF_OK;
    });
}

MSF_ERRCODE outline_intensity_map(MSF_INTENSITY_MAP* source, MSF_INTENSITY_MAP* destination) {
    quorin::intensity_map* const to = lent_map(destination);
    // The two handles have different failure codes, and the destination is tested first: when both
    // are bad, the answer is MSF_OUT_OF_RANGE.
    if (!to) return MSF_OUT_OF_RANGE;
    const quorin::intensity_map* const from = lent_map(source);
    if (!from) return MSF_HOST_REFUSED;
    return answering_failure(MSF_HOST_REFUSED, [&] {
        const quorin::int_size size = from->size();
        // The destination takes the source's size even when the source has no valid raster; in
        // that case the call succeeds without marking anything.
        to->allocate(size.width, size.height);
        if (!from->is_valid()) return MSF_OK;
        // Each run of non-zero values gets its two ends marked.
        for (int y = 0; y < size.height; ++y) {
            int run_start = -1;
            // Runs one column past the end, so that a run touching the right edge is closed too.
            // The width test comes first and keeps is_nonzero from being asked about that extra
            // column.
            for (int x = 0; x <= size.width; ++x) {
                const bool on = x < size.width && from->is_nonzero(x, y);
                if (on && run_start < 0) run_start = x;
                if (!on && run_start >= 0) {
                    // For a row 0 1 1 1 0 1, the first run starts at 1 and closes at x = 4,
                    // marking 1 and 3; the second closes at x = 6 and marks 5 twice. Rows are
                    // treated separately, so edges between rows are not looked for.
                    to->set(run_start, y, 1);
                    to->set(x - 1, y, 1);
                    run_start = -1;
                }
            }
        }
        return MSF_OK;
    });
}

MSF_ERRCODE describe_intensity_map(MSF_INTENSITY_MAP* map, MSF_RASTER_DESCRIPTION* description) {
    if (!description) return MSF_NULL_POINTER;
    const quorin::intensity_map* const found = lent_map(map);
    if (!found) return MSF_FAILED;
    found->describe(*description);
    return MSF_OK;
}

MSF_ERRCODE delete_intensity_map(MSF_INTENSITY_MAP* map) {
    // Null has its own code, MSF_BAD_LENGTH; a handle that is unknown or already deleted answers
    // MSF_FAILED.
    if (!map) return MSF_BAD_LENGTH;
    // Erasing the entry destroys the unique_ptr and the map with it, so the handle must not be
    // used afterwards.
    if (!bound().intensity_maps.erase(map)) return MSF_FAILED;
    return MSF_OK;
}

}  // namespace mesaform::entries
