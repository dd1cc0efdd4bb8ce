/*
 * Connects the menu commands with the clipboard: handlers pick what to copy from the current tool
 * and what to paste from the formats on offer, then pass the work to the copy, cut and paste
 * functions. A heightfield tree takes precedence over the other formats, and plain text comes
 * last. A new document takes a separate path: the clipboard is read into a doc_state, its derived
 * data is brought up to date, and only then does a doc receive the content. Menu tests look at the
 * same formats as the handlers, so a change to one side needs the same change on the other.
 */
#include "formats/clipboard/clipboard_commands.h"

#include <cmath>
#include <optional>

#include "document/doc.h"
#include "edits/selection/selection_rules.h"
#include "formats/clipboard/clipboard_copy.h"
#include "formats/clipboard/clipboard_hf_format.h"
#include "formats/clipboard/cut_edits.h"
#include "formats/clipboard/paste_edits.h"
#include "foundation/drawing/dib.h"
#include "foundation/errors/exceptions.h"
#include "georef/coordsys/hf_coord_mapper.h"
#include "georef/coordsys/simple_coordsys.h"
#include "heightfield/grid/paste.h"
#include "heightfield/io/text_hf.h"
#include "settings/user_elevs.h"
#include "tools/tool_commands.h"
#include "ui/commands/command_table.h"
#include "views/map/map_pane.h"
#include "views/scene/scene_pane.h"
#include "views/view.h"

using namespace quorin;

namespace mesaform {
namespace {

using enum camera_text_form;

bool offers_heightfield() {
    return clipboard_offers(elevation_clipboard_format());
}
bool offers_markers() {
    return clipboard_offers(marker_clipboard_format());
}
bool offers_text() {
    return clipboard_offers(clipboard::text_format());
}
bool offers_something_to_paste() {
    return offers_heightfield() || offers_markers() || offers_text();
}

// The current tool alone decides what Cut and Copy act on; whether markers are selected is not
// asked here.
clipboard_focus focus_now() {
    return doc::marker_tool_active() ? clipboard_focus::markers : clipboard_focus::heightfield;
}

// ---- New from Clipboard ----

void read_heightfield_block(doc_state& state, const root_tag& tree) {
    const clipboard_hf_format format;
    const std::unique_ptr<clipboard_hf_dataset> pasted = format.open_tree(tree);
    // Size, alpha and coordinate system are taken from the dataset below, so it has to be opened
    // and its info read before the grid is resized.
    pasted->open(false);
    pasted->read_info();

    heightfield& grid = state.hf;
    grid.resize(pasted->width, pasted->breadth);
    // Follows the resize because the mask rows are indexed below with the grid's own coordinates.
    state.selection.reset_to_heightfield();
    std::vector<float> row(static_cast<std::size_t>(grid.width()));
    // Stays true for a block without alpha, so such a block ends with no selection.
    bool opaque = true;
    for (int z = 0; z < grid.breadth(); ++z) {
        pasted->read_row(z, row);
        std::ranges::transform(row, grid.row(z).begin(), [&grid](float level) { return grid.limits().clamp(level); });
        if (!pasted->has_alpha()) continue;
        const std::span<std::uint16_t> mask = state.selection.row(z);
        for (int x = 0; x < grid.width(); ++x) {
            const double alpha = pasted->alpha_at(x, z);
            mask[x] = static_cast<std::uint16_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * mask_map16::full_value));
            // Tests the alpha as read, before clamping, so one heixel that is not exactly 1 is
            // enough to keep the mask as a selection.
            opaque = opaque && alpha == 1;
        }
    }
    state.set_coordsys(*pasted->coordsys);
    // A mask that is opaque everywhere says nothing, so the document starts without a selection
    // instead of with everything selected.
    if (opaque) state.selection.clear();
}

void read_text_heightfield(doc_state& state, std::string_view text) {
    // This reader serves only to learn the size, so that a text without columns or rows is refused
    // before the grid is touched.
    text_hf reader(text);
    if (reader.width() == 0 || reader.height() == 0) throw general_error("bad clipboard heightfield resolution");
    mask_map16 given;
    // Fills the grid and notes in `given` which heixels the text had elevations for.
    load_text(state.hf, text, 1, given);
    state.selection.reset_to_heightfield();
    // The selection is reset to the new grid's size first, then takes over the mask of the text.
    state.selection.copy_rect_from(given, given.extents(), {});
    // Plain text brings no georeference, so the grid gets the raster kind, with elevation mapping
    // switched on.
    raster_hf_coordsys pixels;
    pixels.enable_elevation_mapping(true);
    state.set_coordsys(pixels);
    // The same rule as for a block: a complete table leaves no selection, while a single heixel
    // without an elevation keeps the mask, with that heixel left out.
    if (std::ranges::all_of(given.values(), [](std::uint16_t v) { return v == mask_map16::full_value; })) {
        state.selection.clear();
    }
}

// ---- Copying ----

void on_edit_copy(doc& document) {
    copy_to_clipboard(document, focus_now());
}

// Cutting changes the document, so both branches go through perform_edit. The heightfield edit is
// given the user's secondary elevation as it stands at this moment.
void on_edit_cut(doc& document) {
    if (focus_now() == clipboard_focus::markers) {
        document.perform_edit(std::make_unique<cut_markers_edit>());
        return;
    }
    const auto fill = static_cast<float>(user_elevations().elevation(user_elev::secondary));
    document.perform_edit(std::make_unique<cut_hf_edit>(fill));
}

void on_copy_text(doc& document) {
    clipboard().put_text(selected_elevations_text(document));
}

void on_copy_selection_mask(doc& document) {
    dib picture;
    document.selection.to_dib(picture);
    copy_to_clipboard(picture);
}

// Turns both a missing coordinate system and an exception from wkt() into an empty result, so that
// the menu test can call it without having to catch anything.
std::optional<std::string> projection_text(const doc& document) {
    try {
        return document.coordsys() ? std::optional(document.coordsys()->wkt()) : std::nullopt;
    } catch (...) {
        return std::nullopt;
    }
}

void on_copy_projection(doc& document) {
    const std::optional<std::string> text = projection_text(document);
    // The text is worked out again here rather than taken from the menu test, so a call without a
    // usable system ends in an error and leaves the clipboard alone.
    if (!text) throw general_error("the coordinate system has no well-known text");
    clipboard().put_text(*text);
}

void on_copy_scene(scene_pane& scene) {
    // A pane that has no image yet leaves the clipboard's content in place.
    if (!scene.scene_dib().is_created()) return;
    dib picture;
    picture.assign(scene.scene_dib());
    copy_to_clipboard(picture);
}

void copy_camera(view& shown, camera_text_form form) {
    clipboard().put_text(shown.write_camera_text(form, false));
}

// ---- Pasting ----

void after_paste(view& shown) {
    // A pasted heightfield is adjusted with a selection tool, so one is chosen unless one of these
    // three is already current. With markers on the clipboard the current tool is kept, since
    // paste may just have switched to the marker tool.
    const bool selecting = tools().is_current(tool_id::select_rectangle) ||
                           tools().is_current(tool_id::select_ellipse) || tools().is_current(tool_id::select_arbitrary);
    if (!offers_markers() && !selecting) switch_to_rect_selection(shown);
}

void paste(view& shown, bool positional) {
    clipboard board;
    // The order of these tests is the precedence of the formats. `positional` has no meaning for
    // markers, and an exception from any branch skips after_paste, so the tool stays as it was.
    if (board.has_format(elevation_clipboard_format())) {
        paste_binary(shown.map(), clipboard_tag_tree(), positional);
    } else if (board.has_format(marker_clipboard_format())) {
        paste_markers(shown.map(), clipboard_marker_text());
        if (!tools().is_current(tool_id::marker)) tools().select_tool(tool_id::marker);
    } else if (board.has_format(clipboard::text_format())) {
        paste_text(shown.map(), board.get_text(), positional);
    } else {
        throw general_error("no suitable data on clipboard");
    }
    after_paste(shown);
}

// Parsing and mapping the block waits for the clipboard, so the answer is kept until the clipboard or the document
// changes.
bool can_paste_positionally(const doc& document) {
    // The first three fields are the key. The document is compared by address only and is not
    // reached through this pointer, so a kept answer may outlast it.
    struct answer {
        std::uint64_t generation = 0;
        const doc* document = nullptr;
        int journal_position = 0;
        bool can = false;
    };
    // One slot serves all documents, so asking about two of them in turn runs the trial each time.
    static std::optional<answer> kept;
    // Taken before the block is read: if the clipboard changes during the trial, the answer is
    // stored under the older number and is not used again.
    const std::uint64_t generation = clipboard_generation();
    if (kept && kept->generation == generation && kept->document == &document &&
        kept->journal_position == document.journal.position()) {
        return kept->can;
    }
    bool can = false;
    try {
        const heightfield_coordsys* system = document.coordsys();
        // The cheap tests come first, so a document without a location never causes the block to
        // be parsed.
        if (system && system->kind() != coordsys_kind::raster && offers_heightfield()) {
            const root_tag tree = clipboard_tag_tree();
            const clipboard_hf_format format;
            const std::unique_ptr<clipboard_hf_dataset> pasted = format.open_tree(tree);
            pasted->open(false);
            pasted->read_info();
            // The mapper works on clones, which keeps the document's own system out of its reach.
            const std::unique_ptr<heightfield_coordsys> from = pasted->coordsys->clone();
            const std::unique_ptr<heightfield_coordsys> to = system->clone();
            // Only the absence of an exception counts; the prepared mapper itself is thrown away.
            hf_coord_mapper(from.get(), to.get()).prepare();
            can = true;
        }
    } catch (...) {
        // A failure is kept like any other answer, so a block that cannot be mapped is not parsed
        // again at every menu update.
        can = false;
    }
    kept = answer{generation, &document, document.journal.position(), can};
    return can;
}

void on_paste_positionally(view& shown) {
    paste_positioned(shown.map());
    after_paste(shown);
}

std::string paste_text_now(const doc&) {
    // Follows the precedence in paste: markers with text give the marker label, but markers with a
    // heightfield give the plain one, because the heightfield would be pasted.
    return offers_markers() && !offers_heightfield() ? "&Paste Marker(s)" : "&Paste";
}

}  // namespace

void read_clipboard_into(doc_state& state) {
    clipboard board;
    if (board.has_format(elevation_clipboard_format())) {
        const std::span<const std::uint8_t> block = board.get_data(elevation_clipboard_format());
        const root_tag tree(std::as_bytes(block));
        read_heightfield_block(state, tree);
    } else if (board.has_format(clipboard::text_format())) {
        read_text_heightfield(state, board.get_text());
    } else {
        throw general_error("unsupported clipboard format");
    }
    // Both readers write rows directly into the grid and the mask, so the elevation range and the
    // selection state are refreshed here, once for either format.
    state.hf.update_range_quietly();
    state.selection.update_selection_quietly();
    state.sync_coordsys();
}

std::shared_ptr<doc> document_from_clipboard() {
    doc_state state;
    read_clipboard_into(state);
    // The document takes the mask that shows which heixels carried elevations as its selection.
    auto document = std::make_shared<doc>();
    document->replace_content(state);
    // Comes after replace_content, which brings in the coordinate system that the gridlines are
    // fitted to.
    document->fit_gridlines_to_coordsys();
    return document;
}

bool clipboard_offers_new_document() {
    // Markers are left out because read_clipboard_into refuses a clipboard that holds nothing
    // else.
    return offers_heightfield() || offers_text();
}

// Paste and Paste Raw share one handler and differ only in its positional flag, while Paste
// Positionally has its own handler and the costlier enabling test.
void add_clipboard_commands(command_table& table) {
    table.add({
        {"edit.cut",
         "Cu&t",
         "Ctrl+X",
         "Cut the selection and put it on the Clipboard",
         on_edit_cut,
         {.enabled = has_selected_content, .icon = "cut", .tip = "Cut"}},
        {"edit.copy",
         "&Copy",
         "Ctrl+C",
         "Copy the selection and put it on the Clipboard",
         on_edit_copy,
         {.enabled = has_selected_content, .icon = "copy", .tip = "Copy"}},
        {"edit.copy_text",
         "Copy to &Text",
         "",
         "Copy the selected elevations to tabbed text onto the clipboard",
         on_copy_text,
         {.enabled = is_anything_selected}},
        {"scene.copy_bitmap", "Copy &Scene", "", "Copy the image on the 3D scene pane to the clipboard", on_copy_scene},
        {"view.copy_camera.renderman", "To &Renderman", "Shift+F12",
         "Copy the camera to the clipboard in Renderman Interface Bytestream format",
         [](view& shown) { copy_camera(shown, renderman); }},
        {"view.copy_camera.povray", "To &POV-Ray", "F12", "Copy the camera to the clipboard in POV-Ray format",
         [](view& shown) { copy_camera(shown, povray); }},
        {"view.copy_camera.polyray", "To Pol&yray", "", "Copy the camera to the clipboard in Polyray 1.8 format",
         [](view& shown) { copy_camera(shown, polyray); }},
        {"view.copy_camera.vrml", "To &VRML", "", "Copy the camera to the clipboard in VRML format",
         [](view& shown) { copy_camera(shown, vrml); }},
        {"edit.copy_selection_mask",
         "Copy Selection Mask",
         "",
         "Copy the selection's alpha mask to the clipboard as a grayscale bitmap",
         on_copy_selection_mask,
         {.enabled = is_anything_selected}},
        {"edit.copy_projection",
         "Copy &Projection",
         "",
         "Copy the document's datum/projection to the clipboard as a WKT string",
         on_copy_projection,
         {.enabled = [](doc& document) { return projection_text(document).has_value(); }}},
        {"edit.paste",
         "&Paste",
         "Ctrl+V",
         "Insert Clipboard contents",
         [](view& shown) { paste(shown, true); },
         {.enabled = [](view&) { return offers_something_to_paste(); }, .text = paste_text_now, .icon = "paste"}},
        {"edit.paste_raw",
         "Paste &Raw",
         "Shift+Ctrl+V",
         "Paste heightfield as pixels; ignore horizontal scaling",
         [](view& shown) { paste(shown, false); },
         {.enabled = [](view&) { return offers_something_to_paste(); }}},
        {"edit.paste_positionally",
         "Pas&te Positionally",
         "",
         "Paste heightfield using its location",
         on_paste_positionally,
         {.enabled = [](view& shown) { return can_paste_positionally(shown.document()); }}},
        {"edit.empty_clipboard",
         "&Empty Clipboard",
         "",
         "Empty the data in the clipboard, freeing up memory",
         [] { clipboard().empty(); },
         {.enabled = [] { return clipboard_offers_anything(); }}},
    });
}

}  // namespace mesaform
