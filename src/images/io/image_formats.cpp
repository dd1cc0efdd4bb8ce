/*
 * Keeps the image formats sorted by a fixed listing order and finds them by id or by file
 * extension. The first call of instance fills the registry, and add puts each format at its sorted
 * place, so all() and the lists of ids come out in listing order. The registry owns the formats: a
 * pointer from find holds until that format is removed.
 */
#include "images/io/image_formats.h"

#include <algorithm>
#include <utility>

#include "foundation/errors/exceptions.h"
#include "foundation/text/text_utilities.h"

namespace quorin {
namespace {

using enum data_format_id;

constexpr data_format_id listing_order[] = {
    qi,  bmp, gif,  fit,   fits, pcidsk, pds,  png,  jpeg,     tga, tiff, xpm, mvs, openexr, radiance,
    ppm, bsb, ceos, dipex, doq1, doq2,   elas, fast, fuji_bas, gsc, gxf,  hfa, ida, ilwis,   isis2,
    l1b, lan, mff,  mff2,  msgn, ndf,    nitf, paux, pcraster, rik, rmf,  rs2, rst, sgi,     adrg};

// The other formats share their extensions or have none, so the user has to pick them.
constexpr std::pair<std::string_view, data_format_id> extensions[] = {
    {"bmp", bmp},      {"qi", qi},    {"exr", openexr}, {"fit", fit},  {"fits", fits}, {"gif", gif},
    {"hdr", radiance}, {"jpg", jpeg}, {"jpeg", jpeg},   {"lbl", pds},  {"mvs", mvs},   {"pix", pcidsk},
    {"png", png},      {"ppm", ppm},  {"tga", tga},     {"tif", tiff}, {"tiff", tiff}, {"xpm", xpm}};

[[noreturn]] void throw_not_available() {
    throw general_error("format not available");
}

// The index in listing_order serves as the sort key, so bmp gets 1. An id that isn't listed gets
// the length of the list and sorts behind the rest.
std::ptrdiff_t place_in_list(const std::unique_ptr<image_format>& format) {
    return std::ranges::find(listing_order, format->id) - listing_order;
}

std::vector<data_format_id> ids_that(const image_formats& registry, bool (image_format_info::*can)() const) {
    std::vector<data_format_id> ids;
    for (const auto& format : registry.all())
        if ((*format.*can)()) ids.push_back(format->id);
    return ids;
}

}  // namespace

image_formats& image_formats::instance() {
    // The language runs this initialiser once, even when threads race for it, and callers see the
    // registry only when it is full. register_all must not call instance, as that would re-enter
    // the initialiser.
    static image_formats registry = [] {
        image_formats filled;
        filled.register_all();
        return filled;
    }();
    return registry;
}

void image_formats::add(std::unique_ptr<image_format> format) {
    // The search relies on formats_ being sorted by the same key. Formats with equal keys stay in
    // the order they were added, so of two with one id, find returns the earlier.
    const auto place = std::ranges::upper_bound(formats_, place_in_list(format), {}, place_in_list);
    formats_.insert(place, std::move(format));
}

void image_formats::remove(data_format_id id) {
    std::erase_if(formats_, [id](const auto& format) { return format->id == id; });
}

std::vector<data_format_id> image_formats::readable_ids() const {
    return ids_that(*this, &image_format_info::can_read);
}

std::vector<data_format_id> image_formats::writable_ids() const {
    return ids_that(*this, &image_format_info::can_write);
}

const image_format* image_formats::find(data_format_id id) const {
    const auto found = std::ranges::find(formats_, id, &image_format_info::id);
    return found == formats_.end() ? nullptr : found->get();
}

const image_format& image_formats::find_for_file(std::string_view extension, data_format_id id) const {
    const image_format* format = find(id);
    // An extension that isn't in the table throws inside id_from_extension. The check after this
    // catches a known extension whose format isn't registered.
    if (!format) format = find(id_from_extension(extension));
    if (!format) throw_not_available();
    return *format;
}

// Case is ignored, so "TIF" gives tiff, but the extension must come without its dot.
data_format_id image_formats::id_from_extension(std::string_view extension) {
    for (const auto& [known, id] : extensions)
        if (equals_nocase(extension, known)) return id;
    throw_not_available();
}

}  // namespace quorin
