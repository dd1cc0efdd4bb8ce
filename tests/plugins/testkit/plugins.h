// The makers of the test kit's plug-ins.
#pragma once

#include <cstdint>
#include <memory>

#include "sdk/core/plugin.h"

namespace testkit {

using maker = std::unique_ptr<mesaform::sdk::plugin>(uint32_t index);

maker make_add_one, make_bump, make_mishap;                                  // filters
maker make_gauge_report, make_sum_output, make_ramp_import, make_left_half;  // reporter, outputter, ...
maker make_peek, make_flat_render;                                           // viewer, renderer
maker make_etch, make_stamp;                                                 // tools
maker make_test_grid;                                                        // heightfield format

}  // namespace testkit
