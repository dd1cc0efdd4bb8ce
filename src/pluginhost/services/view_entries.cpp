// The view entries of the host service table: previews and the view record, the map's colours for a plug-in's own
// window, a painter on the map pane, the status bar, the scene's mapping and normals, the tool's changed area and the
// render in progress.
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "document/doc.h"
#include "heightfield/heightfield.h"
#include "pluginhost/services/entry_guard.h"
#include "pluginhost/services/host_entries.h"
#include "pluginhost/services/lent_map_painter.h"
#include "scene/base_shapes/hf_uv_map.h"
#include "tools/tool_manager.h"
#include "ui/status/status_text.h"
#include "views/map/map_pane.h"
#include "views/scene/geometry/shaped_surface.h"
#include "views/scene/scene_pane.h"
#include "views/scene/scene_rendering.h"
#include "views/shading/hf_shading_context.h"
#include "views/view.h"

namespace mesaform {

// Ends the lent painter and shows what was painted. Without a lent painter nothing happens, so a
// repeated call does no harm.
void host_binding::end_map_painter() {
    if (!map_painter) return;
    // A QPainter has to be ended before the image it paints on goes away, and the reset below
    // destroys both.
    map_painter->painter.end();
    // The view is copied out first because the reset frees the object that holds it.
    view* const painted = map_painter->painted;
    map_painter.reset();
    // The remembered view is used only if it is still the active one; until then the pointer is
    // merely compared, so a view that has gone is not touched.
    if (painted && painted == active_view()) painted->map().surface().present();
}

namespace entries {

namespace {

void write(MSF_VEC3& out, const quorin::FVector& vector) {
    out = {vector.x, vector.y, vector.z};
}

// The view record keeps its camera vectors as plain arrays, while the entries that answer one
// vector use MSF_VEC3, hence the two overloads.
void write(float (&out)[3], const quorin::FVector& vector) {
    out[0] = vector.x;
    out[1] = vector.y;
    out[2] = vector.z;
}

quorin::FVector read(const float (&in)[3]) {
    return {in[0], in[1], in[2]};
}

// One NaN or infinity in any component is enough to refuse the vector.
bool finite(const float (&in)[3]) {
    return std::isfinite(in[0]) && std::isfinite(in[1]) && std::isfinite(in[2]);
}

// The values of a render style that the view record carries, and the range that a module's may take.
struct style_word {
    int32_t (*get)(const view_aspects& style);
    // Stores the value without a range test, so the caller must first hold it to the two limits
    // below.
    void (*set)(view_aspects& style, int32_t value);
    // Both limits are themselves allowed values.
    int32_t lowest;
    int32_t highest;
};

// The lambdas capture nothing, so they convert to plain function pointers. The type is what the
// value is cast back to on writing; reading casts to a whole number, so a line width of 2.5 is
// reported as 2.
#define MSF_STYLE_WORD(path, type, lowest, highest)                                                            \
    style_word {                                                                                               \
        [](const view_aspects& style) { return static_cast<int32_t>(style.path); },                            \
            [](view_aspects& style, int32_t value) { style.path = static_cast<type>(value); }, lowest, highest \
    }

// The position in this table is the position in the record's style_values. Moving a row would
// change what plug-ins read and write under the same index.
const style_word style_words[8] = {
    MSF_STYLE_WORD(general.solidity, solidity_kind, 0, 2),
    MSF_STYLE_WORD(general.solid.lighting, lighting_level, 0, 4),
    MSF_STYLE_WORD(objects.hf.stepx, std::int32_t, 1, 1024),
    MSF_STYLE_WORD(objects.hf.stepz, std::int32_t, 1, 1024),
    MSF_STYLE_WORD(general.wireframe.linewidth, float, 1, 100),  // the float that travels as a whole number
    MSF_STYLE_WORD(objects.hf.wirestyle, wire_style, 0, 3),
    MSF_STYLE_WORD(objects.hf.subsectdiam, std::uint32_t, 1, 65535),
    MSF_STYLE_WORD(objects.fog.atten, fog_attenuation, 0, 2),
};

// These follow the same rule for more_style_words and the record's more_style_values.
const style_word more_style_words[3] = {
    MSF_STYLE_WORD(objects.water.stepx, std::int32_t, 1, 1024),
    MSF_STYLE_WORD(objects.water.stepz, std::int32_t, 1, 1024),
    MSF_STYLE_WORD(objects.cursor.size, std::int32_t, 1, 200),
};

#undef MSF_STYLE_WORD

// A switch has no range: any value other than 0 in the record turns it on.
struct style_switch {
    bool (*get)(const view_aspects& style);
    void (*set)(view_aspects& style, bool on);
};

#define MSF_STYLE_SWITCH(path)                                                                                      \
    style_switch {                                                                                                  \
        [](const view_aspects& style) { return style.path; }, [](view_aspects& style, bool on) { style.path = on; } \
    }

// The order is again that of the record, here of style_switches, reading each line from left to
// right.
const style_switch style_switches[10] = {
    MSF_STYLE_SWITCH(general.solid.shadows), MSF_STYLE_SWITCH(general.solid.smoothpolys),
    MSF_STYLE_SWITCH(general.acpc),          MSF_STYLE_SWITCH(general.cullbf),
    MSF_STYLE_SWITCH(objects.hf.alod),       MSF_STYLE_SWITCH(objects.hf.vol),
    MSF_STYLE_SWITCH(objects.hf.tx),         MSF_STYLE_SWITCH(objects.hf.subsect),
    MSF_STYLE_SWITCH(objects.hf.showmask),   MSF_STYLE_SWITCH(objects.hf.wcull),
};

#undef MSF_STYLE_SWITCH

// Fills the style part of the record from the same tables that read_style uses, so the two
// directions stay in step.
void write_style(MSF_VIEW_RECORD& record, const view_aspects& style) {
    for (std::size_t i = 0; i < std::size(style_words); ++i) record.style_values[i] = style_words[i].get(style);
    for (std::size_t i = 0; i < std::size(more_style_words); ++i)
        record.more_style_values[i] = more_style_words[i].get(style);
    for (std::size_t i = 0; i < std::size(style_switches); ++i)
        record.style_switches[i] = style_switches[i].get(style) ? 1 : 0;
    // The two drawing states: whether waiting input may cut the drawing of the surface and of the water short.
    record.scene_drawing_off = style.objects.hf.interruptible ? 0 : 1;
    record.second_scene_drawing_off = style.objects.water.interruptible ? 0 : 1;
    // The record holds the opposite of the style's flag: visible water gives 0.
    record.view_option_off = style.objects.shown.water ? 0 : 1;
}

// A module's values, each held to what the style can take.
void read_style(const MSF_VIEW_RECORD& record, view_aspects& style) {
    // Values out of range are moved to the nearest limit, not refused: a stepx of 0 becomes 1 and
    // one of 5000 becomes 1024. This matters for the enumerations too, whose casts take any
    // number.
    for (std::size_t i = 0; i < std::size(style_words); ++i)
        style_words[i].set(style, std::clamp(record.style_values[i], style_words[i].lowest, style_words[i].highest));
    for (std::size_t i = 0; i < std::size(more_style_words); ++i)
        more_style_words[i].set(
            style, std::clamp(record.more_style_values[i], more_style_words[i].lowest, more_style_words[i].highest));
    for (std::size_t i = 0; i < std::size(style_switches); ++i)
        style_switches[i].set(style, record.style_switches[i] != 0);
    // The inverse of what write_style stores. The two drawing states are not read back, so a
    // module cannot change them through the record.
    style.objects.shown.water = record.view_option_off == 0;
}

// The order right, up, forward must agree with preview, which builds an orientation from the three
// axes in the same sequence.
void write_camera(MSF_VIEW_RECORD& record, const quorin::camera& camera) {
    write(record.camera_position, camera.position);
    write(record.camera_axis_1, camera.orientation.right);
    write(record.camera_axis_2, camera.orientation.up);
    write(record.camera_axis_3, camera.orientation.forward);
}

// No bound client means no kind matches.
bool is_kind(MSF_PLUGIN_KIND kind) {
    const host_client* const client = bound().client;
    return client && client->kind == kind;
}

}  // namespace

MSF_ERRCODE preview(MSF_VIEW_RECORD* record, MSF_PREVIEW_CALLBACK callback, void* pane) {
    host_binding& binding = bound();
    // These two kinds get no preview. A call with no client bound passes this test.
    if (is_kind(MSF_KIND_OUTPUTTER) || is_kind(MSF_KIND_INPUTTER)) return MSF_NOT_AVAILABLE;
    view* const shown = binding.active_view();
    if (!record || !shown) return MSF_NULL_POINTER;
    // The size is checked before the record is first written to, so that a shorter record from the
    // module is not overrun.
    if (record->size < MSF_VIEW_RECORD_SIZE) return MSF_RECORD_TOO_SMALL;

    // The client may be null, so each later use of it is tested.
    host_client* const client = binding.client;
    if (client) client->changed_in_dialog = record->changes_document != 0;
    // A preview that changes the document always shows the document's own slot in the panes with
    // the view's camera and style, whatever the module had put into these fields.
    if (record->changes_document) {
        record->slot = document_slot;
        record->draw_into_panes = 1;
        record->use_view_camera_and_style = 1;
    }
    record->view = record->draw_into_panes ? shown : nullptr;
    // Pointers that the module left in the record are dropped before the slot can be refused.
    record->style = nullptr;
    record->heightfield = nullptr;
    quorin::heightfield* const drawn = binding.grid(record->slot);
    if (!drawn) return MSF_BAD_SLOT;

    const bool drew = answering_failure(false, [&] {
        scene_pane& scene = shown->scene();
        // A preview is drawn whole, whatever input waits meanwhile, also in a style of the module's own.
        const fast_interrupt_state whole(*shown, false);
        // The module's settings go into a copy, so the pane's own style stays as it is.
        view_aspects style = scene.aspects;
        if (!record->use_view_camera_and_style) {
            // A bad camera ends the drawing here, and the entry then answers MSF_FAILED.
            if (!finite(record->camera_position) || !finite(record->camera_axis_1) || !finite(record->camera_axis_2) ||
                !finite(record->camera_axis_3))
                return false;
            read_style(*record, style);
            style.objects.camera.position = read(record->camera_position);
            style.objects.camera.orientation = {read(record->camera_axis_1), read(record->camera_axis_2),
                                                read(record->camera_axis_3)};
            // The module's position and axes are used, but the field of view comes from the view.
            style.objects.camera.fov = shown->camera.fov;
            // A pane without any extent still gives a viewport of at least one pixel each way.
            style.general.viewport_width = std::max(1, scene.picture_size().width);
            style.general.viewport_height = std::max(1, scene.picture_size().height);
        }
        // The callback receives the record, so it can reach the style and the heightfield through
        // it while the drawing runs.
        record->style = &style;
        record->heightfield = drawn;

        render_request request{.view = shown,
                               .style = &style,
                               .use_own_style = record->use_view_camera_and_style != 0,
                               .draw_into_pane = record->draw_into_panes != 0};
        // Without a callback each call counts as agreed, so the renderer goes on.
        const render_callback handed_on = [&](const render_request&) { return !callback || callback(record, pane); };
        // The same request goes to one of two renderers: the OpenGL one when the panes are drawn
        // into, the other when they are not.
        const bool result =
            request.draw_into_pane ? RenderOpenGLScene(request, handed_on) : RenderScene(request, handed_on);
        // The style is a local of this lambda, so a pointer left in the record would dangle once
        // it returns.
        record->style = nullptr;
        record->heightfield = nullptr;
        return result;
    });

    // This follows whether or not the drawing succeeded, and its outcome does not alter the
    // entry's answer. A viewer's run is left out.
    if (record->changes_document && client && client->kind != MSF_KIND_VIEWER) {
        // A time that is NaN or infinite leaves the last known one in place.
        if (std::isfinite(record->run_seconds)) client->last_run_seconds = record->run_seconds;
        answering_failure(0, [&] {
            shown->map().redraw();
            shown->map().surface().update_window();
            return 0;
        });
    }
    return drew ? MSF_OK : MSF_FAILED;
}

MSF_ERRCODE get_view_record(MSF_VIEW_RECORD* record, double* axes) {
    view* const shown = bound().active_view();
    if (!shown) return MSF_MISSING_HOST_OBJECT;
    if (!record) return MSF_BAD_LENGTH;
    // The module must set the size before the call; the other fields are filled in here.
    if (record->size < MSF_VIEW_RECORD_SIZE) return MSF_RECORD_TOO_SMALL;

    scene_pane& scene = shown->scene();
    const quorin::int_size size = scene.picture_size();
    record->view = shown;
    record->style = nullptr;
    record->heightfield = nullptr;
    record->slot = document_slot;
    record->device_context = nullptr;
    record->rendering_context = nullptr;
    // The rectangle includes its last pixel: a picture 800 wide has 799 as its right edge.
    record->pane = {0, 0, size.width - 1, size.height - 1};
    write_camera(*record, shown->camera);
    write_style(*record, scene.aspects);
    record->zero_144 = 0;
    record->zero_164 = 0;
    // Handed straight back to preview, the record draws the document as the pane shows it. A
    // module that wants the camera and style values it has edited to count must clear this flag.
    record->use_view_camera_and_style = 1;
    record->draw_into_panes = 1;

    // The axes are optional. If given, the array must hold nine numbers, one axis after the other:
    // right in 0 to 2, up in 3 to 5, forward in 6 to 8.
    if (axes) {
        const quorin::CFMatrix& orientation = shown->camera.orientation;
        const quorin::FVector* const all[3] = {&orientation.right, &orientation.up, &orientation.forward};
        for (int axis = 0; axis < 3; ++axis) {
            axes[axis * 3 + 0] = all[axis]->x;
            axes[axis * 3 + 1] = all[axis]->y;
            axes[axis * 3 + 2] = all[axis]->z;
        }
    }
    return MSF_OK;
}

MSF_ERRCODE draw_map(const MSF_DRAW_MAP_RECORD* record, MSF_DRAW_MAP_CALLBACK callback, void* user_value) {
    if (!record) return MSF_NULL_POINTER;
    QPainter* const painter = static_cast<QPainter*>(record->painter);
    // One receiver is enough: a painter, a callback or both.
    if (!painter && !callback) return MSF_FAILED;
    if (record->version != MSF_DRAW_MAP_VERSION || record->enabled == 0) return MSF_UNSUPPORTED_MODE;
    view* const shown = bound().active_view();
    if (!shown) return MSF_NULL_POINTER;

    const MSF_RECT& source = record->source;
    const MSF_RECT& destination = record->destination;
    const quorin::heightfield& grid = shown->document().hf;
    // Both rectangles include their right and bottom edges, so the smallest is one cell and the
    // last source column allowed is the width less 1. The source must lie inside the grid, because
    // its cells are shaded without a further test.
    if (source.right < source.left || source.bottom < source.top || destination.right < destination.left ||
        destination.bottom < destination.top || source.left < 0 || source.top < 0 || source.right >= grid.width() ||
        source.bottom >= grid.breadth())
        return MSF_OUT_OF_RANGE;

    return answering_failure(MSF_FAILED, [&] {
        // The span is taken in 64 bits, since the difference of two 32-bit edges can overflow. The
        // source needs no such care, as the grid already bounds it.
        const int64_t destination_width = int64_t{destination.right} - destination.left + 1;
        const int64_t destination_height = int64_t{destination.bottom} - destination.top + 1;
        // Source cells per destination pixel: 100 columns over 200 pixels give 0.5, so each column
        // is used twice, while 200 over 100 give 2 and every other column is skipped.
        const float step_x = static_cast<float>(source.right - source.left + 1) / static_cast<float>(destination_width);
        const float step_y =
            static_cast<float>(source.bottom - source.top + 1) / static_cast<float>(destination_height);

        hf_shading_context shading(*shown);
        // The shading takes over the map's draw settings before it begins, so the colours follow
        // those of the map pane.
        shown->map().get_draw_settings(shading);
        shading.begin();

        QImage row_picture;
        if (painter) {
            // One picture a single pixel high serves for all rows. Its format stores blue first,
            // which the byte order below follows.
            row_picture = QImage(static_cast<int>(destination_width), 1, QImage::Format_BGR888);
            if (row_picture.isNull()) return MSF_HOST_REFUSED;
        }
        // The same record is passed for every pixel, so a callback that wants to keep a value has
        // to copy it.
        MSF_DRAW_MAP_PIXEL pixel{};
        pixel.size = MSF_DRAW_MAP_PIXEL_SIZE;
        int previous_row = -1;
        for (int64_t i = 0; i < destination_height; ++i) {
            // The minimum keeps a product that float rounding has pushed up from reaching past the
            // last source row.
            const int row =
                std::min(static_cast<int>(std::floor(static_cast<float>(i) * step_y)) + source.top, source.bottom);
            const int y = static_cast<int>(destination.top + i);
            // When rows are stretched, the finished picture is drawn again without shading. A
            // callback rules this out, because it has to be called for every pixel. The starting
            // value -1 matches no row, so the first one is always built.
            if (painter && !callback && row == previous_row) {
                painter->drawImage(QPoint(destination.left, y), row_picture);
                continue;
            }
            previous_row = row;
            int previous_column = -1;
            quorin::_RGBcolor color;
            // The pointer is fetched again for each row, because scanLine gives the image its own
            // copy of the pixels if they are still shared.
            std::uint8_t* const bytes = painter ? row_picture.scanLine(0) : nullptr;
            for (int64_t j = 0; j < destination_width; ++j) {
                const int column =
                    std::min(static_cast<int>(std::floor(static_cast<float>(j) * step_x)) + source.left, source.right);
                // Neighbouring pixels of the same column share one shading. The reset to -1 for
                // each row forces the first pixel to be shaded.
                if (column != previous_column) {
                    color = shading.shade_heixel(column, row);
                    previous_column = column;
                }
                if (bytes) {
                    // Clamping comes before the cast, since a float outside the byte's range must
                    // not be converted. The cast cuts the fraction off, so 0.5 gives 127.
                    bytes[3 * j + 0] = static_cast<std::uint8_t>(std::clamp(color.b, 0.0f, 1.0f) * 255);
                    bytes[3 * j + 1] = static_cast<std::uint8_t>(std::clamp(color.g, 0.0f, 1.0f) * 255);
                    bytes[3 * j + 2] = static_cast<std::uint8_t>(std::clamp(color.r, 0.0f, 1.0f) * 255);
                }
                if (callback) {
                    pixel.x = static_cast<int32_t>(destination.left + j);
                    pixel.y = y;
                    pixel.column = column;
                    pixel.row = row;
                    // The callback gets the colour as shaded, without the clamping used for the
                    // picture.
                    pixel.red = color.r;
                    pixel.green = color.g;
                    pixel.blue = color.b;
                    // A refusal stops the whole map. Rows already drawn stay, but the current one
                    // has not reached the painter yet.
                    if (!callback(&pixel, user_value)) return MSF_FAILED;
                }
            }
            if (painter) painter->drawImage(QPoint(destination.left, y), row_picture);
        }
        return MSF_OK;
    });
}

MSF_ERRCODE get_map_dc(int32_t zero, void** handle) {
    if (zero != 0) return MSF_UNSUPPORTED_MODE;
    if (!handle) return MSF_NULL_POINTER;
    host_binding& binding = bound();
    view* const shown = binding.active_view();
    if (!shown) return MSF_NULL_POINTER;
    return answering_failure(MSF_FAILED, [&] {
        // A second request for the same view gets the painter that is already out, with its state.
        // If another view has become active, the old painter is ended first.
        if (!binding.map_painter || binding.map_painter->painted != shown) {
            binding.end_map_painter();
            quorin::dib& picture = shown->map().surface().window_image();
            *handle = nullptr;
            // A picture in another layout cannot be wrapped as below. The answer is still MSF_OK,
            // with a null handle, so the caller must test the handle as well as the code.
            if (!picture.is_created() || picture.bits_per_pixel() != 24 || !picture.is_top_down()) return MSF_OK;
            // The painter keeps a pointer to the image beside it. Both live on the heap, so moving
            // the owner into the binding does not change their addresses.
            auto lent = std::make_unique<lent_map_painter>();
            // The QImage uses the window picture's own pixels without copying them, so painting
            // lands there directly and those pixels must stay in place until the painter is ended.
            // The stride is passed because Qt would otherwise assume its own row length.
            lent->image = QImage(picture.bits(), picture.width(), picture.height(),
                                 static_cast<qsizetype>(picture.stride()), QImage::Format_BGR888);
            lent->painted = shown;
            // On failure the new object is destroyed here, the binding holds no painter and the
            // handle stays null.
            if (!lent->painter.begin(&lent->image)) return MSF_FAILED;
            binding.map_painter = std::move(lent);
        }
        *handle = &binding.map_painter->painter;
        return MSF_OK;
    });
}

MSF_ERRCODE release_map_dc(int32_t zero) {
    if (zero != 0) return MSF_UNSUPPORTED_MODE;
    return answering_failure(MSF_FAILED, [] {
        // This is also the step that presents the painted picture. Without a lent painter the
        // entry still answers MSF_OK.
        bound().end_map_painter();
        return MSF_OK;
    });
}

MSF_ERRCODE show_status_text(const char* text) {
    return answering_failure(MSF_FAILED, [&] {
        // A null text becomes an empty one, and at most 1023 bytes are read, even if no closing
        // zero comes before that.
        set_status_text(text ? std::string_view(text, strnlen(text, 1023)) : std::string_view());
        return MSF_OK;
    });
}

MSF_ERRCODE transform_point(int32_t /*ignored*/, const MSF_VEC3* point, MSF_VEC3* result) {
    if (!point || !result) return MSF_NULL_POINTER;
    host_binding& binding = bound();
    // A mapping set in the binding goes before that of the active view, so with one set the entry
    // needs no view at all.
    const quorin::hf_uv_map* map = binding.uv_map;
    if (!map) {
        view* const shown = binding.active_view();
        if (!shown) return MSF_MISSING_HOST_OBJECT;
        map = &shown->scene().base_shape();
    }
    write(*result, map->map_scene_point(point->x, point->y, point->z));
    return MSF_OK;
}

namespace {

// The active view whose document heightfield holds the point, for the scene's entries.
view* scene_view_at(double x, double y, MSF_VEC3* out, MSF_ERRCODE& refusal) {
    // The refusal is written only when null is returned; callers pass that code on unchanged. The
    // view is tested before its document is asked about the point.
    view* const shown = bound().active_view();
    if (!out || !shown) {
        refusal = MSF_NULL_POINTER;
        return nullptr;
    }
    if (!shown->document().hf.contains(x, y)) {
        refusal = MSF_OUTSIDE_HEIGHTFIELD;
        return nullptr;
    }
    return shown;
}

}  // namespace

MSF_ERRCODE get_elevation_axis(double x, double y, MSF_VEC3* axis) {
    MSF_ERRCODE refusal = MSF_OK;
    view* const shown = scene_view_at(x, y, axis, refusal);
    if (!shown) return refusal;
    // The direction comes from the base shape, not from the surface, so the elevations play no
    // part in this call.
    write(*axis, shown->scene().base_shape().displacement_direction(x, y));
    return MSF_OK;
}

MSF_ERRCODE get_vertex_normal(int32_t column, int32_t row, MSF_VEC3* normal) {
    MSF_ERRCODE refusal = MSF_OK;
    // The whole column and row become doubles for the shared range test, then go to the geometry
    // as whole numbers.
    view* const shown = scene_view_at(column, row, normal, refusal);
    if (!shown) return refusal;
    return answering_failure(MSF_FAILED, [&] {
        write(*normal, shown->scene().geometry().get_vertex_normal(column, row));
        return MSF_OK;
    });
}

MSF_ERRCODE get_surface_normal(double x, double y, MSF_VEC3* normal) {
    MSF_ERRCODE refusal = MSF_OK;
    view* const shown = scene_view_at(x, y, normal, refusal);
    if (!shown) return refusal;
    return answering_failure(MSF_FAILED, [&] {
        // Unlike the vertex entry, this one takes fractional places and passes them on as they
        // are.
        write(*normal, shown->scene().geometry().get_normal_at(x, y));
        return MSF_OK;
    });
}

MSF_ERRCODE refresh_document(int32_t slot) {
    // Nothing is redrawn here; the answer only tells whether the slot is the document's.
    return slot == document_slot ? MSF_OK : MSF_NOT_AVAILABLE;
}

MSF_ERRCODE mark_changed(int32_t slot, const MSF_RECT* rect) {
    if (slot != document_slot) return MSF_NOT_AVAILABLE;
    quorin::heightfield* const grid = bound().grid(document_slot);
    if (!grid) return MSF_NOT_AVAILABLE;
    // Without a current tool there is no rectangle to keep, but the steps below still run. A null
    // rectangle stands for the whole grid.
    if (tool* const current = toolbox().current_tool())
        current->dirty_rect =
            rect ? quorin::int_rect{rect->left, rect->top, rect->right, rect->bottom} : grid->extents();
    // A grid without elevations has neither normals nor a range to renew, yet the call succeeds.
    if (grid->has_elevations()) {
        grid->normals().invalidate();
        grid->update_range_quietly();
    }
    return MSF_OK;
}

MSF_ERRCODE trace_sample(MSF_SHADER_SAMPLE* sample) {
    render_services* const render = bound().render;
    if (!sample) return MSF_NULL_POINTER;
    if (!render) return MSF_MISSING_HOST_OBJECT;
    // The shaders that the sample meets are bound in turn; the one that asked works on as itself afterwards.
    host_binding& binding = bound();
    // The settings block and its size are saved along with the client, because the nested shaders
    // may run as this same client and replace them.
    host_client* const caller = binding.client;
    void* const settings = caller ? caller->settings_block : nullptr;
    const std::uint32_t settings_size = caller ? caller->settings_block_size : 0;
    const MSF_ERRCODE code = keeping_failure(MSF_FAILED, [&] { return render->trace_sample(*sample); });
    // This comes after the guarded call and does not depend on its code, so a trace that fails
    // also gives the caller its binding back.
    binding.client = caller;
    if (caller) {
        caller->settings_block = settings;
        caller->settings_block_size = settings_size;
    }
    return code;
}

int32_t reserved_query() {
    // The entry fills its place with a fixed answer and touches no state.
    return 0;
}

MSF_ERRCODE present_render() {
    // The kind is tested before the target, so a client of another kind gets the same answer
    // whether or not a render is in progress.
    if (!is_kind(MSF_KIND_RENDERER)) return MSF_NOT_FOR_THIS_KIND;
    presenting_target* const target = bound().render_target;
    if (!target) return MSF_MISSING_HOST_OBJECT;
    return answering_failure(MSF_FAILED, [&] {
        target->present();
        return MSF_OK;
    });
}

}  // namespace entries
}  // namespace mesaform
