/*
 * Makes the base shapes by kind and does the part of the mapping that they share. set_size keeps
 * the grid's dimensions, from which offset centres the shape. The mapping methods then go through
 * the virtual map and unmap, so a shape supplies its own geometry there. Settings are stored and
 * loaded through the pointers that parameters() returns.
 */
#include "scene/base_shapes/hf_uv_map.h"

#include <qopengl.h>

#include <array>
#include <cstddef>

#include "scene/base_shapes/curved_maps.h"
#include "scene/base_shapes/lathe_map.h"
#include "scene/base_shapes/plane_map.h"

namespace quorin {
namespace {

// A row of the table below, which name and display_name index without a check: the rows must stand
// in the order of the enumeration's values.
struct kind_description {
    std::string_view name;
    std::string_view display_name;
    std::unique_ptr<hf_uv_map> (*make)();
};

template <class Map>
std::unique_ptr<hf_uv_map> make() {
    return std::make_unique<Map>();
}

// By uv_map_kind.
constexpr std::array<kind_description, uv_map_kind_count> kinds{{
    {"plane", "Default", make<hf_uv_map>},
    {"plane", "Plane", make<plane_hf_uv_map>},
    {"sphere", "Sphere", make<sphere_hf_uv_map>},
    {"spheresection", "Sphere section", make<sphere_section_hf_uv_map>},
    {"cyl", "Cylinder (vertical)", make<cylinder_hf_uv_map>},
    {"cylh", "Cylinder (horizontal)", make<horz_cylinder_hf_uv_map>},
    {"cone", "Cone (vertical)", make<cone_hf_uv_map>},
    {"coneh", "Cone (horizontal)", make<horz_cone_hf_uv_map>},
    {"disc", "Disc", make<disc_hf_uv_map>},
    {"lathe", "Lathe (vertical)", make<lathe_hf_uv_map>},
}};

}  // namespace

std::string_view hf_uv_map::name() const {
    return kinds[static_cast<std::size_t>(kind())].name;
}

std::string_view hf_uv_map::display_name() const {
    return kinds[static_cast<std::size_t>(kind())].display_name;
}

// Copies this class's part alone, so a derived shape has to override it, as uv_map_of_kind does.
std::unique_ptr<hf_uv_map> hf_uv_map::clone() const {
    return std::make_unique<hf_uv_map>(*this);
}

void hf_uv_map::set_size(int width, int breadth, const heightfield_coordsys*) {
    width_ = width;
    breadth_ = breadth;
}

DVector hf_uv_map::offset() const {
    // The posts run from 0 to width - 1, and their middle goes to the origin: with a width of 5,
    // columns 0 to 4 land on -2 to 2.
    return {(1 - width_) / 2.0, 0, (1 - breadth_) / 2.0};
}

void hf_uv_map::apply_gl_offset() const {
    const FVector by = offset().as<float>();
    if (by != FVector{}) glTranslatef(by.x, by.y, by.z);
}

void hf_uv_map::map_model_row(int first_u, int u_step, double v, std::span<const float> elevations,
                              std::span<FVector> points) const {
    const auto map_each = [&](auto map_point) {
        for (int i = 0; i < std::ssize(elevations); ++i) {
            points[i] = map_point(first_u + i * u_step, elevations[i]).template as<float>();
        }
    };
    // Asked once for the row. A shape that answers false must map by plain factors, since a
    // constant or a bend in its map would be lost below.
    if (uses_slabs()) {
        map_each([&](double u, double e) { return map(u, e, v); });
    } else {
        // The flat shapes only scale, which is worth a loop without a call in it.
        const DVector scale = map(1, 1, 1);
        map_each([&](double u, double e) { return DVector{u * scale.x, e * scale.y, v * scale.z}; });
    }
}

FVector hf_uv_map::displacement_direction(double u, double v) const {
    return (map(u, 1, v) - map(u, 0, v)).normalized_or_up().as<float>();
}

std::optional<DVector> hf_uv_map::grid_position(const FVector& scene_point) const {
    return unmap(scene_point.as<double>() - offset());
}

void hf_uv_map::archive(const archiver& ar) {
    if (ar.storing()) {
        uv_map_kind class_id = kind();
        ar.exchange("class", class_id);
    }
    for (const parameter& item : parameters()) ar.exchange(item.key, *item.value);
}

std::unique_ptr<hf_uv_map> make_hf_uv_map(uv_map_kind kind) {
    const auto index = static_cast<std::size_t>(kind);
    // A negative number becomes a huge index, so this one comparison refuses it too.
    return index < kinds.size() ? kinds[index].make() : nullptr;
}

std::unique_ptr<hf_uv_map> make_hf_uv_map_by_class(std::int32_t class_id) {
    return make_hf_uv_map(static_cast<uv_map_kind>(class_id));
}

}  // namespace quorin
