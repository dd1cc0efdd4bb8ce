/*
 * Makes a dataset that points back to its format, so the format must outlive it.
 */
#include "images/io/image_format.h"

#include "images/io/image_dataset.h"

namespace quorin {

std::unique_ptr<image_dataset> image_format::open(const pathspec& path) const {
    auto dataset = new_dataset();
    dataset->path = path.str();
    dataset->format = this;
    return dataset;
}

}  // namespace quorin
