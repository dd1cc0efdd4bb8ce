// One dab of the largest brush in mid-stroke, from the pointer's move to the painted map, 1000 dabs to a stroke that is
// then undone. There is no scene.
#pragma once

#include <benchmark/benchmark.h>

#include <span>

#include "tools/tool_plugin.h"

namespace bench {

void brush_dabs(benchmark::State& state, int side, mesaform::tool_id brush,
                std::span<mesaform::tool_plugin* const> plugins = {});

}  // namespace bench
