/*
 * Holds the installed runner and uses it to start a pass's shaders, which each session owns until
 * it ends. Without a runner, a session stays empty.
 */
#include "render/raytracer/shader_calls.h"

namespace mesaform {
namespace {

shader_runner* installed_runner = nullptr;

}  // namespace

void set_shader_runner(shader_runner* runner) {
    installed_runner = runner;
}

shader_runner* installed_shader_runner() {
    return installed_runner;
}

shader_session::shader_session(const active_shaders& attached, bool with_colorizers) {
    if (!installed_runner) return;
    const auto start_all = [&](shader_kind kind, auto& started) {
        for (const shader_slot slot : shader_slots) {
            const shader_attachment& attachment = attached.attachment(kind, slot);
            if (!attachment.name.empty()) {
                // Stored by slot but fetched by object_kind, so both enumerations must number the
                // objects alike. A null result leaves the place empty.
                started[static_cast<std::size_t>(slot)] = installed_runner->start(kind, slot, attachment);
            }
        }
    };
    start_all(shader_kind::bumpmapper, bumpmappers_);
    if (with_colorizers) start_all(shader_kind::colorizer, colorizers_);
    for (std::size_t i = 0; i < bumpmappers_.size(); ++i) any_ = any_ || bumpmappers_[i] || colorizers_[i];
}

shader_session::~shader_session() {
    // Reset explicitly because members would otherwise be destroyed in reverse, colorizers first.
    for (auto& shader : bumpmappers_) shader.reset();
    for (auto& shader : colorizers_) shader.reset();
}

}  // namespace mesaform
