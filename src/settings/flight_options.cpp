/*
 * Exchanges the two flight records with an archive. The same calls load and save, so a key renamed
 * here no longer matches the one in files already written.
 */
#include "settings/flight_options.h"

namespace mesaform {

void object_flight_properties::archive(const quorin::archiver& ar) {
    ar.exchange("vellinear", linear_speed);
    ar.exchange("velrot", rotational_speed);
    ar.exchange_bool("velauto", automatic_speed);
    ar.exchange("inertia", inertia);
}

void post_flight_prefs::archive(const quorin::archiver& ar) {
    ar.exchange_bool("drawafter", draw_after);
    ar.exchange_bool("waitbeforedrawing", wait_before_drawing);
    ar.exchange("waittime", wait_seconds);
}

}  // namespace mesaform
