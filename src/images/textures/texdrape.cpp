/*
 * Places an image from the shared store on a heightfield and looks up its colours there. The
 * placement is a set of plain numbers, and lookups go through `uv_transform_`, an inverse worked
 * out from them, so update_transform must follow a change to angle, offset or scale. begin_lookup
 * has to come before lookups, as it sets the heightfield's size and the filter. While `image_` is
 * not null, this object owns one use of it in `store_`, and hold and release_image keep that count
 * right.
 */
#include "images/textures/texdrape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "foundation/archive/chunkfile.h"
#include "foundation/errors/exceptions.h"
#include "foundation/geometry/ray.h"
#include "foundation/text/format_text.h"
#include "foundation/text/number_text.h"
#include "foundation/text/text_utilities.h"
#include "georef/coordsys/heightfield_coordsys.h"
#include "georef/coordsys/hf_coord_mapper.h"
#include "images/bitmaps/bitmap.h"
#include "images/io/image_formats.h"
#include "platform/opengl/gl_helpers.h"

namespace quorin {
namespace {

// Both ends belong to the image, so that the heightfield's last post does not show its first pixel.
std::optional<float> within_image(float position, bool tiled) {
    // A position of exactly 1 is answered here, as the remainder below would make it 0. When
    // tiled, 1.25 becomes 0.25, -0.25 becomes 0.75 and -1 becomes 1. A position that is not a
    // number fails both comparisons and ends at the finite test.
    if (position >= 0 && position <= 1) return position;
    if (!tiled || !std::isfinite(position)) return std::nullopt;
    return position < 0 ? 1 - std::fmod(-position, 1.0f) : std::fmod(position, 1.0f);
}

// From the image's (u, v) to the heightfield's, before the half pixel.
affine2d placed_transform(const texture_placement& placement) {
    // The offset is where the image's centre goes. v runs against z, so an offset_z of 0.25 puts
    // the centre at v = 0.75.
    affine2d placed{1, 0, 0, -1, placement.offset_x, 1 - placement.offset_z};
    placed.rotate(-placement.angle);
    placed.concat({placement.scale_x, 0, 0, placement.scale_z, 0, 0});
    return placed;
}

// An inverse that exists in floats, and a shift that is a number.
bool is_sound(const affine2d& map) {
    return map.is_invertible() && std::isfinite(map.e) && std::isfinite(map.f);
}

// What keeps a stored placement from being used, or nothing. The image is drawn through the inverse of the placement
// and placed by hand through the inverse of that, so both must exist in floats.
const char* placement_fault(const texture_placement& placement) {
    const float numbers[] = {placement.angle, placement.offset_x, placement.offset_z, placement.scale_x,
                             placement.scale_z};
    // Comes first, as a value that is not a number would pass the comparison with 0. The tests run
    // from the most exact message to the most general one.
    if (!std::ranges::all_of(numbers, [](float number) { return std::isfinite(number); })) {
        return "its angle, an offset or a scale is not a finite number";
    }
    if (placement.scale_x == 0 || placement.scale_z == 0) return "a scale is 0";
    const affine2d placed = placed_transform(placement);
    // The second inverse is only tried once the first is known to exist.
    if (!is_sound(placed) || !is_sound(placed.invert()))
        return "a scale is too small or too large to place an image by";
    return nullptr;
}

// Older files have the path as two items of other names, and no format.
image_input_ref load_image_ref(const archiver& ar) {
    pathspec path;
    auto format = data_format_id::none;
    // Whether "namelen" is found tells the older layout from the newer one.
    if (std::uint16_t length = 0; ar.exchange("namelen", length)) {
        std::string bytes(length, '\0');
        ar.exchange_bytes("src", bytes.data(), length);
        // Taken as a C string, so the path ends at the first zero byte even if `length` counts
        // more.
        path = bytes.c_str();
    } else {
        ar.exchange_path("fid", path);
        ar.exchange_as<std::int32_t>("fmt", format);
    }
    return format == data_format_id::none ? image_input_ref(path) : image_input_ref(path, format);
}

// Writes the newer layout only, with the items that load_image_ref reads in its second branch.
void store_image_ref(const archiver& ar, const io_ref& file) {
    pathspec path = file.path();
    data_format_id format = file.format();
    ar.exchange_path("fid", path);
    ar.exchange_as<std::int32_t>("fmt", format);
}

std::string percentages(float x, float z) {
    return format_number(x * 100, 4, ',') + "%, " + format_number(z * 100, 4, ',') + "%";
}

}  // namespace

texdrape::texdrape(shared_bitmap_system& store) : store_(&store) {
    // Makes the inverse fit the default placement from the start.
    update_transform();
}

texdrape& texdrape::operator=(const texdrape& other) {
    assign(other);
    return *this;
}

void texdrape::assign(const texdrape& other) {
    // Self-assignment is harmless, because hold() adds the new use before it gives up the old one.
    hold(*other.store_, other.image_);
    texture_placement::operator=(other);
    uv_transform_ = other.uv_transform_;
    filter_ = other.filter_;
}

void texdrape::archive(const archiver& ar) {
    bool exists = image_ != nullptr;
    ar.exchange_bool("exists", exists);
    // Without an image nothing more is stored. The placement keeps the values it had.
    if (ar.loading() && !exists) return release_image();

    ar.exchange("angle", angle);
    ar.exchange("ox", offset_x);
    ar.exchange("oy", offset_z);
    ar.exchange("sx", scale_x);
    ar.exchange("sy", scale_z);
    ar.exchange_bool("t", tiled);
    ar.exchange_bool("cs", use_cs);
    if (ar.loading()) {
        // Such a placement is damage, where elsewhere it would be a fault of the program: the user is told which file
        // holds it, and what is wrong with it.
        if (const char* fault = placement_fault(*this)) {
            throw text_error(format_text("The texture placement in \"%s\" cannot be used: %s.",
                                         ar.file().path().str().c_str(), fault));
        }
        update_transform();  // first, as the image may be missing
        // No target is passed, so the stored placement stands even when `use_cs` is set.
        load(load_image_ref(ar));
    } else if (exists) {
        store_image_ref(ar, image_->source());
    }
}

void texdrape::describe(std::string& text) const {
    if (!image_) return;
    const image_format* format = image_formats::instance().find(image_->source().format());
    append_format(text, "   Image file:\t%s\r\n", image_->source().path().c_str());
    append_format(text, "   Format: %s\r\n", format ? std::string(format->description).c_str() : "undefined");
    append_format(text, "   Size:\t%s x %s pixels\r\n", format_number(image_->width(), 0, ',').c_str(),
                  format_number(image_->height(), 0, ',').c_str());
    // This object's own use is one of the count, so anything above 1 means that there is another
    // holder.
    append_format(text, "   Pixel data shared:\t%s\r\n", bool_text(image_->refcount > 1));
    append_format(text, "   Color depth:\t%d bpp\r\n", image_->bits_per_pixel());
    append_format(text, "   Angle:\t%s degrees counterclockwise\r\n", format_number(angle, 4).c_str());
    append_format(text, "   XZ Scale:\t%s\r\n", percentages(scale_x, scale_z).c_str());
    append_format(text, "   XZ Offset:\t%s\r\n", percentages(offset_x, offset_z).c_str());
    append_format(text, "   Tiled:\t%s\r\n", bool_text(tiled));
    append_format(text, "   Using CS:\t%s\r\n", bool_text(use_cs));
    append_format(text, "  Usable as OpenGL texture:\t%s\r\n", bool_text(is_texture_ready()));
}

void texdrape::load(const io_ref& file, const heightfield_coordsys* target, progress_reporter* progress) {
    const image_input_ref wanted(file.path(), file.format());  // `file` may belong to the image that is about to go
    // The old image goes first. If reading the new one throws, or the path is not usable, the
    // texture is left without an image.
    release_image();
    if (!wanted.is_usable()) return;
    image_ = store_->acquire(wanted, progress);
    if (use_cs && target) fit_to_coordsys(*target);
}

void texdrape::release_image() {
    // The member is null before the store is called, so a second release does nothing.
    if (image_) store_->release(std::exchange(image_, nullptr));
}

void texdrape::replace_bitmap(const bitmap* old, const bitmap* replacement) {
    // Only a holder of the old bitmap reacts. A null replacement leaves it without an image, and
    // the change is still announced.
    if (!image_ || image_ != old) return;
    hold(*store_, replacement);
    notify_changed();
}

void texdrape::hold(shared_bitmap_system& store, const bitmap* image) {
    // Shared before the old image is released: for the same bitmap with a single use the count
    // goes 1, 2, 1, where the other order would reach 0 and destroy it. The release needs the old
    // `store_`, which is therefore replaced afterwards.
    store.share(image);
    release_image();
    store_ = &store;
    image_ = image;
}

bool texdrape::is_texture_ready() const {
    return image_ && image_->is_texture_ready();
}

void texdrape::bind_texture() const {
    if (!image_) return;
    image_->bind_texture();
    // Set at each binding, since the texture belongs to the shared bitmap and another user of it
    // may tile differently.
    for (const GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
        glTexParameteri(GL_TEXTURE_2D, axis, tiled ? GL_REPEAT : GL_CLAMP_TO_EDGE);
}

void texdrape::rotate_by(float degrees) {
    // Keeps the angle from 0 up to 360: 350 + 20 gives 10, and 10 - 30 gives -20 and then 340.
    // `uv_transform_` is not touched here.
    angle = std::fmod(angle + degrees, 360.0f);
    if (angle < 0) angle += 360;
}

void texdrape::update_transform() {
    uv_transform_ = placed_transform(*this).invert();
}

bool texdrape::coordsys_compatible(const heightfield_coordsys* image_system, const heightfield_coordsys& target) {
    // An image without a system goes only with a heightfield that has no ground coordinates
    // either.
    if (!image_system) return !target.has_ground_coordinates();
    return image_system->kind() == target.kind() && is_geographic(*image_system) == is_geographic(target);
}

void texdrape::fit_to_coordsys(const heightfield_coordsys& target) {
    const heightfield_coordsys* own = image_ ? image_->coordsys() : nullptr;
    // The placement stays as it was when there is no common ground to fit to.
    if (!own || !own->has_ground_coordinates() || own->kind() != target.kind()) return;

    // The mapper wants systems that it may change, so it gets copies.
    const auto from = own->clone();
    const auto to = target.clone();
    hf_coord_mapper mapper(from.get(), to.get());
    mapper.prepare();
    const DPoint centre = mapper.map({(image_->width() - 1) * 0.5, (image_->height() - 1) * 0.5});

    angle = 0;
    tiled = false;
    // Offsets are fractions of the distance between the first and last posts: column 256 of 1025
    // posts gives 0.25.
    offset_x = static_cast<float>(centre.x / (target.raster_width() - 1));
    offset_z = static_cast<float>(centre.y / (target.raster_breadth() - 1));
    // Degrees and lengths have no ratio: such an image keeps its scale.
    if (is_geographic(*own) == is_geographic(target)) {
        const auto unit_size = [](const heightfield_coordsys& system) {
            return is_geographic(system) ? 1 : system.metres_per_unit(system.linear_unit());
        };
        // Brings both extents to one unit. An image 10000 feet wide on a heightfield of 3048
        // metres has 10000 / 3048 * 0.3048, a scale of 1.
        const double unit_ratio = unit_size(*own) / unit_size(target);
        scale_x = static_cast<float>(own->extent_x() / target.extent_x() * unit_ratio);
        scale_z = static_cast<float>(own->extent_z() / target.extent_z() * unit_ratio);
    }
    update_transform();
    use_cs = true;
}

FPoint texdrape::transform_uv(FPoint uv) const {
    uv = unwrapped_uv(uv);
    if (tiled) wrap_uv(uv.x, uv.y);
    return uv;
}

FPoint texdrape::inverse_transform_uv(FPoint uv) const {
    // Moves the origin to the image's centre, about which the placement turns and scales. Any
    // wrapping by transform_uv is not undone.
    return uv_transform_.inverse_transform({uv.x - 0.5f, uv.y - 0.5f});
}

void texdrape::begin_lookup(int width, int breadth, lookup_filter filter) {
    // lookup_pixel divides by these, so both sizes must be at least 2.
    last_post_ = {static_cast<float>(width - 1), static_cast<float>(breadth - 1)};
    // Only one earlier filter is remembered, so a nested call would lose the first.
    previous_filter_ = std::exchange(filter_, filter);
}

std::optional<pixel4f> texdrape::lookup_pixel(float x, float z) const {
    if (!image_) return std::nullopt;
    // z is turned round, so that z = 0 lies at v = 1.
    const FPoint uv = unwrapped_uv({x / last_post_.x, 1 - z / last_post_.y});
    const auto u = within_image(uv.x, tiled);
    const auto v = within_image(uv.y, tiled);
    if (!u || !v) return std::nullopt;

    // Positions 0 and 1 fall on the centres of the first and last pixels: for a width of 1024, u =
    // 1 is column 1023 and u = 0.5 is 511.5.
    const double column = (image_->width() - 1.0) * *u;
    const double row = (image_->height() - 1.0) * *v;
    switch (filter_) {
        case lookup_filter::nearest: return image_->get_rgba(to_int(column + 0.5), to_int(row + 0.5));
        case lookup_filter::bilinear: return image_->sample_bilinear(column, row);
        default: return image_->sample_bicubic(column, row);
    }
}

std::optional<texture_sample> texdrape::sample(float x, float z) const {
    const auto pixel = lookup_pixel(x, z);
    if (!pixel) return std::nullopt;
    const auto [red, green, blue, alpha] = pixel->channels;
    return texture_sample{{red, green, blue}, alpha};
}

bool texdrape::covers_heightfield() const {
    // The four corners are enough for an image that is not tiled: its outline on the heightfield
    // is a parallelogram, and one that holds all corners holds everything between them.
    return lookup_pixel(0, 0) && lookup_pixel(last_post_.x, 0) && lookup_pixel(last_post_.x, last_post_.y) &&
           lookup_pixel(0, last_post_.y);
}

}  // namespace quorin
