/*
 * Resizes the grid, reporting a failed allocation as a code_error.
 */
#include "foundation/geometry/vector_field.h"

#include <exception>

#include "foundation/errors/exceptions.h"

namespace quorin {

void FVectorField::resize(int columns, int rows) {
    const int_size new_size{columns, rows};
    try {
        cells_.resize(new_size.cell_count());
    } catch (const std::exception&) {
        throw code_error{0};
    }
    // Set last, so that a failure leaves the old size in place.
    size_ = new_size;
}

}  // namespace quorin
