// The one place that starts GDAL. Everything here may be called at any time, from any thread.
#pragma once

#include <string>
#include <string_view>

class GDALDriver;

namespace quorin {

// Call before using GDAL. From then on it prints nothing: failures are reported by whoever made the call.
void start_gdal();

// Starts GDAL and registers the driver of that short name, such as "GTiff"; null when this GDAL lacks it. Apart from
// MEM, VRT and HTTP, which others build on, a driver that nobody has asked for is not registered, so no file can lure
// GDAL into a format that we do not support.
GDALDriver* use_gdal_driver(std::string_view name);

// What GDAL last complained of on this thread; empty when nothing.
std::string last_gdal_error();

// Sets a configuration option of GDAL for this thread, for as long as it lives.
class scoped_gdal_option {
public:
    scoped_gdal_option(const char* name, const char* value);
    ~scoped_gdal_option();
    scoped_gdal_option(const scoped_gdal_option&) = delete;
    scoped_gdal_option& operator=(const scoped_gdal_option&) = delete;

private:
    std::string name_;
    std::string previous_;
    bool was_set_ = false;
};

}  // namespace quorin
