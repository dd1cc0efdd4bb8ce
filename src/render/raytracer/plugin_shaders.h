// The shader plug-ins, as the raytracer calls them: the plug-in host's shaders behind the raytracer's shader runner,
// and the raytracer behind the host's trace service, with the samples turned from one record into the other.
#pragma once

#include "foundation/plugin/plugin_api.h"
#include "render/raytracer/shading_sample.h"

namespace mesaform {

// Installs the runner and the trace service, once at start-up; the shaders are those the plug-in host has loaded.
void install_plugin_shaders();
void remove_plugin_shaders();

// Between the raytracer's sample and the one that shaders see. Reading back takes only what a shader may change,
// and leaves the normal and colour components that it made unusable.
void to_plugin_sample(const shading_sample& from, MSF_SHADER_SAMPLE& to);
void from_plugin_sample(const MSF_SHADER_SAMPLE& from, shading_sample& to);

}  // namespace mesaform
