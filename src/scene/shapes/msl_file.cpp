/*
 * Turns the text of a shape list into shapes through nested keyword contexts that read from one
 * shared token cursor. The outer reader picks a context by the block's name, and that context
 * fills a new shape keyword by keyword. Each context handles its own keywords first and passes the
 * rest to its base class. Since keywords can come in different orders, whatever depends on several
 * of them waits for complete(), which runs after the block has been read and the shape added to
 * the list. Errors are thrown from any depth and end up in run().
 */
#include "scene/shapes/msl_file.h"

#include <cmath>

#include "foundation/errors/catch_ladder.h"
#include "foundation/errors/exceptions.h"
#include "foundation/numbers/to_int.h"
#include "foundation/text/format_text.h"
#include "images/bitmaps/bitmap.h"
#include "scene/shapes/box_scene_object.h"
#include "scene/shapes/hf_scene_object.h"
#include "scene/shapes/point_shapes.h"
#include "scene/shapes/rect_scene_object.h"
#include "scene/shapes/shape_list.h"

namespace quorin {
namespace {

constexpr double newest_version = 1.4;
constexpr std::size_t longest_name = 63;

// Fills one shape from its block.
template <class Shape>
class object_context : public keyword_context {
public:
    using shape_type = Shape;

    // Keeps references only, so the shape and the folder must outlive the context.
    object_context(Shape& target, const pathspec& folder) : shape(target), folder_(folder) {}

    // After the block, when the shape is in the list.
    virtual void complete(const shape_list&) {}

protected:
    void parse(std::string_view token) override {
        if (token == "name")
            shape.name = get_string_argument(longest_name);
        else if (token == "color")
            shape.color = get_color_argument();
        else
            keyword_context::parse(token);
    }

    float get_float() { return static_cast<float>(get_float_argument()); }

    pathspec get_image_path() {
        pathspec path = get_path_argument();
        if (path.is_relative()) path.make_absolute(folder_);
        return path;
    }

    Shape& shape;

private:
    const pathspec& folder_;
};

void load_image(texdrape& image, const pathspec& path) {
    image.load(image_input_ref(path));
}

class line_object_context : public object_context<line_scene_object> {
    using object_context::object_context;

    void parse(std::string_view token) override {
        // The first point is kept as the shape's position.
        if (token == "p1")
            shape.position = get_vector_argument();
        else if (token == "p2")
            shape.p2 = get_vector_argument();
        else
            object_context::parse(token);
    }
};

class triangle_object_context : public object_context<triangle_scene_object> {
    using object_context::object_context;

    void parse(std::string_view token) override {
        if (token == "p1")
            shape.position = get_vector_argument();
        else if (token == "p2")
            shape.p2 = get_vector_argument();
        else if (token == "p3")
            shape.p3 = get_vector_argument();
        else
            object_context::parse(token);
    }
};

// Fills a polyline's existing array from the front. The span covers the slots still free and
// shrinks by one with each pt, so with a count of 3 the fourth pt is refused.
class point_array_context : public keyword_context {
public:
    explicit point_array_context(std::span<FVector> points) : unfilled_(points) {
        // A count is at least 1, so an empty array means that the points came before any count.
        if (points.empty()) throw data_missing();
    }

private:
    void parse(std::string_view token) override {
        if (token != "pt") return keyword_context::parse(token);
        if (unfilled_.empty()) throw array_overflow();
        unfilled_[0] = get_vector_argument();
        unfilled_ = unfilled_.subspan(1);
    }

    std::span<FVector> unfilled_;
};

class polyline_object_context : public object_context<polyline_scene_object> {
    using object_context::object_context;

    void parse(std::string_view token) override {
        if (token == "count")
            shape.points = tracked_array<FVector>(get_count(), "polyline");
        else if (token == "points")
            point_array_context(shape.points.span()).continue_from(tokens());
        else
            object_context::parse(token);
    }

    std::size_t get_count() {
        constexpr int most_points = 1 << 24;
        const double count = get_float_argument();
        // The range is checked before the conversion to an integer. 0, 2.5 and 16777217 are
        // refused, and so is a NaN, which passes the first two tests but never equals its own
        // floor.
        if (count < 1 || count > most_points || count != std::floor(count)) throw bad_numeric_argument();
        return to_int(count);
    }
};

// For the shapes that are placed as a whole.
template <class Shape>
class shape_object_context : public object_context<Shape> {
public:
    using object_context<Shape>::object_context;

protected:
    void parse(std::string_view token) override {
        // Inside this template, members of the dependent base class are found only through this->,
        // and the reference keeps the lines below short.
        scene_object& placed = this->shape;
        if (token == "origin") {
            placed.position = this->get_vector_argument();
        } else if (token == "size") {
            placed.scale = this->get_vector_argument();
        } else if (token == "orient") {
            // Values in braces are evaluated from left to right, so the three vectors are read in
            // the order of the file. Ordinary function arguments would not guarantee that.
            placed.orientation = {this->get_vector_argument(), this->get_vector_argument(),
                                  this->get_vector_argument()};
        } else if (token == "rotate") {
            // The angle comes before the axis in the file, so it is read in a statement of its
            // own. The turn is added to the orientation so far, whereas a later orient replaces
            // it.
            const float degrees = this->get_float();
            placed.orientation.rotate_about_axis(this->get_vector_argument(), degrees);
        } else if (token == "translate") {
            placed.position += this->get_vector_argument();
        } else if (token == "grounded") {
            placed.ground_height = this->get_float();
            placed.grounded = true;
        } else {
            object_context<Shape>::parse(token);
        }
    }
};

class rect_object_context : public shape_object_context<rect_scene_object> {
public:
    using shape_object_context::shape_object_context;

    // The corners depend on position, size and orientation together, so they are worked out once
    // the whole block is known.
    void complete(const shape_list&) override { shape.update_geometry(); }

private:
    void parse(std::string_view token) override {
        if (token == "texdrape")
            load_image(shape.image, get_image_path());
        else if (token == "billboard")
            shape.billboard = true;
        else
            shape_object_context::parse(token);
    }
};

// A box is given either by its origin and size, or by two opposite corners.
class box_object_context : public shape_object_context<box_scene_object> {
public:
    using shape_object_context::shape_object_context;

    void complete(const shape_list&) override {
        if (!p1_) return;
        const FVector diagonal = p2_ - *p1_;
        // The corners may be given in any order, because only the size of each difference counts.
        // From (2, 0, 8) and (6, 4, 2) come the scale (4, 4, 6) and the position (4, 2, 5).
        shape.scale.set(std::abs(diagonal.x), std::abs(diagonal.y), std::abs(diagonal.z));
        shape.position = (*p1_ + p2_) / 2;
    }

private:
    void parse(std::string_view token) override {
        // Once p1 has been read, origin and size are refused; until then, p2 is.
        if (p1_ ? token == "origin" || token == "size" : token == "p2") throw bad_keyword();
        if (token == "p1") {
            p1_ = get_vector_argument();
            // Without a p2 the box has edges of length 1: p1 at (3, 0, 0) puts its centre at (3.5,
            // 0.5, 0.5). Another p1 also resets p2.
            p2_ = *p1_ + FVector{1, 1, 1};
        } else if (token == "p2") {
            p2_ = get_vector_argument();
        } else if (token == "texdrape") {
            read_faces();
        } else {
            shape_object_context::parse(token);
        }
    }

    // A '1' for each face that has an image, and then their paths.
    void read_faces() {
        const std::string mask = get_string_argument(std::tuple_size_v<box_scene_object::face_set>);
        // A face set without any image would make the box invisible, since draw_faces() skips
        // every face that has none.
        if (mask.find('1') == std::string::npos) throw bad_string_argument();
        if (!shape.faces) shape.faces = std::make_unique<box_scene_object::face_set>();
        // The mask 100010 is followed by two paths, for face 0 (-z) and then face 4 (+y). A
        // shorter mask leaves the remaining faces as they are.
        for (std::size_t face = 0; face < mask.size(); ++face) {
            if (mask[face] == '1') load_image(shape.faces->at(face), get_image_path());
        }
    }

    std::optional<FVector> p1_;
    FVector p2_;
};

class hf_object_context : public shape_object_context<hf_scene_object> {
public:
    using shape_object_context::shape_object_context;

    void complete(const shape_list& shapes) override {
        // The two are equal when the extent is zero both ways, which would give a mesh without
        // area.
        if (shape.far_corner() == shape.origin) throw general_error("displacement map size is zero");
        if (!data_.empty()) load_image(shape.displacement, data_);
        const bitmap* image = shape.displacement.image();
        if (!image) throw data_missing();
        if (image->bits_per_pixel() != 8) throw general_error("displacement map must be 8-bit");
        // Set only after the checks, because build_mesh() makes nothing without a surface.
        shape.surface = shapes.surface;
    }

private:
    void parse(std::string_view token) override {
        // Here origin and size take two fractions of the heightfield. They have to be caught
        // before the base class, which would read a vector for each.
        if (token == "origin")
            shape.origin = {get_float(), get_float()};
        else if (token == "size")
            shape.extent = {get_float(), get_float()};
        else if (token == "vscale")
            shape.vertical_scale = get_float();
        else if (token == "data")
            data_ = get_image_path();
        else
            shape_object_context::parse(token);
    }

    pathspec data_;
};

}  // namespace

void MSL_file::run(std::string_view text) {
    // Declared outside the try block so that the handler can still ask for the line where reading
    // stopped.
    token_cursor cursor(text);
    try {
        continue_from(cursor);
    } catch (const exception& error) {
        report_error(format_text("%s (line %d)", error.what(), cursor.line_number()));
    }
}

template <class Context>
void MSL_file::read_shape() {
    auto shape = std::make_unique<typename Context::shape_type>();
    Context context(*shape, folder_);
    // If the block fails here, the shape is destroyed with its pointer and the list is unchanged.
    // Shapes from earlier blocks stay.
    context.continue_from(tokens());
    shapes_.add(std::move(shape));
    // Moving the pointer into the list doesn't move the shape, so the context's reference still
    // points to it.
    context.complete(shapes_);
}

void MSL_file::parse(std::string_view token) {
    if (token == "line") return read_shape<line_object_context>();
    if (token == "polyline") return read_shape<polyline_object_context>();
    if (token == "triangle") return read_shape<triangle_object_context>();
    if (token == "rect") return read_shape<rect_object_context>();
    if (token == "box") return read_shape<box_object_context>();
    if (token == "heightfield") return read_shape<hf_object_context>();
    // The version is checked where it appears, and a file without one is read too. 1.4 is accepted
    // and 1.5 refused.
    if (token != "version") return keyword_context::parse(token);
    if (get_float_argument() > newest_version) throw bad_version();
}

}  // namespace quorin
