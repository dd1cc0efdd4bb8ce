/*
 * Resolves slash-separated paths by asking one object at a time for its child of the next name.
 * The object reached last is then asked for the final name, as a child or as a property. The base
 * class knows no names, so both its lookups throw until a derived class overrides them.
 */
#include "foundation/objects/generic_object.h"

#include "foundation/errors/exceptions.h"
#include "foundation/numbers/to_int.h"

namespace quorin {

property_value generic_object::get_property(std::string_view) const {
    throw unfindable_object();
}

generic_object* generic_object::find_child(std::string_view) {
    throw unfindable_object();
}

generic_object* generic_object::find_by_path(std::string_view path) {
    // The walk shortens path by reference, so "camera/pos/y" arrives below as "y".
    generic_object& parent = walk_to_last_name(path);
    return parent.find_child(path);
}

property_value generic_object::get_property_at(std::string_view path) {
    const generic_object& owner = walk_to_last_name(path);
    return owner.get_property(path);
}

int generic_object::get_int_at(std::string_view path) {
    // Goes through double, so 2.9 gives 2.
    return to_int(get_float_at(path));
}

double generic_object::get_float_at(std::string_view path) {
    const property_value value = get_property_at(path);
    if (const int* whole = std::get_if<int>(&value)) return *whole;
    if (const double* real = std::get_if<double>(&value)) return *real;
    throw invalid_argument();
}

// Leaves the last name in `path`, and returns the object to ask for it.
generic_object& generic_object::walk_to_last_name(std::string_view& path) {
    if (!path.data()) throw null_pointer_argument();
    generic_object* object = this;
    for (auto slash = path.find('/'); slash != path.npos; slash = path.find('/')) {
        object = object->find_child(path.substr(0, slash));
        // Only a null child along the way throws; find_by_path returns a null last one.
        if (!object) throw unfindable_object();
        path.remove_prefix(slash + 1);
    }
    return *object;
}

}  // namespace quorin
