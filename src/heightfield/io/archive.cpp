// The items under which a heightfield is kept in a chunk file, in the present form and in those of older files.
#include <bit>
#include <cstdint>
#include <memory>
#include <new>

#include "foundation/archive/chunkfile.h"
#include "foundation/errors/exceptions.h"
#include "foundation/numbers/to_int.h"
#include "heightfield/heightfield.h"
#include "heightfield/io/fixed_point.h"

namespace quorin {
namespace {

// Older files hold 16.16 fixed-point numbers, and the oldest hold them column by column from the bottom up.
constexpr int first_version_by_rows = 4;
constexpr int first_version_with_floats = 6;

constexpr std::int32_t fixed_point_type = 0;
constexpr std::int32_t float_type = 1;
constexpr float fixed_point_one = 65536;

float from_fixed_point(std::int32_t number) {
    return static_cast<float>(number) / fixed_point_one;
}

void exchange_limit(const archiver& ar, std::string_view name, float& limit) {
    if (ar.storing() || ar.version() >= first_version_with_floats) {
        ar.exchange(name, limit);
        return;
    }
    auto fixed = to_int<std::int32_t>(limit * fixed_point_one);
    ar.exchange(name, fixed);
    limit = from_fixed_point(fixed);
}

// All that is stored before the elevations.
struct grid_items {
    int_rect work_area;
    float_range limits;
    float_range edit_limits;
    int_size size;

    void exchange_work_area(const archiver& ar) {
        ar.exchange("cr_l", work_area.left);
        ar.exchange("cr_t", work_area.top);
        ar.exchange("cr_r", work_area.right);
        ar.exchange("cr_b", work_area.bottom);
    }

    void exchange_limits_and_size(const archiver& ar) {
        exchange_limit(ar, "elevmin", limits.min);
        exchange_limit(ar, "elevmax", limits.max);
        exchange_limit(ar, "eelevmin", edit_limits.min);
        exchange_limit(ar, "eelevmax", edit_limits.max);
        ar.exchange_required("w", size.width);
        ar.exchange_required("b", size.height);
    }
};

// The type tells nothing that the file's version does not; it is only checked.
void exchange_type(const archiver& ar) {
    std::int32_t type = float_type;
    ar.exchange("type", type);
    if (type != fixed_point_type && type != float_type) throw text_error("Invalid heightfield type.");
}

void read_columns_bottom_up(chunkfile& file, int_size size, std::span<float> posts) {
    if (posts.empty()) return;
    const std::unique_ptr<std::int32_t[]> column(new (std::nothrow) std::int32_t[size.height]);
    if (!column) throw mempointer_exception::no_memory;
    for (int x = 0; x < size.width; ++x) {
        file.read_block(column.get(), size.height * sizeof(std::int32_t));
        for (int j = 0; j < size.height; ++j) {
            posts[static_cast<std::size_t>(size.height - 1 - j) * size.width + x] = from_fixed_point(column[j]);
        }
    }
}

void convert_from_fixed_point(std::span<float> posts) {
    for (float& post : posts) post = from_fixed_point(std::bit_cast<std::int32_t>(post));
}

// Nothing is allocated before the file has shown that it holds so many posts.
tracked_array<float> read_posts(const archiver& ar, int_size size, progress_reporter& progress) {
    const bool by_rows = ar.version() >= first_version_by_rows;
    if (size.width < 0 || size.height < 0 ||
        !ar.file().seek_whole_item(ar.key("data"), size.cell_count() * sizeof(float))) {
        throw text_error(by_rows ? "Could not read elevation data" : "Invalid or damaged document");
    }
    tracked_array<float> posts(size.cell_count(), "elevations", uninitialised);
    if (!by_rows) {
        read_columns_bottom_up(ar.file(), size, posts);
        return posts;
    }
    ar.file().read_block(posts.data(), posts.size_bytes(), &progress);
    if (ar.version() < first_version_with_floats) convert_from_fixed_point(posts);
    return posts;
}

}  // namespace

void heightfield::archive(const archiver& ar) {
    progress_reporter block_progress([this](float fraction) { progress_.report(0.1f + 0.9f * fraction); });
    exchange_type(ar);
    if (ar.storing()) return store_items(ar, block_progress);
    load_items(ar, block_progress);
}

void heightfield::store_items(const archiver& ar, progress_reporter& progress) {
    grid_items items{work_area_, limits_, edit_limits_, size()};
    items.exchange_work_area(ar);
    items.exchange_limits_and_size(ar);
    ar.file().put_item(ar.key("data"), posts_.size_bytes(), posts_.data(), &progress);
}

void heightfield::load_items(const archiver& ar, progress_reporter& progress) {
    grid_items items{.limits = limits_, .edit_limits = edit_limits_};
    items.exchange_limits_and_size(ar);
    tracked_array<float> posts = read_posts(ar, items.size, progress);
    const int_size size = posts.empty() ? int_size{} : items.size;
    items.work_area = int_rect::of_size(size);
    items.exchange_work_area(ar);

    set_dimensions(size, std::move(posts));
    limits_ = items.limits;
    edit_limits_ = items.edit_limits;
    set_work_area(clip_to_extents(items.work_area).value_or(extents()));
    update_range_quietly();
}

void fixed_to_float(heightfield& grid) {
    convert_from_fixed_point(grid.elevations());
}

}  // namespace quorin
