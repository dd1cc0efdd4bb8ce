// The ever smaller versions of a bitmap that OpenGL filters a texture with.
#pragma once

#include <memory>
#include <span>
#include <vector>

namespace quorin {

class bitmap;

class mipmaps {
public:
    // Squares from half the source's width down to 1, as bitmap24a if it has alpha and else as bitmap24. When memory
    // runs out there are none.
    void build(const bitmap& source);
    void clear() { levels_.clear(); }

    std::span<const std::unique_ptr<bitmap>> levels() const { return levels_; }

private:
    std::vector<std::unique_ptr<bitmap>> levels_;
};

}  // namespace quorin
