/*
 * Lets a format plug-in serve as one of the program's heightfield formats. A plugin_hf_format
 * takes its traits from the plug-in's About answers and makes the datasets and parameters. A
 * plugin_hf_dataset runs one session, from acquire and start through header and tiles to stop and
 * release, and hands the plug-in the same session record throughout. A plugin_hf_params keeps its
 * own copy of the settings bytes, because the plug-in has one block per direction: the bytes go
 * into that block before a call that reads them. Formats enter and leave the registry through the
 * two functions at the end.
 */
#include "pluginhost/plugin_formats.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "formats/io/hf_formats.h"
#include "foundation/errors/exceptions.h"
#include "foundation/files/diskfile.h"
#include "foundation/text/format_text.h"
#include "georef/coordsys/dem_coordsys.h"
#include "georef/coordsys/simple_coordsys.h"
#include "georef/geodesy/spatial_reference.h"
#include "georef/units/unit.h"
#include "images/gdal/gdal_files.h"
#include "pluginhost/plugin.h"
#include "pluginhost/plugin_manager.h"
#include "pluginhost/plugin_module.h"
#include "pluginhost/services/host_binding.h"

namespace mesaform {
namespace {

using quorin::hf_dataset;
using quorin::hf_tile;

// Spacing and elevation scale start at 1, so a plug-in that leaves these fields alone gives a
// one-to-one mapping. A zero would pass the finite tests in read_info() just as well.
MSF_HF_SESSION new_record() {
    MSF_HF_SESSION record;
    std::memset(&record, 0, sizeof record);
    record.spacing_x = 1;
    record.spacing_z = 1;
    record.elevation_scale = 1;
    return record;
}

template <std::size_t Size>
void copy_text(char (&field)[Size], std::string_view text) {
    // Clearing the whole field first leaves nothing of a longer, earlier text behind the new one,
    // and also sets the terminating zero: a field of 8 characters takes at most 7 of the text and
    // drops the rest.
    std::memset(field, 0, Size);
    std::memcpy(field, text.data(), std::min(text.size(), Size - 1));
}

template <std::size_t Size>
void terminate(char (&field)[Size]) {
    // A plug-in may have filled the field to its last byte; the forced zero keeps later reads of
    // it as a C string inside the array.
    field[Size - 1] = '\0';
}

bool is_known_sample_type(int32_t code) {
    // A range test, so the sample codes between these two have to follow one another without a
    // gap. read_info() casts the code to a value type only after it.
    return code >= MSF_SAMPLE_INT8 && code <= MSF_SAMPLE_FLOAT64;
}

bool all_finite(std::initializer_list<double> values) {
    for (const double value : values)
        if (!std::isfinite(value)) return false;
    return true;
}

// The unit of a label that the plug-in wrote, or `otherwise` for one that we do not know.
const quorin::measurement::unit& unit_labelled(const char* label, const quorin::measurement::unit& otherwise) {
    if (!*label) return otherwise;
    try {
        return quorin::measurement::find_unit(label);
    } catch (const quorin::text_error&) {
        return otherwise;
    }
}

// The well-known text that the record can hold: as the system gives it, else in its shorter form.
std::string fitting_wkt(const std::string& text) {
    constexpr std::size_t room = MSF_WKT_SIZE - 1;
    if (text.size() <= room) return text;
    quorin::spatial_reference reference(text);
    char* exported = nullptr;
    const char* const options[] = {"FORMAT=WKT1_SIMPLE", nullptr};
    std::string shorter;
    if (reference.exportToWkt(&exported, options) == OGRERR_NONE && exported) shorter = exported;
    // The text was copied into `shorter` before this. The call stands outside the success test, so
    // that it also frees what a failed export left; CPLFree() accepts null.
    CPLFree(exported);
    // Refused here because copy_text() would silently cut the text to the field, and a cut
    // well-known text no longer describes the system.
    if (shorter.empty() || shorter.size() > room)
        throw quorin::general_error("The coordinate system is too long to describe to this format.");
    return shorter;
}

// Where a plug-in may put a tile: inside the dataset, with the size of the sample type, and of a byte count that
// the tile's buffer can have.
bool is_acceptable_tile(const MSF_TILE& tile, const hf_dataset& dataset) {
    // Right and bottom belong to the tile, so for a width of 100 the largest right is 99. The
    // order tests also protect the unsigned counts below, which would wrap if left were greater
    // than right, and keep `rows` from being 0 in the division.
    if (tile.left < 0 || tile.top < 0 || tile.left > tile.right || tile.top > tile.bottom ||
        tile.right >= dataset.width || tile.bottom >= dataset.breadth)
        return false;
    if (tile.bytes_per_sample != static_cast<int32_t>(quorin::size_of_type(dataset.sample_type))) return false;
    const std::size_t columns = static_cast<std::size_t>(tile.right) - static_cast<std::size_t>(tile.left) + 1;
    const std::size_t rows = static_cast<std::size_t>(tile.bottom) - static_cast<std::size_t>(tile.top) + 1;
    const std::size_t limit = std::numeric_limits<uint32_t>::max();
    const auto sample_size = static_cast<std::size_t>(tile.bytes_per_sample);
    // Dividing the limit avoids products that could overflow. With 4-byte samples the limit is
    // 4294967295 / 4 = 1073741823 posts, so 32768 by 32767 passes, while 32768 by 32768, one post
    // over that, is refused.
    return columns <= limit / rows && columns * rows <= limit / sample_size;
}

void copy_bytes(void* destination, const void* source, uint32_t count) {
    // A null on either side makes the copy do nothing, and memmove() allows the two ranges to
    // overlap.
    if (destination && source) std::memmove(destination, source, count);
}
void* refuse_reallocation(void*, uint32_t, const char*) {
    return nullptr;  // the host sizes tile buffers
}
// The buffer belongs to the host's tile, so a plug-in's wish to free it is ignored.
void keep_buffer(void*) {}

// What the plug-in is given of a tile: the host's rectangle, buffer and size. What it writes back into the record
// goes no further than the checks of the caller.
MSF_TILE tile_record(hf_tile& tile) {
    // The record's size field has 32 bits; the size of a larger buffer would reach the plug-in
    // without its upper bits.
    if (tile.bytes().size() > std::numeric_limits<uint32_t>::max()) throw quorin::cant_read_file();
    MSF_TILE record{};
    record.bytes_per_sample = tile.bytes_per_sample;
    // An empty tile leaves the record's rectangle at zeros instead of passing on bounds that
    // enclose nothing.
    if (tile.rect.has_cells()) {
        record.left = tile.rect.left;
        record.top = tile.rect.top;
        record.right = tile.rect.right;
        record.bottom = tile.rect.bottom;
    }
    record.buffer = tile.has_buffer() ? tile.bytes().data() : nullptr;
    record.buffer_size = static_cast<uint32_t>(tile.bytes().size());
    record.copy = copy_bytes;
    record.reallocate = refuse_reallocation;
    record.release = keep_buffer;
    return record;
}

// What a parameter operation changes of the plug-in's block is put back when it ends.
class saved_block {
public:
    // A null block has to come with size 0: the copy is then empty and the destructor writes
    // nothing back.
    saved_block(void* block, std::size_t size)
        : block_(block), saved_(static_cast<const uint8_t*>(block), static_cast<const uint8_t*>(block) + size) {}
    ~saved_block() {
        if (block_) std::memcpy(block_, saved_.data(), saved_.size());
    }
    saved_block(const saved_block&) = delete;
    saved_block& operator=(const saved_block&) = delete;

private:
    void* block_;
    std::vector<uint8_t> saved_;
};

// Describes a dataset of any format in a session record. The path is borrowed, so the record must
// not be used after the dataset is gone or its path has changed. Fields not set here keep their
// values, above all the session word, which write_info() relies on when it refills the record of a
// running session.
void fill_from(const hf_dataset& dataset, MSF_HF_SESSION& out, bool real_elevations) {
    out.void_value = dataset.void_value;
    out.path = dataset.path.c_str();
    out.width = dataset.width;
    out.breadth = dataset.breadth;
    out.rect = {dataset.window.left, dataset.window.top, dataset.window.right, dataset.window.bottom};
    out.user_range_low = dataset.user_range.low;
    out.user_range_high = dataset.user_range.high;
    out.data_range_low = 0;
    out.data_range_high = 0;
    out.sample_type = static_cast<int32_t>(dataset.sample_type);
    std::memset(out.wkt, 0, sizeof out.wkt);
    copy_text(out.ground_unit, "");
    copy_text(out.elevation_unit, real_elevations ? "" : "px");
    out.elevation_scale = 1;
    out.elevation_base = 0;
    const quorin::heightfield_coordsys* system = dataset.coordsys.get();
    // Without a coordinate system, origin and spacing stay as the record had them, which is 0 and
    // 1 after new_record().
    if (!system) return;
    out.origin_x = system->origin(quorin::ground_axis::x);
    out.origin_z = system->origin(quorin::ground_axis::z);
    out.spacing_x = system->spacing(quorin::ground_axis::x);
    out.spacing_z = system->spacing(quorin::ground_axis::z);
    // A raster system leaves the text empty, and an empty text is also what makes read_info()
    // choose a raster system.
    if (system->kind() != quorin::coordsys_kind::raster) copy_text(out.wkt, fitting_wkt(system->wkt()));
    copy_text(out.ground_unit, system->linear_unit().abbreviation);
    if (const quorin::elevation_coordsys* mapping = system->elevation()) {
        if (real_elevations) copy_text(out.elevation_unit, mapping->units().abbreviation);
        out.elevation_scale = mapping->scale();
        out.elevation_base = mapping->base();
    }
}

}  // namespace

// ---- The format ----

plugin_hf_format::plugin_hf_format(hf_format_plugin& plugin) : plugin_(&plugin) {
    // Comes first because it fetches the direction, which the access mode and the reads() and
    // writes() tests below go by. If it throws, no format is made, and add_plugin_formats() lists
    // the plug-in as refused.
    plugin.query_format();
    access = plugin.direction == MSF_FORMAT_WRITE_ONLY   ? quorin::access_mode::write_only
             : plugin.direction == MSF_FORMAT_READ_WRITE ? quorin::access_mode::read_write
                                                         : quorin::access_mode::read_only;
    version_major = plugin.major_version();
    version_minor = plugin.minor_version();

    char name_text[64];
    char description_text[256];
    // Covers a plug-in that leaves the buffer untouched; the test after the query gives the same
    // pattern for an empty answer.
    char patterns[128] = "*";
    char extension_text[16];
    int32_t has_void = 0;
    int32_t is_folder = 0;
    int32_t format_id = 0;
    // A text destination has to hold one byte more than its stated length, so the 64 bytes of
    // name_text are passed as 63. Numbers are passed with their full size of 4.
    const about_request general[] = {
        {MSF_ABOUT_NAME, name_text, sizeof name_text - 1},
        {MSF_ABOUT_DESCRIPTION, description_text, sizeof description_text - 1},
        {MSF_ABOUT_FILE_PATTERNS, patterns, sizeof patterns - 1},
        {MSF_ABOUT_HAS_VOID_VALUE, &has_void, sizeof has_void},
        {MSF_ABOUT_PATH_IS_FOLDER, &is_folder, sizeof is_folder},
        {MSF_ABOUT_FORMAT_ID, &format_id, sizeof format_id},
        {MSF_ABOUT_DEFAULT_EXTENSION, extension_text, sizeof extension_text - 1},
    };
    plugin.about_query(general);
    name = name_text;
    description = description_text;
    file_patterns = *patterns ? patterns : "*";
    // Only the answer 1 counts as yes here, whereas any nonzero answer makes the path a folder.
    has_void_value = has_void == 1;
    path_is_folder = is_folder != 0;
    id = static_cast<quorin::data_format_id>(format_id);
    extension = extension_text;

    if (plugin.reads()) {
        int32_t elev_coordsys = 0;
        int32_t no_cache = 0;
        const about_request reading[] = {
            {MSF_ABOUT_HAS_ELEV_COORDSYS, &elev_coordsys, sizeof elev_coordsys},
            {MSF_ABOUT_NO_OVERVIEW_CACHE, &no_cache, sizeof no_cache},
        };
        plugin.about_query(reading);
        has_elev_coordsys = elev_coordsys == 1;
        no_overview_cache = no_cache == 1;
    }
    if (plugin.writes()) {
        int32_t category = static_cast<int32_t>(quorin::unit_category::undefined);
        const about_request writing[] = {{MSF_ABOUT_ELEV_UNIT_CATEGORY, &category, sizeof category}};
        plugin.about_query(writing);
        elev_unit_category = static_cast<quorin::unit_category>(category);
    }
}

std::unique_ptr<hf_dataset> plugin_hf_format::open(const quorin::pathspec& path) const {
    auto dataset = hf_format::open(path);
    // The record needs its own pointer to the path, which set_path() gives it. The text is passed
    // by value, so it can be moved back into the very member it was copied from. The cast relies
    // on the dataset being the type that new_dataset() makes.
    static_cast<plugin_hf_dataset&>(*dataset).set_path(dataset->path);
    return dataset;
}

std::unique_ptr<hf_dataset> plugin_hf_format::new_dataset() const {
    return std::make_unique<plugin_hf_dataset>(*plugin_);
}

std::unique_ptr<quorin::hf_read_params> plugin_hf_format::new_read_params() const {
    // Null stands for nothing to set: the plug-in does not read, or its read block has size 0.
    if (!plugin_->reads() || plugin_->read_settings_size == 0) return nullptr;
    auto params = std::make_unique<plugin_hf_read_params>(*this, true);
    params->init_defaults();
    return params;
}

std::unique_ptr<quorin::hf_write_params> plugin_hf_format::new_write_params() const {
    if (!plugin_->writes() || plugin_->write_settings_size == 0) return nullptr;
    auto params = std::make_unique<plugin_hf_write_params>(*this, false);
    params->init_defaults();
    return params;
}

bool plugin_hf_format::accepts_write_params(const quorin::persistable_blob* params) const {
    const auto* ours = dynamic_cast<const plugin_hf_write_params*>(params);
    // Both tests are needed. The type alone would also accept the parameters of another plug-in's
    // format, whose bytes this plug-in would then take for its own settings.
    return ours && ours->format_id() == id;
}

// ---- The dataset ----

plugin_hf_dataset::plugin_hf_dataset(hf_format_plugin& plugin) : plugin_(plugin), record_(new_record()) {}

plugin_hf_dataset::~plugin_hf_dataset() {
    // The mark keeps close_after_writing() from committing, so an owner that wants the written
    // file has to close the dataset itself. The close is made in this destructor because the base
    // destructor could no longer reach this class's overrides.
    write_failed_ = true;  // what was not closed by its owner was not finished
    try {
        close();
    } catch (...) {  // NOLINT(bugprone-empty-catch): a destructor has no one to tell; the use is given back anyway
    }
}

void plugin_hf_dataset::set_path(std::string text) {
    path = std::move(text);
    // The record borrows the characters of `path`. A change of `path` alone could leave it
    // pointing at freed memory, so the two are set together.
    record_.path = path.c_str();
}

void plugin_hf_dataset::fill_record(MSF_HF_SESSION& out) const {
    fill_from(*this, out, real_elevations_);
}

void plugin_hf_dataset::open_for_reading() {
    if (const auto* options = dynamic_cast<const plugin_hf_read_params*>(params())) {
        const auto& bytes = options->settings();
        // Other sessions and parameter calls use the same block, so this dataset's settings go in
        // directly before the start. Bytes of another size are not copied, and the block keeps
        // what it holds.
        if (plugin_.read_block && bytes.size() == static_cast<std::size_t>(plugin_.read_settings_size))
            std::memcpy(plugin_.read_block, bytes.data(), bytes.size());
    }
    start(false);
}

void plugin_hf_dataset::open_for_writing() {
    if (const auto* options = dynamic_cast<const plugin_hf_write_params*>(params())) {
        const auto& bytes = options->settings();
        if (plugin_.write_block && bytes.size() == static_cast<std::size_t>(plugin_.write_settings_size))
            std::memcpy(plugin_.write_block, bytes.data(), bytes.size());
    }
    replacing_.emplace(quorin::pathspec(path), quorin::safe_save::set_paths::real);
    // From here the plug-in is given the path that the save chose, while `path` remains the one
    // the user knows and the one that errors name. Both have to be settled before start(true)
    // hands the path over.
    written_path_ = replacing_->path().native();
    written_posts_ = 0;
    write_failed_ = false;
    try {
        // A dataset folder is handed over as the user chooses one, already there.
        if (format->path_is_folder && written_path_ != path && ::mkdir(written_path_.c_str(), ACCESSPERMS) != 0)
            throw quorin::cant_write_file(path, errno);
        start(true);
    } catch (...) {
        // After a failed start there is nothing to commit, so the save is dropped here and not
        // kept until the dataset closes.
        replacing_.reset();
        throw;
    }
}

void plugin_hf_dataset::start(bool writing) {
    try {
        plugin_.acquire();
        holds_use_ = true;
        record_.path = writing ? written_path_.c_str() : path.c_str();
        record_.session = nullptr;
        if (writing)
            writing_call([&] { plugin_.start_writing(record_.path, &record_.session); });
        else
            plugin_.start_reading(record_.path, &record_.session);
    } catch (...) {
        // The release runs even when acquire() itself threw, since every acquire has to be paired.
        // Clearing the mark keeps a later stop() from ending a session that never started and from
        // releasing a second time.
        holds_use_ = false;
        plugin_.release();
        throw;
    }
}

// Runs one step of writing. A string_error from the plug-in becomes a general_error while still
// inside writing_file(), which is given both the user's path and the written one. Whatever finally
// escapes marks the write as failed, so that a later close does not commit a partial file.
void plugin_hf_dataset::writing_call(const std::function<void()>& call) {
    try {
        quorin::writing_file(quorin::pathspec(path), quorin::pathspec(written_path_), [&] {
            try {
                call();
            } catch (const quorin::string_error& failure) {
                throw quorin::general_error(failure.text);  // the plug-in's words, for the user
            }
        });
    } catch (...) {
        write_failed_ = true;
        throw;
    }
}

void plugin_hf_dataset::stop(bool writing) {
    // The mark is cleared before the call, so a second stop, or one after a failed start, does
    // nothing, and a stop that throws is not tried again. The scope below gives the use back in
    // either case.
    if (!std::exchange(holds_use_, false)) return;
    struct release_scope {
        plugin& used;
        ~release_scope() { used.release(); }
    } release{plugin_};
    if (writing)
        writing_call([&] { plugin_.stop_writing(&record_); });
    else
        plugin_.stop_reading(&record_);
}

void plugin_hf_dataset::close_after_reading() {
    stop(false);
}

void plugin_hf_dataset::close_after_writing() {
    // Without a commit the set is removed, also when the stop fails.
    struct removal_scope {
        std::optional<quorin::safe_save>& set;
        ~removal_scope() { set.reset(); }
    } removal{replacing_};
    stop(true);
    // Tested after the stop, which can itself mark the write as failed. The posts handed over must
    // also cover the window: one of 100 by 50 needs 5000, so a write abandoned after 4900 is not
    // committed even though no step failed.
    if (replacing_ && !write_failed_ && written_posts_ >= window.cell_count()) {
        // A module that does not check its writes would have its file cut short where the disk was full.
        writing_call([&] { quorin::check_room_was_left(written_path_); });
        replacing_->commit();
    }
}

void plugin_hf_dataset::read_info() {
    constexpr const char* failure = "hf_format_plugin::read_header() failed";
    plugin_.read_header(&record_);
    terminate(record_.wkt);
    terminate(record_.ground_unit);
    terminate(record_.elevation_unit);
    const MSF_HF_SESSION& header = record_;
    // The plug-in's numbers are checked before they size the dataset or are cast to a type. A bad
    // one ends in the same error text as a failed header call.
    if (header.width < 1 || header.breadth < 1 || header.width > largest_grid_side ||
        header.breadth > largest_grid_side || !is_known_sample_type(header.sample_type) ||
        !all_finite({header.user_range_low, header.user_range_high, header.data_range_low, header.data_range_high}))
        throw quorin::string_error{failure};
    const MSF_RECT& rect = header.rect;
    if (rect.left < 0 || rect.top < 0 || rect.left > rect.right || rect.top > rect.bottom ||
        rect.right >= header.width || rect.bottom >= header.breadth)
        throw quorin::string_error{failure};

    set_size({header.width, header.breadth});
    sample_type = static_cast<quorin::value_type>(header.sample_type);
    void_value = header.void_value;
    data_range = {header.data_range_low, header.data_range_high};
    // Equal ends say nothing about the data, as when a plug-in leaves both at 0, so the range is
    // stored but not used.
    if (data_range.span() == 0) use_data_range = false;

    std::unique_ptr<quorin::heightfield_coordsys> system;
    const quorin::measurement::unit* ground_unit = nullptr;
    // The text decides the kind of system: none gives a raster one, a local one takes its ground
    // unit from the label, with the meter for an empty or unknown label, and any other becomes a
    // DEM system that gets the text itself.
    if (*header.wkt) {
        const quorin::spatial_reference reference(header.wkt);
        if (reference.IsLocal()) {
            auto local = std::make_unique<quorin::local_hf_coordsys>();
            ground_unit = &unit_labelled(header.ground_unit, quorin::measurement::meter());
            system = std::move(local);
        } else {
            auto dem = std::make_unique<quorin::dem_coordsys>();
            dem->set_wkt(header.wkt);
            system = std::move(dem);
        }
    } else {
        system = std::make_unique<quorin::raster_hf_coordsys>();
    }
    // elevation() can be null, as the test in fill_from() shows, so the mapping is switched on
    // before the next line dereferences it.
    system->enable_elevation_mapping(true);
    quorin::elevation_coordsys& mapping = *system->elevation();
    mapping.set_units(unit_labelled(header.elevation_unit, quorin::measurement::pixel()));
    // Scale and base are taken together or not at all: if one is not finite, the new mapping keeps
    // both of its own.
    if (all_finite({header.elevation_scale, header.elevation_base})) {
        mapping.set_scale(header.elevation_scale);
        mapping.set_base(header.elevation_base);
    }
    // Noted now, because `system` is handed over in the next statement and can't be asked
    // afterwards.
    const bool georeferenced = system->kind() != quorin::coordsys_kind::raster;
    adopt_coordsys(std::move(system));
    if (ground_unit) coordsys->set_linear_unit(*ground_unit);
    // A raster system keeps its own origin and spacing whatever the plug-in wrote. So does a
    // georeferenced one when any of the four numbers is not finite.
    if (georeferenced && all_finite({header.origin_x, header.origin_z, header.spacing_x, header.spacing_z})) {
        coordsys->set_origin_x(header.origin_x);
        coordsys->set_spacing_x(header.spacing_x);
        coordsys->set_origin_z(header.origin_z);
        coordsys->set_spacing_z(header.spacing_z);
    }
    coordsys->validate();
    coordsys->prepare();
}

void plugin_hf_dataset::write_info() {
    fill_record(record_);
    // fill_record() has just put the user's path into the record, so the path being written has to
    // be set again before the plug-in sees it.
    record_.path = written_path_.c_str();
    writing_call([&] { plugin_.write_header(&record_); });
}

void plugin_hf_dataset::set_real_elevations(bool on) {
    real_elevations_ = on;
    const quorin::elevation_coordsys* mapping = coordsys ? coordsys->elevation() : nullptr;
    // The flag alone would take effect only at the next fill_record(), so the label in the current
    // record changes too. It is "px" when real elevations are off or there is no mapping.
    copy_text(record_.elevation_unit, on && mapping ? mapping->units().abbreviation : "px");
}

void plugin_hf_dataset::set_next_tile_extent(hf_tile& tile) {
    if (is_writing()) return hf_dataset::set_next_tile_extent(tile);
    record_.rect = {window.left, window.top, window.right, window.bottom};
    MSF_TILE next = tile_record(tile);
    plugin_.define_next_read(&record_, &next);
    // The plug-in answers in `next`, and the host's tile takes the answer over only after the
    // check, so a refused one leaves the tile as it was. Just the rectangle and the sample size
    // come back; a buffer pointer changed in the record has no effect.
    if (!is_acceptable_tile(next, *this)) throw quorin::string_error{"hf_format_plugin::define_next_read() failed"};
    tile.rect = {next.left, next.top, next.right, next.bottom};
    tile.bytes_per_sample = next.bytes_per_sample;
}

void plugin_hf_dataset::fetch_tile(hf_tile& tile) {
    MSF_TILE filled = tile_record(tile);
    // The tile gets its posts through the buffer that both share. Whatever the plug-in changes in
    // the record itself is dropped with it.
    plugin_.read(&record_, &filled);
}

void plugin_hf_dataset::write_next_tile(hf_tile& tile) {
    // A tile without a buffer has nothing to write and only receives its extent. Otherwise the
    // posts are written and counted first, because the last call gives the tile its next
    // rectangle.
    if (tile.has_buffer()) {
        MSF_TILE written = tile_record(tile);
        writing_call([&] { plugin_.write_next(&record_, &written); });
        written_posts_ += tile.rect.cell_count();
    }
    hf_dataset::set_next_tile_extent(tile);
}

// ---- The parameters ----

template <class Base>
plugin_hf_params<Base>::plugin_hf_params(const plugin_hf_format& format, bool reading)
    : format_id_(format.id),
      reading_(reading),
      type_name_(
          quorin::format_text("hf_format_%d_%s_params", static_cast<int>(format.id), reading ? "read" : "write")) {
    const hf_format_plugin& plugin = format.plugin();
    this->set_version(reading ? plugin.read_settings_version : plugin.write_settings_version);
}

template <class Base>
const plugin_hf_format* plugin_hf_params<Base>::format() const {
    // Looked up anew each time, since withdraw_plugin_formats() may have removed the format. The
    // result is null then, and also when the id belongs to a format that is no plug-in's, so
    // callers have to test it.
    return dynamic_cast<const plugin_hf_format*>(quorin::hf_formats::instance().find(format_id_));
}

template <class Base>
std::size_t plugin_hf_params<Base>::payload_size() const {
    const plugin_hf_format* owner = format();
    // Without the plug-in the bytes held are the only measure of size. With it, the size of its
    // block counts, and a difference shows that the bytes do not fit that block.
    if (!owner) return bytes_.size();
    const hf_format_plugin& plugin = owner->plugin();
    return static_cast<std::size_t>(reading_ ? plugin.read_settings_size : plugin.write_settings_size);
}

template <class Base>
const std::vector<uint8_t>& plugin_hf_params<Base>::settings() const {
    // Although const to its callers, this replaces bytes of the wrong size by the defaults, so
    // what it returns is meant to fit the plug-in's block. With the format gone, the bytes come
    // back untouched.
    if (format() && bytes_.size() != payload_size()) const_cast<plugin_hf_params*>(this)->init_defaults();
    return bytes_;
}

template <class Base>
void plugin_hf_params<Base>::read_payload(quorin::diskfile& file) {
    const std::size_t stored = this->stored_size();
    if (format() && stored == payload_size()) {
        std::vector<uint8_t> read(stored);
        file.read_block(read.data(), read.size());
        // Reading into a separate vector first means that a failed read leaves the former settings
        // in place.
        bytes_ = std::move(read);
        return;
    }
    // Settings of another size, or of a format that is gone, are skipped as a whole, so that the
    // file stands at whatever follows them.
    file.seek(file.tell() + static_cast<int64_t>(stored));
    if (format())
        init_defaults();
    else
        bytes_.clear();
}

template <class Base>
void plugin_hf_params<Base>::write_payload(quorin::diskfile& file) const {
    const auto& bytes = settings();
    file.write_block(bytes.data(), bytes.size());
}

template <class Base>
void plugin_hf_params<Base>::assign(const quorin::persistable_blob& other) {
    const auto* same = dynamic_cast<const plugin_hf_params*>(&other);
    // The type name holds the format's id and the direction, such as hf_format_12_read_params for
    // id 12. Together with the version it keeps bytes of one layout from being taken for another;
    // on any mismatch the call changes nothing.
    if (!same || same->type_name() != type_name() || same->version() != this->version() || !holds_data() ||
        !same->holds_data())
        return;
    bytes_ = same->bytes_;
    settings();  // of another size, they become the defaults
}

template <class Base>
std::string plugin_hf_params<Base>::description() const {
    const plugin_hf_format* owner = format();
    if (!holds_data() || !owner) return {};
    hf_format_plugin& plugin = owner->plugin();
    const plugin_use use(plugin);
    const auto& bytes = settings();
    void* block = reading_ ? plugin.read_block : plugin.write_block;
    // The block keeps these bytes after the call, which is why opening a dataset copies its own
    // settings in again.
    if (block) std::memcpy(block, bytes.data(), bytes.size());
    char text[1024];
    return reading_ ? plugin.describe_settings_reading(text, sizeof text - 1)
                    : plugin.describe_settings_writing(text, sizeof text - 1);
}

template <class Base>
void plugin_hf_params<Base>::init_for(hf_dataset* dataset) {
    const plugin_hf_format* owner = format();
    if (!owner) throw quorin::general_error("unknown format");
    hf_format_plugin& plugin = owner->plugin();
    this->set_version(reading_ ? plugin.read_settings_version : plugin.write_settings_version);
    const std::size_t size = payload_size();
    void* block = reading_ ? plugin.read_block : plugin.write_block;

    const plugin_use use(plugin);
    // Declared after `use` and so destroyed before it: the block is put back while the plug-in is
    // still held.
    const saved_block saved(block, block ? size : 0);
    // Fields that the plug-in does not set become zero and do not carry over from earlier
    // settings.
    if (block) std::memset(block, 0, size);
    auto* own = dynamic_cast<plugin_hf_dataset*>(dataset);
    if (reading_) {
        plugin.init_settings_reading(own ? &own->record() : nullptr);
    } else {
        // A dataset to be written may come from any format and have no session record, so it is
        // described in a fresh one. For reading, the plug-in gets the record of its own dataset,
        // or null.
        MSF_HF_SESSION filled = new_record();
        if (dataset) fill_from(*dataset, filled, true);
        plugin.init_settings_writing(dataset ? &filled : nullptr);
    }
    const auto* bytes = static_cast<const uint8_t*>(block);
    // Taken before `saved` restores the block at the end of the function. Without a block the
    // range is empty, and so are the settings.
    bytes_.assign(bytes, bytes + (block ? size : 0));
}

template <class Base>
bool plugin_hf_params<Base>::edit(hf_dataset* dataset) {
    const plugin_hf_format* owner = format();
    if (!owner) throw quorin::general_error("unknown format");
    hf_format_plugin& plugin = owner->plugin();
    const plugin_use use(plugin);
    const auto& bytes = settings();
    void* block = reading_ ? plugin.read_block : plugin.write_block;
    if (block) std::memcpy(block, bytes.data(), bytes.size());
    bool accepted = false;
    if (reading_) {
        auto* own = dynamic_cast<plugin_hf_dataset*>(dataset);
        accepted = plugin.ui_read(own ? &own->record() : nullptr);
    } else {
        MSF_HF_SESSION filled = new_record();
        if (dataset) fill_from(*dataset, filled, true);
        accepted = plugin.ui_write(dataset ? &filled : nullptr);
    }
    // A cancelled dialog leaves the settings as they were, whatever the plug-in did to its block.
    // `bytes` refers to bytes_ itself, so the end of the range is worked out from its size before
    // assign() replaces the contents.
    if (accepted && block) {
        const auto* kept = static_cast<const uint8_t*>(block);
        bytes_.assign(kept, kept + bytes.size());
    }
    return accepted;
}

// The member functions are defined in this source file, so other files link against these two
// instantiations.
template class plugin_hf_params<quorin::hf_read_params>;
template class plugin_hf_params<quorin::hf_write_params>;

// ---- The registry ----

std::vector<refused_format> add_plugin_formats(const plugin_manager& manager) {
    std::vector<refused_format> refused;
    for (std::size_t at = 0; at < manager.size(); ++at) {
        auto* format_plugin = dynamic_cast<hf_format_plugin*>(manager.plugin_at(at));
        if (!format_plugin) continue;
        try {
            // The constructor already queries the plug-in, so one that answers badly never gets
            // into the registry. Its failure is noted with its text, and the loop goes on to the
            // next plug-in.
            quorin::hf_formats::instance().add(std::make_unique<plugin_hf_format>(*format_plugin));
        } catch (...) {
            refused.push_back({format_plugin, failure_text()});
        }
    }
    return refused;
}

void withdraw_plugin_formats() {
    // Each format holds a plain pointer to its plug-in, so the formats have to be withdrawn before
    // the plug-ins are destroyed.
    quorin::hf_formats::instance().remove_all(quorin::hf_format_kind::plugin);
}

}  // namespace mesaform
