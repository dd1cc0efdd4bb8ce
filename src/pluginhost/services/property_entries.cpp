// The object tree, unit and measurement entries of the host service table. Objects cross as bare generic_object
// pointers, found by paths such as "/docs/current/coordsys".
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "foundation/errors/exceptions.h"
#include "foundation/objects/generic_object.h"
#include "georef/coordsys/elevation_coordsys.h"
#include "georef/coordsys/heightfield_coordsys.h"
#include "georef/measures/elev_measure.h"
#include "georef/measures/ground_measure.h"
#include "georef/units/unit.h"
#include "pluginhost/services/entry_guard.h"
#include "pluginhost/services/host_entries.h"

namespace mesaform::entries {

namespace {

// No table is consulted here, unlike for pictures and intensity maps: the pointer must be one that
// as_handle produced, and its object must still exist.
quorin::generic_object* as_object(MSF_OBJECT* object) {
    return reinterpret_cast<quorin::generic_object*>(object);
}

// The parameter type makes a derived object convert to generic_object first, so as_object gets
// back exactly the address that was stored.
MSF_OBJECT* as_handle(quorin::generic_object* object) {
    return reinterpret_cast<MSF_OBJECT*>(object);
}

// Relative to an object, or absolute from the root without one; null when the path does not fit.
struct lookup {
    quorin::generic_object* from = nullptr;
    // A view into the plug-in's own string, without the leading slash of an absolute path. It must
    // not outlive the call.
    std::string_view path;
};

// Without an object, "/docs/current/coordsys" becomes the root and "docs/current/coordsys". With
// one, "coordsys" is kept as it is and "/docs" is refused, since an absolute path contradicts a
// starting object. A lone "/" names nothing below the root and is refused too.
std::optional<lookup> start_of(MSF_OBJECT* object, const char* path) {
    if (!path) return std::nullopt;
    const std::string_view text(path);
    if (object) {
        if (text.starts_with('/')) return std::nullopt;
        return lookup{as_object(object), text};
    }
    quorin::generic_object* const root = bound().object_root;
    if (!root || !text.starts_with('/') || text.size() < 2) return std::nullopt;
    return lookup{root, text.substr(1)};
}

std::optional<quorin::property_value> property_at(MSF_OBJECT* object, const char* path) {
    const std::optional<lookup> start = start_of(object, path);
    // Empty here means the path did not fit its starting point, and the object tree was not asked
    // at all.
    if (!start) return std::nullopt;
    return start->from->get_property_at(start->path);
}

// A negative code wraps to a large unsigned one, -1 to 4294967295. Call it inside a guard, as the
// entries below do, so that an exception from the lookup becomes their failure code.
const quorin::measurement::unit& unit_by_code(int32_t code) {
    return quorin::measurement::find_unit_by_code(static_cast<std::uint32_t>(code));
}

// buffer_size must be at least 1, because 0 - 1 wraps around and would remove the limit. Longer
// text is cut to leave room for the terminator: a buffer of 8 gets 7 characters and the zero.
void copy_text(char* destination, std::string_view text, std::size_t buffer_size) {
    const std::size_t length = std::min(text.size(), buffer_size - 1);
    std::memcpy(destination, text.data(), length);
    destination[length] = '\0';
}

}  // namespace

// ---- The object tree ----

MSF_OBJECT* find_object(MSF_OBJECT* from, const char* path) {
    return answering_failure<MSF_OBJECT*>(nullptr, [&]() -> MSF_OBJECT* {
        if (!path) return nullptr;
        const std::string_view text(path);
        // Unlike start_of, this passes a relative path on without looking for a leading slash.
        if (from) return as_handle(as_object(from)->find_by_path(text));
        quorin::generic_object* const root = bound().object_root;
        if (!root || !text.starts_with('/') || text.size() < 2) return nullptr;
        return as_handle(root->find_by_path(text.substr(1)));
    });
}

MSF_ERRCODE get_int_property(MSF_OBJECT* from, const char* path, int32_t* value) {
    if (!value) return MSF_OUT_OF_RANGE;
    return answering_failure(MSF_OUT_OF_RANGE, [&] {
        const std::optional<quorin::property_value> found = property_at(from, path);
        // A path that does not fit and a property of another type give the same code, and *value
        // is left as it was.
        if (!found || !std::holds_alternative<int>(*found)) return MSF_OUT_OF_RANGE;
        *value = std::get<int>(*found);
        return MSF_OK;
    });
}

MSF_ERRCODE get_double_property(MSF_OBJECT* from, const char* path, double* value) {
    if (!value) return MSF_OUT_OF_RANGE;
    return answering_failure(MSF_OUT_OF_RANGE, [&] {
        const std::optional<quorin::property_value> found = property_at(from, path);
        // The stored type must match exactly. An int property is not converted here, just as
        // get_int_property refuses a double.
        if (!found || !std::holds_alternative<double>(*found)) return MSF_OUT_OF_RANGE;
        *value = std::get<double>(*found);
        return MSF_OK;
    });
}

MSF_ERRCODE get_property(MSF_OBJECT* from, const char* path, void** value) {
    if (!value) return MSF_FAILED;
    *value = nullptr;
    // The result was cleared beforehand, so a failure from here on leaves null and not a stale
    // pointer.
    return answering_failure(MSF_FAILED, [&] {
        const std::optional<quorin::property_value> found = property_at(from, path);
        if (!found) return MSF_FAILED;
        // The plug-in gets the address itself, not a copy. The const is cast away only to fit the
        // void** parameter.
        if (const auto* text = std::get_if<const char*>(&*found)) {
            *value = const_cast<char*>(*text);
            return MSF_OK;
        }
        if (const auto* data = std::get_if<const void*>(&*found)) {
            *value = const_cast<void*>(*data);
            return MSF_OK;
        }
        return MSF_FAILED;  // a number is no pointer
    });
}

// ---- Units ----

MSF_ERRCODE convert_units(int32_t from_unit, int32_t to_unit, double* value) {
    if (!value) return MSF_OUT_OF_RANGE;
    return answering_failure(MSF_OUT_OF_RANGE, [&] {
        // Both factors are fetched before *value is written, so a failed lookup leaves it
        // unchanged. With factors 1000 and 1, a value of 5 becomes 5 * 1000 / 1 = 5000.
        const double from = unit_by_code(from_unit).factor;
        const double to = unit_by_code(to_unit).factor;
        *value = *value * from / to;
        return MSF_OK;
    });
}

MSF_ERRCODE get_unit_name(int32_t unit, int32_t singular, char* text) {
    // The lookup has a guard of its own so that an unknown unit answers MSF_OUT_OF_RANGE, apart
    // from the MSF_FAILED of the copying step below.
    const quorin::measurement::unit* const found =
        answering_failure<const quorin::measurement::unit*>(nullptr, [&] { return &unit_by_code(unit); });
    if (!found) return MSF_OUT_OF_RANGE;
    return keeping_failure(MSF_FAILED, [&] {
        // Thrown rather than returned, so that the guard keeps the exception as well as answering
        // the code.
        if (!text) throw quorin::null_pointer_argument();
        copy_text(text, singular ? found->singular : found->plural, MSF_UNIT_NAME_BUFFER_SIZE);
        return MSF_OK;
    });
}

MSF_ERRCODE convert_units_by_name(double value, const char* unit, double* result, const char* to_unit) {
    if (!unit || !result || !to_unit) return MSF_NULL_POINTER;
    return answering_failure(MSF_FAILED, [&] {
        *result = quorin::measurement::convert_by_label(value, unit, to_unit);
        return MSF_OK;
    });
}

// ---- Measurements ----

MSF_ERRCODE convert_measurement(MSF_OBJECT* coordinate_system, int32_t axis, int32_t real_units, int32_t direction,
                                char* text, double* value) {
    // dynamic_cast turns a null pointer, or an object that is no heightfield coordinate system,
    // into null. The axis test relies on the elevation axis having the highest number.
    auto* const coordsys = dynamic_cast<quorin::heightfield_coordsys*>(as_object(coordinate_system));
    if (!coordinate_system || !coordsys || axis < MSF_AXIS_WEST_EAST || axis > MSF_AXIS_ELEVATION)
        return MSF_BAD_LENGTH;
    if (!text || !value) return MSF_NULL_POINTER;
    return answering_failure(MSF_OUTSIDE_HEIGHTFIELD, [&] {
        if (axis == MSF_AXIS_ELEVATION) {
            // A coordinate system can lack an elevation mapping; the exception then becomes
            // MSF_OUTSIDE_HEIGHTFIELD.
            const quorin::elevation_coordsys* const mapping = coordsys->elevation();
            if (!mapping) throw quorin::invalid_argument();
            // Every direction other than MSF_VALUE_TO_TEXT reads the text and writes *value.
            if (direction != MSF_VALUE_TO_TEXT) {
                const double raw = elev_measure(std::string(text), mapping).to_raw();
                *value = real_units ? mapping->to_real(raw) : raw;
            } else {
                // Only the real-unit case divides by the scale, so a raw value is still formatted
                // when the scale is zero.
                if (real_units && mapping->scale() == 0) throw quorin::text_error("elevation scale is zero");
                elev_measure measure({}, mapping);
                // Undoes the mapping from raw to real: with base 100 and scale 2, a real 150 gives
                // (150 - 100) / 2 = 25 raw. The result is narrowed to float.
                measure.set_from_raw(
                    static_cast<float>(real_units ? (*value - mapping->base()) / mapping->scale() : *value));
                copy_text(text, measure.text, MSF_MEASUREMENT_TEXT_BUFFER_SIZE);
            }
            return MSF_OK;
        }
        // The plug-ins' first axis runs west to east, which is the ground's second.
        const quorin::ground_axis along = axis == MSF_AXIS_WEST_EAST ? quorin::ground_axis::x : quorin::ground_axis::z;
        if (direction != MSF_VALUE_TO_TEXT) {
            const double pixel = ground_measure(std::string(text), coordsys).to_pixel_position(along);
            *value = real_units ? coordsys->pixel_to_ground(pixel, along) : pixel;
        } else {
            double pixel = *value;
            if (real_units) {
                const double spacing = coordsys->spacing(along);
                // Checked before the division below. With origin 1000 and spacing 30, a real 1300
                // becomes pixel 10.
                if (spacing == 0) throw quorin::text_error("can't map coordinate");
                pixel = (*value - coordsys->origin(along)) / spacing;
            }
            ground_measure measure({}, coordsys);
            measure.set_from_pixel(pixel, along);
            copy_text(text, measure.text, MSF_MEASUREMENT_TEXT_BUFFER_SIZE);
        }
        return MSF_OK;
    });
}

}  // namespace mesaform::entries
