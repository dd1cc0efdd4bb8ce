// POV-Ray's height field on our terrain, seen through the raytracer's own camera: the yardstick of the raytrace
// benchmarks, and the picture that a test holds our raytrace against.
#pragma once

#include <QSize>
#include <filesystem>
#include <optional>
#include <utility>

#include "foundation/geometry/vector.h"
#include "render/raytracer/raytracer.h"

namespace quorin {
class heightfield;
}

namespace bench {

enum class povray_look {
    lit,   // white ground lit by a point light without shadows, as the raytracer lights it, before a sky-blue
    flat,  // pure red ground before pure blue, so that every pixel says whether its ray met the terrain
};

class povray_scene {
public:
    // Writes the terrain as a 16-bit PNG and a scene of the raytracer's camera into a folder of its own.
    povray_scene(const quorin::heightfield& terrain, const mesaform::raytracer& tracer, QSize picture,
                 const quorin::FVector& light, povray_look look = povray_look::lit);
    ~povray_scene();
    povray_scene(const povray_scene&) = delete;
    povray_scene& operator=(const povray_scene&) = delete;

    // The whole run in seconds, and the trace time that POV-Ray reports; none when it fails.
    std::optional<std::pair<double, double>> run(int threads) const;

    // What the last run rendered, a PNG of the picture's size.
    std::filesystem::path rendered() const { return folder_ / "scene_out.png"; }

private:
    std::filesystem::path folder_;
    QSize picture_;
};

// The raytracer's camera for POV-Ray, which samples a pixel at its centre where the raytracer takes its corner: the
// direction is moved back by half a pixel, so that POV-Ray's ray of each pixel is ours.
mesaform::raytracer::camera_vectors povray_camera(const mesaform::raytracer& tracer, QSize picture);

}  // namespace bench
