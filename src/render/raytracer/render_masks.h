// A render mask made ready for one rendering: the weight by which it scales a shader's effect at each place.
#pragma once

#include <memory>

#include "foundation/geometry/vector.h"
#include "settings/rendering/rendermask.h"

namespace quorin {
class intensity_map;
}

namespace mesaform {

// Releases the mask when it ends. A mask that is not in use weighs 1 everywhere, prepared or not.
class rendermask_usage {
public:
    // Both must outlive the usage. The selection gives the document's size.
    rendermask_usage(rendermask& mask, const quorin::intensity_map& selection);
    ~rendermask_usage();
    rendermask_usage(const rendermask_usage&) = delete;
    rendermask_usage& operator=(const rendermask_usage&) = delete;

    // False when the mask's file cannot be read. The mask is then switched off for good, and weighs 1.
    bool begin();
    void release();

    // At the heixel under a point of the scene, or at a heixel; outside the document the nearest edge heixel counts.
    float weight_at_point(const quorin::FVector& point) const;
    float weight_at(int column, int row) const;
    // Whether it weighs 1 everywhere, so that a pass over many cells need not ask at each.
    bool weighs_one() const { return !mask_.in_use || !weights_; }

private:
    rendermask& mask_;
    const quorin::intensity_map& selection_;
    const quorin::intensity_map* weights_ = nullptr;  // while prepared
    std::unique_ptr<quorin::intensity_map> file_weights_;
    int width_ = 0;
    int breadth_ = 0;
};

}  // namespace mesaform
