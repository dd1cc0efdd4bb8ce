// Objects with named properties and children, reached by paths such as "camera/pos/y". This is how plug-ins read the
// program's state without knowing its classes.
#pragma once

#include <string_view>
#include <variant>

namespace quorin {

// A whole number (also a bool, as 0 or 1), a real number, a text or a block of data. Plug-ins keep the two kinds of
// pointer, so these must stay valid for as long as the object is unchanged.
using property_value = std::variant<int, double, const char*, const void*>;

class generic_object {
public:
    generic_object() = default;
    generic_object(const generic_object&) = default;
    generic_object& operator=(const generic_object&) = default;
    virtual ~generic_object() = default;

    // Names are compared exactly. Both throw unfindable_object for a name that the object does not know. A child that
    // is known but absent is null.
    virtual property_value get_property(std::string_view name) const;
    virtual generic_object* find_child(std::string_view name);

    generic_object* find_by_path(std::string_view path);
    property_value get_property_at(std::string_view path);

    // Either kind of number is converted to the one asked for; any other property throws invalid_argument.
    int get_int_at(std::string_view path);
    double get_float_at(std::string_view path);

private:
    generic_object& walk_to_last_name(std::string_view& path);
};

}  // namespace quorin
