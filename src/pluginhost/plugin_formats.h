// The heightfield formats of format plug-ins: their registry entries, their datasets, which read and write through a
// session that the host and the plug-in share, and their parameters, which hold a copy of the plug-in's settings block.
//
// A dataset holds one use of its plug-in while it is open. Parameter operations hold one only while they run, and put
// the plug-in's own block back as it was.
//
// The plug-in writes a file by itself, where the host cannot see it. Over an old file it is given a path of the same
// name in a hidden folder beside it, a safe_save set, which replaces the old file and its side files only when every
// sample was written and the plug-in stopped without a failure; else it is removed and the old files stay as they were.
// The dataset's path stays the target's, and a failure is told of the target.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/io/hf_dataset.h"
#include "formats/io/hf_format.h"
#include "formats/io/hf_io_params.h"
#include "foundation/files/safe_save.h"
#include "foundation/plugin/plugin_api.h"

namespace mesaform {

class hf_format_plugin;
class plugin_manager;

class plugin_hf_format : public quorin::hf_format {
public:
    // Fills the record from the plug-in's answers. Throws when the plug-in cannot be queried.
    explicit plugin_hf_format(hf_format_plugin& plugin);

    quorin::hf_format_kind kind() const override { return quorin::hf_format_kind::plugin; }
    hf_format_plugin& plugin() const { return *plugin_; }

    std::unique_ptr<quorin::hf_dataset> open(const quorin::pathspec& path) const override;
    std::unique_ptr<quorin::hf_read_params> new_read_params() const override;
    std::unique_ptr<quorin::hf_write_params> new_write_params() const override;
    bool accepts_write_params(const quorin::persistable_blob* params) const override;

protected:
    std::unique_ptr<quorin::hf_dataset> new_dataset() const override;

private:
    hf_format_plugin* plugin_;
};

class plugin_hf_dataset : public quorin::hf_dataset {
public:
    explicit plugin_hf_dataset(hf_format_plugin& plugin);
    ~plugin_hf_dataset() override;  // closes, so that the plug-in's use is given back

    // Passed to every call of the plug-in's session.
    MSF_HF_SESSION& record() { return record_; }
    void set_path(std::string text);

    // The record as a writer hands it over: from this dataset, its coordinate system and its elevation mapping, and
    // "px" for the elevations unless they are real. Throws general_error when the system's well-known text does not
    // fit, even in its shorter form.
    void fill_record(MSF_HF_SESSION& out) const;

    void read_info() override;
    void write_info() override;
    void set_real_elevations(bool on) override;
    void set_next_tile_extent(quorin::hf_tile& tile) override;
    void fetch_tile(quorin::hf_tile& tile) override;
    void write_next_tile(quorin::hf_tile& tile) override;

protected:
    void open_for_reading() override;
    void close_after_reading() override;
    void open_for_writing() override;
    void close_after_writing() override;

private:
    // A failed start gives its use back at once, and no stop follows.
    void start(bool writing);
    void stop(bool writing);

    // Runs a call of the writing session. Its failure is kept, and told of the target.
    void writing_call(const std::function<void()>& call);

    hf_format_plugin& plugin_;
    MSF_HF_SESSION record_;
    bool holds_use_ = false;
    bool real_elevations_ = true;
    std::optional<quorin::safe_save> replacing_;  // the old file and its side files, until the new set is whole
    std::string written_path_;                    // where the plug-in writes: the path of the set
    std::size_t written_posts_ = 0;
    bool write_failed_ = false;  // or the dataset was closed without finishing
};

// The settings block of the plug-in as a stored blob: "hf_format_<id>_read_params" or "..._write_params", of the
// plug-in's settings version, with the block as its payload. The parameters name their format by id, so that they
// outlast a reload; while the format is missing they hold what they have. A payload of another size than the
// plug-in's present block is replaced by the plug-in's defaults.
template <class Base>
class plugin_hf_params : public Base {
public:
    plugin_hf_params(const plugin_hf_format& format, bool reading);

    bool reading() const { return reading_; }
    quorin::data_format_id format_id() const { return format_id_; }
    const plugin_hf_format* format() const;  // null while the plug-in is gone
    bool holds_data() const { return !bytes_.empty(); }

    std::string_view type_name() const override { return type_name_; }
    std::string description() const override;
    bool is_valid() const override { return true; }
    std::size_t payload_size() const override;
    void* data() override { return bytes_.data(); }
    void read_payload(quorin::diskfile& file) override;
    void write_payload(quorin::diskfile& file) const override;
    void assign(const quorin::persistable_blob& other) override;
    bool edit(quorin::hf_dataset* dataset) override;

    void init_defaults() { init_for(nullptr); }
    void init_for(quorin::hf_dataset* dataset);

    // The bytes for the plug-in's block: the defaults first when the held ones are of another size.
    const std::vector<std::uint8_t>& settings() const;

private:
    quorin::data_format_id format_id_;
    bool reading_;
    std::string type_name_;
    mutable std::vector<std::uint8_t> bytes_;
};

using plugin_hf_read_params = plugin_hf_params<quorin::hf_read_params>;
using plugin_hf_write_params = plugin_hf_params<quorin::hf_write_params>;

// A format plug-in that the registry did not take, and why.
struct refused_format {
    hf_format_plugin* plugin;
    std::string reason;
};

// The formats of the manager's format plug-ins join the registry, in the order of its list. A plug-in that fails or
// throws when it is asked what it is, or whose id another format has, is left out and comes back with its reason.
std::vector<refused_format> add_plugin_formats(const plugin_manager& manager);
void withdraw_plugin_formats();

}  // namespace mesaform
