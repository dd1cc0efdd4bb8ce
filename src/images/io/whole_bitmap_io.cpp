/*
 * Each operation looks up the file's format, has it open a dataset, and lets the dataset transfer
 * functions move the pixels. Reading goes through open_dataset, which returns a dataset with its
 * header read; writing goes through write_with, which hands a closed dataset to a callback. The
 * free functions wrap a reader or writer that lives for one call.
 */
#include "images/io/whole_bitmap_io.h"

#include "foundation/errors/exceptions.h"
#include "foundation/files/file_helpers.h"
#include "images/bitmaps/image_provider.h"
#include "images/io/dataset_transfer.h"
#include "images/io/image_dataset.h"
#include "images/io/image_formats.h"

namespace quorin {

std::unique_ptr<bitmap> read_bitmap(const io_ref& file, progress_reporter* progress, const channel_mapping_hook& hook) {
    auto reader = whole_bitmap_io::create_reader(file);
    reader.progress = progress;
    auto picture = reader.read(hook);
    picture->set_source(file);
    return picture;
}

void write_bitmap(const io_ref& file, bitmap_provider& picture, progress_reporter* progress) {
    auto writer = whole_bitmap_io::create_writer(file);
    writer.progress = progress;
    writer.write(picture);
}

void convert_image_file(const io_ref& from, const io_ref& to) {
    // Two references without a format also compare equal, but that says nothing about their files,
    // so they take the long way through a bitmap. A plain copy never looks at the target's
    // parameters.
    if (from.format() == to.format() && from.format() != data_format_id::none) return copy_file(from.path(), to.path());
    const auto picture = read_bitmap(from);
    image_provider provider(*picture);
    write_bitmap(to, provider);
}

whole_bitmap_io whole_bitmap_io::create_reader(const io_ref& file) {
    if (!file.path().exists()) throw cant_open_file(file.path());
    return whole_bitmap_io(file);
}

whole_bitmap_io whole_bitmap_io::create_writer(const io_ref& file) {
    if (!file.path().outside_system_folders()) throw cant_create_file(file.path());
    return whole_bitmap_io(file);
}

const image_format& whole_bitmap_io::find_format() {
    const image_format& format = image_formats::instance().find_for_file(path_.extension(), format_id_);
    // Kept, so that later operations on this object look up by the id that was found.
    format_id_ = format.id;
    return format;
}

std::unique_ptr<image_dataset> whole_bitmap_io::open_dataset(const channel_mapping_hook& hook) {
    auto source = find_format().open(path_);
    source->mapping_hook = hook;
    source->open(false);
    source->read_info();
    source->window = int_rect::of_size(source->size());
    return source;
}

bool whole_bitmap_io::probe() {
    try {
        // The default hook is used, and an exception from any step, the closing included, counts
        // as no.
        open_dataset()->close();
        return true;
    } catch (...) {
        return false;
    }
}

int_size whole_bitmap_io::get_size() {
    return open_dataset()->size();
}

std::unique_ptr<bitmap> whole_bitmap_io::read(const channel_mapping_hook& hook) {
    const auto source = open_dataset(hook);
    auto picture = read_dataset(*source, progress);
    source->close();
    return picture;
}

void whole_bitmap_io::write(bitmap_provider& picture) {
    write_with([&](image_dataset& destination) { write_dataset(destination, picture, progress); });
}

void whole_bitmap_io::write_with(const std::function<void(image_dataset&)>& fill) {
    const image_format& format = find_format();
    // Must live until the dataset is gone, as set_params may get a bare pointer to it. Being
    // declared before the dataset, it is destroyed after it.
    const auto defaults = format.default_params();
    // Both refusals come before the dataset is made, so a write that can't succeed never reaches
    // `fill`.
    if (!format.can_write()) throw function_not_supported();
    if (params_ && !format.accepts_params(params_)) throw invalid_argument();

    // The dataset keeps the old file until the new one is whole, and drops what it wrote when it is not.
    const auto destination = format.open(path_);
    destination->set_params(params_ ? params_ : defaults.get());
    fill(*destination);
}

}  // namespace quorin
