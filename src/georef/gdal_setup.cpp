/*
 * Starts GDAL once per process and keeps its format drivers out of reach until somebody asks for
 * them by name. The first request registers the whole set, takes most of it out again into a list,
 * and later requests move single drivers from that list back to the manager. A mutex guards the
 * list and the moves. A separate scope object changes a thread's configuration option and puts the
 * former setting back.
 */
#include "georef/gdal_setup.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <gdal_priv.h>

#include <algorithm>
#include <array>
#include <mutex>
#include <vector>

#include "foundation/text/text_utilities.h"
#include "georef/gdal_set_files.h"

namespace quorin {
namespace {

constexpr std::array<std::string_view, 3> helper_drivers = {"MEM", "VRT", "HTTP"};

// GDAL can only register its drivers all at once, so the ones not wanted yet are taken out again.
std::vector<GDALDriver*> set_drivers_aside() {
    GDALDriverManager& manager = *GetGDALDriverManager();
    std::vector<GDALDriver*> kept;
    // Drivers registered before the first request are noted here, so that they stay registered.
    for (int i = 0; i < manager.GetDriverCount(); ++i) kept.push_back(manager.GetDriver(i));

    GDALAllRegister();
    std::vector<GDALDriver*> aside;
    for (int i = 0; i < manager.GetDriverCount(); ++i) {
        GDALDriver* driver = manager.GetDriver(i);
        const bool is_helper = std::ranges::count(helper_drivers, std::string_view(driver->GetDescription())) > 0;
        if (!is_helper && std::ranges::count(kept, driver) == 0) aside.push_back(driver);
    }
    // Taken out in a second pass, because removing a driver inside the loop above would shift the
    // indices it walks by.
    for (GDALDriver* driver : aside) manager.DeregisterDriver(driver);
    return aside;
}

}  // namespace

void start_gdal() {
    static std::once_flag started;
    std::call_once(started, [] {
        CPLSetErrorHandler(CPLQuietErrorHandler);
        install_set_file_handler();
    });
}

GDALDriver* use_gdal_driver(std::string_view name) {
    start_gdal();
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    // Never destroyed: drivers must outlive the datasets that other statics may still hold at exit.
    static auto& aside = *new std::vector<GDALDriver*>(set_drivers_aside());

    const auto found =
        std::ranges::find_if(aside, [&](GDALDriver* driver) { return equals_nocase(driver->GetDescription(), name); });
    // A driver asked for before is no longer in the list; the lookup by name below finds it in the
    // manager.
    if (found != aside.end()) {
        GetGDALDriverManager()->RegisterDriver(*found);
        aside.erase(found);
    }
    return GetGDALDriverManager()->GetDriverByName(std::string(name).c_str());
}

std::string last_gdal_error() {
    return CPLGetLastErrorMsg();
}

scoped_gdal_option::scoped_gdal_option(const char* name, const char* value) : name_(name) {
    if (const char* previous = CPLGetThreadLocalConfigOption(name, nullptr)) {
        previous_ = previous;
        // Tells an option that was set to an empty text from one that was not set.
        was_set_ = true;
    }
    CPLSetThreadLocalConfigOption(name, value);
}

scoped_gdal_option::~scoped_gdal_option() {
    // A null value unsets the option. This acts on the calling thread, so the object must end on
    // the thread that made it.
    CPLSetThreadLocalConfigOption(name_.c_str(), was_set_ ? previous_.c_str() : nullptr);
}

}  // namespace quorin
