// Reads an image file into a bitmap, and writes a provider's picture to one.
#pragma once

#include <functional>
#include <memory>

#include "foundation/datasets/data_format_id.h"
#include "foundation/files/pathspec.h"
#include "foundation/geometry/int_rect.h"
#include "images/bitmaps/bitmap.h"
#include "images/io/channel_mapping.h"
#include "images/io/image_io_ref.h"

namespace quorin {

class bitmap_provider;
class image_dataset;
class image_format;
class progress_reporter;

// The kind of bitmap follows the file. Without a hook, channels of unknown meaning are read as the grey of the first.
std::unique_ptr<bitmap> read_bitmap(const io_ref& file, progress_reporter* progress = nullptr,
                                    const channel_mapping_hook& hook = {});

// Reduces the colours to grey or to a palette when the reference's parameters ask for it; without parameters, the
// format's defaults hold. The old file and its side files stay until the new ones are whole; a failure leaves them.
void write_bitmap(const io_ref& file, bitmap_provider& picture, progress_reporter* progress = nullptr);

// Between references of one format, the file is copied as it is.
void convert_image_file(const io_ref& from, const io_ref& to);

// One image file. Each operation opens it afresh, and closes it again.
class whole_bitmap_io {
public:
    static whole_bitmap_io create_reader(const io_ref& file);  // throws cant_open_file

    // Throws cant_create_file in a system folder. The reference's parameters must outlive the writer.
    static whole_bitmap_io create_writer(const io_ref& file);

    bool probe();  // whether the header can be read
    int_size get_size();

    std::unique_ptr<bitmap> read(const channel_mapping_hook& hook = {});
    void write(bitmap_provider& picture);

    // `fill` is given the closed dataset with its parameters, and writes it. A failure leaves the old file, as for
    // write.
    void write_with(const std::function<void(image_dataset&)>& fill);

    // The dataset with its header read, and a window of the whole image.
    std::unique_ptr<image_dataset> open_dataset(const channel_mapping_hook& hook = {});

    progress_reporter* progress = nullptr;

private:
    explicit whole_bitmap_io(const io_ref& file)
        : format_id_(file.format()), path_(file.path()), params_(file.params()) {}

    const image_format& find_format();

    data_format_id format_id_;  // the reference's, until an operation has had to go by the extension
    pathspec path_;
    const persistable_blob* params_;
};

}  // namespace quorin
