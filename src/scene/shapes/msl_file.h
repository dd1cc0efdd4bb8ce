// The reader of shape-list files:
//
//     version 1.4
//     box  { name "hut"  color 0.6 0.4 0.2  origin 10, 2, 5  size 4, 4, 6  rotate 30  0, 1, 0 }
//     rect { texdrape "tree.tga"  size 8, 12, 1  grounded 0  billboard }
#pragma once

#include <string_view>
#include <utility>

#include "foundation/files/pathspec.h"
#include "foundation/text/keyword_context.h"

namespace quorin {

class shape_list;

class MSL_file : public keyword_context {
public:
    // Images with relative paths are looked for in `folder`.
    MSL_file(shape_list& shapes, pathspec folder) : shapes_(shapes), folder_(std::move(folder)) {}

    // Adds a shape for each block. One of our errors is shown to the user, with its line, and ends the reading.
    void run(std::string_view text) override;

protected:
    void parse(std::string_view token) override;

private:
    template <class Context>
    void read_shape();

    shape_list& shapes_;
    pathspec folder_;
};

}  // namespace quorin
