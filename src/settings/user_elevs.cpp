/*
 * Turns two elevations kept as text into raw numbers and back, each time through a temporary
 * measure bound to the active document's mapping. Writing returns only the text to the kept
 * measure, so the mapping goes no further than the copy.
 */
#include "settings/user_elevs.h"

#include "foundation/errors/exceptions.h"

namespace mesaform {
namespace {

void exchange_measure(const quorin::archiver& ar, std::string_view name, elev_measure& measure) {
    measure.archive_text(ar, name);
    // A loaded measure never stays empty. The fallback is "0 px" for the primary too, although
    // that one starts out as "10 px".
    if (ar.loading() && measure.text.empty()) measure.text = "0 px";
}

}  // namespace

// The kept measures stay unbound, because they outlive every document.
elev_measure user_elevs::bound_copy(user_elev which) const {
    const quorin::elevation_coordsys* mapping = active_mapping ? active_mapping() : nullptr;
    if (!mapping) throw quorin::null_pointer_argument();
    return elev_measure((which == user_elev::primary ? primary : secondary).text, mapping);
}

double user_elevs::elevation(user_elev which) const {
    return bound_copy(which).to_raw();
}

// Without an active mapping bound_copy throws before the kept text is touched. The value is
// narrowed to float on its way in.
void user_elevs::set_elevation(user_elev which, double raw) {
    elev_measure measure = bound_copy(which);
    measure.set_from_raw(static_cast<float>(raw));
    (which == user_elev::primary ? primary : secondary).text = measure.text;
}

quorin::property_value user_elevs::get_property(std::string_view name) const {
    if (name == "primary") return elevation(user_elev::primary);
    if (name == "secondary") return elevation(user_elev::secondary);
    throw quorin::invalid_argument();
}

quorin::generic_object* user_elevs::find_child(std::string_view) {
    throw quorin::invalid_argument();
}

void user_elevs::archive(const quorin::archiver& ar) {
    exchange_measure(ar, "primary2", primary);
    exchange_measure(ar, "secondary2", secondary);
}

user_elevs& user_elevations() {
    static user_elevs instance;
    return instance;
}

}  // namespace mesaform
