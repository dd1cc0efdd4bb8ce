/*
 * Carries samples both ways between the raytracer and the shader plug-ins. One object is both the
 * runner through which the raytracer starts and calls shaders, and the service through which a
 * running shader has a further ray traced. Each call copies a sample into a plug-in record, lets
 * the shader work on it and copies a few fields back. A ray that a shader asks for goes into the
 * current raytracer, which may run further shaders on what it meets.
 */
#include "render/raytracer/plugin_shaders.h"

#include <cmath>
#include <memory>

#include "foundation/errors/exceptions.h"
#include "pluginhost/shaders/shader_plugins.h"
#include "render/raytracer/raytracer.h"
#include "render/raytracer/shader_calls.h"

namespace mesaform {
namespace {

MSF_VEC3 to_vec(const quorin::FVector& v) {
    return {v.x, v.y, v.z};
}
MSF_COLOR to_color(const quorin::FVector& v) {
    return {v.x, v.y, v.z};
}
quorin::FVector from_vec(const MSF_VEC3& v) {
    return {v.x, v.y, v.z};
}
float finite_or_zero(float value) {
    return std::isnan(value) ? 0.0f : value;
}
quorin::FVector from_color(const MSF_COLOR& c) {
    return {finite_or_zero(c.red), finite_or_zero(c.green), finite_or_zero(c.blue)};
}

// A normal that cannot be made unit leaves the one the sample had.
void take_normal(const MSF_VEC3& given, quorin::FVector& normal) {
    const quorin::FVector n = from_vec(given);
    if (!std::isfinite(n.x) || !std::isfinite(n.y) || !std::isfinite(n.z)) return;
    const float length = n.length();
    // Finite components can still give an infinite length, and dividing by it would leave a zero
    // normal. A given (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8).
    if (!(length > 0) || !std::isfinite(length)) return;
    normal = n / length;
}

shader_requests requests_of(const MSF_SHADER_INSTANCE& instance) {
    return {.light_direction = instance.wants_light_direction != 0,
            .light_color = instance.wants_light_color != 0,
            .base_color = instance.wants_base_color != 0,
            .texture_uv = instance.wants_texture_coordinates != 0,
            .surface_uv = instance.wants_surface_coordinates != 0};
}

class running_plugin_shader final : public running_shader {
public:
    // The field started_ is declared before requests_ and so is filled first. requests_of has to
    // read the field, since the parameter is empty once moved from.
    explicit running_plugin_shader(std::unique_ptr<started_shader> started)
        : started_(std::move(started)), requests_(requests_of(started_->instance())) {}

    const shader_requests& requests() const override { return requests_; }

    void shade(shading_sample& sample) override {
        // A new record for each call, so nothing that a shader leaves in it reaches the next one.
        // If the shader throws, the sample keeps its values.
        MSF_SHADER_SAMPLE record{};
        to_plugin_sample(sample, record);
        started_->shade(record);
        from_plugin_sample(record, sample);
    }

private:
    std::unique_ptr<started_shader> started_;
    shader_requests requests_;
};

class plugin_shader_runner final : public shader_runner, public render_services {
public:
    std::vector<shader_choice> shaders() const override {
        std::vector<shader_choice> choices;
        for (const auto& shader : shader_list()) {
            choices.push_back({.name = shader->name(),
                               .kind = shader->is_bumpmapper() ? shader_kind::bumpmapper : shader_kind::colorizer,
                               .backgrounder = shader->kind() == shader_class::backgrounder,
                               .has_dialog = shader->has_dialog()});
        }
        return choices;
    }

    void edit_settings(const std::string& name, shader_settings& settings) override {
        shader_plugin* const shader = find_shader(name);
        // The dialog edits the block in place, so it must be of the size the shader expects.
        if (!shader || shader->settings_size() != settings.size()) return;
        shader->settings_dialog(settings);
    }

    std::unique_ptr<running_shader> start(shader_kind kind, shader_slot slot,
                                          const shader_attachment& attachment) override {
        std::unique_ptr<started_shader> started = started_shader::start(kind, slot, attachment);
        // Must come before the wrapper is built, whose constructor reads the instance at once.
        if (!started) return nullptr;
        return std::make_unique<running_plugin_shader>(std::move(started));
    }

    // Takes only the ray, camera, light, tint, image point and camera distance from the record.
    // With a camera distance of 0, a hit's distance is counted along this ray; with any other, it
    // is measured anew from the camera to the hit.
    MSF_ERRCODE trace_sample(MSF_SHADER_SAMPLE& record) override {
        shading_sample sample;
        sample.origin = from_vec(record.ray_origin);
        sample.direction = from_vec(record.ray_direction);
        sample.camera = from_vec(record.camera_position);
        sample.light_position = from_vec(record.light_position);
        sample.light_color = from_color(record.light_color);
        sample.tint = from_color(record.tint);
        sample.pixel = {record.image_x, record.image_y};
        sample.camera_distance = record.camera_distance;
        const int code = raytracer::trace_sample(sample);
        // Code 12 means that no raytracer is at work, and the record stays as it was. A ray
        // without a usable origin or direction gives 10: the record is still written, as black
        // background, and the shader gets MSF_OUT_OF_RANGE.
        if (code == 12) return MSF_MISSING_HOST_OBJECT;
        to_plugin_sample(sample, record);
        return code == 0 ? MSF_OK : MSF_OUT_OF_RANGE;
    }
};

plugin_shader_runner& runner() {
    // Built at first use and kept until the program ends, so the pointers that
    // install_plugin_shaders hands out stay good while shaders run.
    static plugin_shader_runner the_runner;
    return the_runner;
}

}  // namespace

void to_plugin_sample(const shading_sample& from, MSF_SHADER_SAMPLE& to) {
    to.ray_origin = to_vec(from.origin);
    to.ray_direction = to_vec(from.direction);
    to.camera_position = to_vec(from.camera);
    to.position = to_vec(from.position);
    to.normal = to_vec(from.normal);
    to.color = to_color(from.color);
    to.light_direction = to_vec(from.light_direction);
    to.light_position = to_vec(from.light_position);
    to.light_color = to_color(from.light_color);
    // Plug-ins see the enum's own number, so renumbering object_kind changes what they are told.
    to.object_type = static_cast<int32_t>(from.kind);
    to.tint = to_color(from.tint);
    to.base_color_weight = from.coverage;
    to.camera_distance = from.camera_distance;
    to.ray_length = from.trace_distance;
    to.surface_u = from.surface_uv.x;
    to.surface_v = from.surface_uv.y;
    to.texture_u = from.texture_uv.x;
    to.texture_v = from.texture_uv.y;
    to.image_x = from.pixel.x;
    to.image_y = from.pixel.y;
    to.normal_replaced = from.normal_replaced ? 1 : 0;
}

void from_plugin_sample(const MSF_SHADER_SAMPLE& from, shading_sample& to) {
    take_normal(from.normal, to.normal);
    to.color = from_color(from.color);
    // Tells apply_bumpmapper how to read the normal: set, it replaces the surface's; clear, it is
    // a tilt from straight up, applied to the normal from before.
    to.normal_replaced = from.normal_replaced != 0;
}

void install_plugin_shaders() {
    set_shader_runner(&runner());
    set_shader_render_services(&runner());
}

void remove_plugin_shaders() {
    set_shader_runner(nullptr);
    set_shader_render_services(nullptr);
}

}  // namespace mesaform
