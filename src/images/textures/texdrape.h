// An image map: a texture image, and where it lies on a heightfield.
//
// The image is held through the shared bitmap system. After changing the placement call update_transform, and after an
// edit notify_changed. What it writes into scene files is in texdrape_text.h.
#pragma once

#include <optional>
#include <string>

#include "foundation/archive/archivable.h"
#include "foundation/color/color_models.h"
#include "foundation/geometry/affine2d.h"
#include "foundation/geometry/int_rect.h"
#include "foundation/objects/notifier.h"
#include "images/io/image_io_ref.h"
#include "images/textures/shared_bitmap_system.h"

namespace quorin {

class bitmap;
class heightfield_coordsys;
class progress_reporter;

// With these defaults the image covers the heightfield once, its first row on the heightfield's first.
struct texture_placement {
    bool use_cs = false;  // it follows the image's georeference
    bool tiled = false;
    float angle = 0;        // degrees counterclockwise, from 0 up to 360
    float offset_x = 0.5f;  // of the image's centre; offsets and scales are fractions of the heightfield
    float offset_z = 0.5f;
    float scale_x = 1;
    float scale_z = 1;
};

enum class lookup_filter { nearest = 0, bilinear = 1, cubic = 2 };

struct texture_sample {
    _RGBcolor color;
    float alpha = 1;
};

enum class texdrape_event {
    changed = 3,  // the parameter is the texdrape
};

class texdrape : public archivable, public notifier, public texture_placement {
public:
    texdrape() : texdrape(shared_bitmaps()) {}
    explicit texdrape(shared_bitmap_system& store);
    ~texdrape() override { release_image(); }

    // A copy shares the image, and not the listeners.
    texdrape(const texdrape& other) : archivable(), notifier(), texture_placement() { assign(other); }
    texdrape& operator=(const texdrape& other);
    void assign(const texdrape& other);

    void archive(const archiver& ar) override;
    void describe(std::string& text) const;  // appends its lines of the report
    void notify_changed() { notify(texdrape_event::changed, this); }

    // The image

    const bitmap* image() const { return image_; }  // null when there is none

    // An incomplete reference leaves it without an image, and so does a failure. With use_cs, it is fitted to `target`.
    void load(const io_ref& file, const heightfield_coordsys* target = nullptr, progress_reporter* progress = nullptr);
    using archivable::load;
    void release_image();

    // If it holds `old`, it takes `replacement`, which may be null, and tells its listeners.
    void replace_bitmap(const bitmap* old, const bitmap* replacement);

    bool is_texture_ready() const;
    void bind_texture() const;

    // The placement

    void rotate_by(float degrees);
    void set_angle(float degrees) { rotate_by(degrees - angle); }
    void update_transform();  // throws code_error when the placement has no inverse, as with a scale of 0

    // Whether an image can be fitted as it is, or must be reprojected first. No system counts as a raster system.
    static bool coordsys_compatible(const heightfield_coordsys* image_system, const heightfield_coordsys& target);

    // Does nothing unless the image has a georeference of the target's kind.
    void fit_to_coordsys(const heightfield_coordsys& target);

    // From the heightfield's (u, v), whose v runs up from the last row, to the image's, and back.
    const affine2d& uv_transform() const { return uv_transform_; }  // comes out less by 0.5
    FPoint transform_uv(FPoint uv) const;                           // wrapped when tiled
    FPoint unwrapped_uv(FPoint uv) const { return uv_transform_.transform(uv) + FPoint{0.5f, 0.5f}; }
    FPoint inverse_transform_uv(FPoint uv) const;

    // Colours for the posts of a heightfield of this size. Between the two, any number of threads may look them up.

    void begin_lookup(int width, int breadth, lookup_filter filter = lookup_filter::nearest);
    void end_lookup() { filter_ = previous_filter_; }

    // None without an image, and outside one that is not tiled.
    std::optional<pixel4f> lookup_pixel(float x, float z) const;
    std::optional<texture_sample> sample(float x, float z) const;
    bool covers_heightfield() const;

private:
    void hold(shared_bitmap_system& store, const bitmap* image);

    shared_bitmap_system* store_ = nullptr;
    const bitmap* image_ = nullptr;
    affine2d uv_transform_;
    FPoint last_post_;
    lookup_filter filter_ = lookup_filter::nearest;
    lookup_filter previous_filter_ = lookup_filter::nearest;
};

}  // namespace quorin
