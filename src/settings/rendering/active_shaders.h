// Which shader plug-ins are attached to the objects of a scene, and the settings of each attachment.
//
// Shaders are known by name alone, so the record can be copied and stored whatever plug-ins are loaded.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/archive/archivable.h"
#include "foundation/memory/tracked_array.h"

namespace mesaform {

enum class shader_kind { bumpmapper = 0, colorizer = 1 };

// The numbers are the raytracer's object types, which shaders get to see.
enum class shader_slot { background = 0, sky = 1, heightfield = 2, water = 3 };

inline constexpr std::array shader_slots{shader_slot::background, shader_slot::sky, shader_slot::heightfield,
                                         shader_slot::water};

// Only the shader knows what the bytes mean.
using shader_settings = quorin::tracked_array<std::byte>;

struct shader_attachment {
    static constexpr std::size_t max_name_length = 71;

    std::string name;  // with the shader's version; empty when none is attached
    shader_settings settings;

    bool operator==(const shader_attachment&) const = default;
};

// Gives the default settings of the loaded shader of that name, or nothing when there is no such shader.
using shader_lookup = std::function<std::optional<shader_settings>(std::string_view name)>;

// The plug-in host sets it. Until then no shader is available.
void set_shader_lookup(shader_lookup lookup);

// The shader of that name with its default settings, or none when it is not available.
shader_attachment default_attachment(std::string_view name);

class active_shaders : public quorin::archivable {
public:
    const shader_attachment& attachment(shader_kind kind, shader_slot slot) const;
    shader_attachment& attachment(shader_kind kind, shader_slot slot);

    // An empty attachment detaches the shader.
    void assign(shader_kind kind, shader_slot slot, shader_attachment attached);

    // Whether anything was assigned since the record was last stored or loaded.
    bool changed() const { return changed_; }

    // Loading detaches the shaders that are not available, and warns the user once.
    void archive(const quorin::archiver& ar) override;

private:
    using slot_attachments = std::array<shader_attachment, 2>;  // by kind

    std::array<slot_attachments, shader_slots.size()> slots_;
    bool changed_ = false;
};

}  // namespace mesaform
