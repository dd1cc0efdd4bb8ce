// How the raytracer calls shader plug-ins. The plug-in host runs them; the raytracer only asks for the shaders that a
// document attaches, and calls each with a sample.
//
// Until a runner is installed no attachment resolves, and every render takes the objects' own colours.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "render/raytracer/shading_sample.h"
#include "settings/rendering/active_shaders.h"

namespace mesaform {

// What a shader wants computed into the sample before each call.
struct shader_requests {
    bool light_direction = false;
    bool light_color = false;  // after shadows; colorizers only, and only while the settings allow shadows
    bool base_color = false;   // bumpmappers; colorizers always get it
    bool texture_uv = false;
    bool surface_uv = false;
};

// One attachment, started for one render pass. Destroying it stops it.
class running_shader {
public:
    virtual ~running_shader() = default;

    virtual const shader_requests& requests() const = 0;
    // Throws shader_error when the shader fails.
    virtual void shade(shading_sample& sample) = 0;
};

// A loaded shader, as the raytrace dialog offers it.
struct shader_choice {
    std::string name;  // with its version
    shader_kind kind = shader_kind::colorizer;
    bool backgrounder = false;  // a colorizer for the background alone
    bool has_dialog = false;    // for its settings
};

class shader_runner {
public:
    virtual ~shader_runner() = default;

    // In the order of the host's list of shaders.
    virtual std::vector<shader_choice> shaders() const = 0;
    // Opens the shader's own dialog on an attachment's settings.
    virtual void edit_settings(const std::string& name, shader_settings& settings) = 0;

    // Null when no loaded shader of the attachment's kind has its name.
    virtual std::unique_ptr<running_shader> start(shader_kind kind, shader_slot slot,
                                                  const shader_attachment& attachment) = 0;
};

// The runner stays the caller's. Null removes it.
void set_shader_runner(shader_runner* runner);
shader_runner* installed_shader_runner();

// Starts the attached shaders for one pass: the bumpmappers of each object, and then, when asked, the colorizers.
// The end stops them in the same order. Each session has instances of its own.
class shader_session {
public:
    shader_session(const active_shaders& attached, bool with_colorizers);
    ~shader_session();
    shader_session(const shader_session&) = delete;
    shader_session& operator=(const shader_session&) = delete;

    running_shader* bumpmapper(object_kind kind) const { return bumpmappers_[index(kind)].get(); }
    running_shader* colorizer(object_kind kind) const { return colorizers_[index(kind)].get(); }
    bool any() const { return any_; }

private:
    static std::size_t index(object_kind kind) { return static_cast<std::size_t>(kind); }

    std::array<std::unique_ptr<running_shader>, object_kind_count> bumpmappers_;
    std::array<std::unique_ptr<running_shader>, object_kind_count> colorizers_;
    bool any_ = false;  // asked for every pixel, so found once
};

}  // namespace mesaform
