/*
 * Serves the program's texts, links and splash pictures from the identity folder. Texts and links
 * go through read_once, which fills a table on first use and then answers from it, while the art
 * is read from its file again for each picture. The version text joins the long title and the
 * trademark setting with the numbers of the file version.
 */
#include "app/identity/app_identity.h"

#include <array>

#include "foundation/drawing/drawing_context.h"
#include "foundation/files/diskfile.h"
#include "foundation/files/file_helpers.h"
#include "foundation/files/folders.h"
#include "foundation/system/file_version_info.h"
#include "foundation/text/text_utilities.h"
#include "images/io/whole_bitmap_io.h"

namespace mesaform {
namespace {

using quorin::identity_text;
using quorin::packed_color;

// Indexed by the value of identity_text, so the order here must follow that enumeration.
constexpr std::array text_keys{"app_title_short", "app_title_long", "app_desc_short", "support_link",
                               "reseller_note",   "copyright",      "trademark"};

void draw_art(quorin::drawing_context& dc, quorin::int_point corner) {
    const auto art = quorin::read_bitmap(quorin::image_input_ref(quorin::identity_folder() / "splash.tga"));
    for (int y = 0; y < art->height(); ++y) {
        for (int x = 0; x < art->width(); ++x) dc.set_pixel(corner.x + x, corner.y + y, art->get_colorref(x, y));
    }
}

}  // namespace

bool app_identity::has_identity_folder() {
    return quorin::folder_exists(quorin::identity_folder());
}

void app_identity::make_splash(quorin::dib& picture) {
    picture.create(503, 191);
    quorin::drawing_context dc(picture);
    // The background comes first, since it covers the whole picture and would hide the track and
    // the art.
    dc.rectangle(picture.bounds());  // white, with a black outline
    dc.fill_rect(progress_line, packed_color::grey(235));
    draw_art(dc, {10, 9});
}

void app_identity::make_splash_art(quorin::dib& picture) {
    picture.create(484, 97);
    quorin::drawing_context dc(picture);
    draw_art(dc, {0, 0});
}

std::string app_identity::text(identity_text which) {
    std::string found;
    for (const auto& [key, value] : read_once(texts_, "strings.txt")) {
        // A line without a tab has no value and is passed over. Of several lines with one key the
        // last wins, and an absent key gives an empty string.
        if (value && key == text_keys.at(static_cast<std::size_t>(which))) found = *value;
    }
    return found;
}

std::string app_identity::version_text() {
    const std::string mark = text(identity_text::trademark);
    const auto version = quorin::file_version_info::read();
    std::string result = text(identity_text::app_title_long);
    result += mark.starts_with('T') ? "(tm)" : mark.starts_with('R') ? "(R)" : "";
    // The space after the mark matters: the About box looks for "(tm) " or "(R) " with it. Version
    // 1.2 with patch 5 ends in " 1.2.005", with patch 0 in " 1.2".
    quorin::append_format(result, " %d.%d", version.major_number, version.minor_number);
    if (version.patch_number != 0) quorin::append_format(result, ".%03d", version.patch_number);
    return result;
}

const app_identity::table& app_identity::read_once(std::optional<table>& cache, const char* file_name) {
    if (cache) return *cache;
    // The table is stored before the file is opened, so a failure leaves it cached, empty or
    // partly filled, and later calls do not try again.
    table& rows = cache.emplace();
    quorin::diskfile file(quorin::identity_folder() / file_name, "rb");
    while (const auto line = file.read_line()) {
        if (line->empty()) continue;
        const std::size_t tab = line->find('\t');
        rows.emplace_back(line->substr(0, tab),
                          tab == line->npos ? std::nullopt : std::optional(line->substr(tab + 1)));
    }
    return rows;
}

}  // namespace mesaform
