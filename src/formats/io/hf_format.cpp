/*
 * Makes a format's dataset, still closed, with its path and a pointer back to the format.
 */
#include "formats/io/hf_format.h"

#include "formats/io/hf_dataset.h"

namespace quorin {

std::unique_ptr<hf_dataset> hf_format::open(const pathspec& path) const {
    auto dataset = new_dataset();
    dataset->path = path.str();
    dataset->format = this;
    return dataset;
}

}  // namespace quorin
