// The four camera placements that a document keeps, numbered from 0.
#pragma once

#include <array>
#include <cstddef>

#include "foundation/archive/archivable.h"
#include "scene/camera/object_3D.h"

namespace mesaform {

class viewpoints : public quorin::archivable {
public:
    static constexpr std::size_t count = 4;

    viewpoints();

    // Both copy the position and the orientation.
    void set(std::size_t index, const quorin::object_3D& camera) { places_.at(index).assign(camera); }
    void get(std::size_t index, quorin::object_3D& camera) const { camera.assign(places_.at(index)); }

    // Whether it still stands where a new document has it.
    bool is_unset(std::size_t index) const;

    // Documents before version 7 stored the rows of each orientation as columns.
    void transpose_orientations();

    void archive(const quorin::archiver& ar) override;

private:
    std::array<quorin::object_3D, count> places_;
};

}  // namespace mesaform
