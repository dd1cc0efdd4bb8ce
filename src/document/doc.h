// A document: one heightfield with everything that belongs to it. It needs no window.
//
// Its doc_state changes only through perform_edit and add_edit, so that the journal can always rebuild it. Its
// doc_settings are saved with it, but are not undone. Commands are free functions in the folders of their features.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "document/doc_settings.h"
#include "document/doc_state.h"
#include "document/edits/doc_edit.h"
#include "document/journal/doc_state_manager.h"
#include "foundation/files/file_time.h"
#include "foundation/files/pathspec.h"
#include "foundation/objects/generic_object.h"
#include "foundation/objects/notifier.h"
#include "platform/input/input_gate.h"

namespace quorin {
class camera;
}

namespace mesaform {

class doc_view;

// What an edit throws, as a code_error, when it has dealt with its own failure: it is not rolled back.
inline constexpr int failure_already_handled = -1000;

inline constexpr char floating_selection_refusal[] =
    "The requested operation cannot be used with a floating selection. Please remove or defloat the selection first.";

// What a document's listeners are told. The heightfield, selection, markers, water and gridlines have listeners of
// their own.
enum class doc_event {
    resized = 20,      // or read from a file; the parameter is the doc
    replaced = 22,     // heightfield and georeference are new; the parameter is the doc
    repaint_now = 25,  // an edit wants to be seen at once
};

class doc : public doc_state,
            public doc_settings,
            public quorin::generic_object,
            public quorin::listener,
            public quorin::notifier {
public:
    static constexpr int default_side = 64;

    doc_state_manager journal{*this};

    // A flat, unmodified document of the default size, in metres.
    doc();
    ~doc() override;
    doc(const doc&) = delete;
    doc& operator=(const doc&) = delete;

    // Gives it the heightfield, coordinate system and appearance of a new document. Reports a failure.
    bool init_content();

    // Takes over the grid of a state that was built elsewhere (its range up to date), with its markers and options, and
    // starts a new journal. The state's mask comes along when it fits the grid and does not float; else nothing is
    // selected afterwards. Only doc_event::resized is sent. The journal's copies of a large mask and grid hear
    // `progress`; when they are cancelled, the document is to be dropped.
    void replace_content(doc_state& source, quorin::progress_reporter* progress = nullptr);

    // ---- Editing ----

    // Runs the edit and journals it. When it fails, the user is told, the document is rebuilt as it was, and a
    // general_error is thrown.
    void perform_edit(std::unique_ptr<doc_edit> edit, quorin::progress_reporter* reporter = nullptr);

    // For an edit that is applied bit by bit, like a stroke: prepare it, change the document, and add it.
    void prepare_edit(doc_edit& edit);
    void add_edit(std::unique_ptr<doc_edit> edit);

    bool undo();  // asks before a slow one; false when nothing was undone
    void redo() { regress_to(journal.position() + 1); }
    void regress_to(int position);
    void clear_undo_buffer() { journal.reset(*this); }
    void test_undo_buffer();

    // True while an edit, a replay or a file read has the state half changed. Whatever can run meanwhile, such as
    // painting and timers, must leave the document alone.
    bool is_busy() const { return work_depth_ > 0; }

    class work_scope {
    public:
        explicit work_scope(doc& document) : document_(document) { ++document_.work_depth_; }
        ~work_scope() { --document_.work_depth_; }

    private:
        doc& document_;
        quorin::input_gate_scope gate_;
    };

    // ---- What commands ask first. The three refusals tell the user, and then answer false. ----

    bool refuse_if_selection(std::string_view verb) const;
    bool refuse_if_floating() const;
    bool refuse_if_flat() const;  // for the blurs

    bool may_use_tool() const;  // the current one
    bool may_use_tool(bool works_on_floating) const { return works_on_floating || !has_floating_selection(); }
    static bool marker_tool_active();

    // ---- The file ----

    const quorin::pathspec& path() const { return path_; }  // empty until it is opened or saved
    const std::string& title() const { return title_; }
    void set_path(const quorin::pathspec& path);  // and the title, to the file's name
    void set_title(std::string title);

    bool is_modified() const { return modified_; }
    void mark_changed() { set_modified(true); }
    void clear_modified() { set_modified(false); }

    // These throw archive_error (file/doc_file.h), and the document is then as it was.
    void open(const quorin::pathspec& path);
    void revert();  // reads its file again, without asking

    // A failure throws, and leaves the old file whole.
    void save_as(const quorin::pathspec& path);

    // Also true, with `error` set, when the file's times cannot be read.
    bool changed_outside(bool& error);
    void reload_if_changed_outside();

    // ---- Views ----

    void add_view(doc_view& view) { views_.push_back(&view); }
    void remove_view(doc_view& view) { std::erase(views_, &view); }
    const std::vector<doc_view*>& views() const { return views_; }

    void activate(bool active);  // a view calls it when it becomes the active one, and when that ends
    void refresh_views(bool redraw, bool clear_selection = false);
    void update_frame_titles();
    void update_views_and_titles();
    void notify_resized() { notify(doc_event::resized, this); }

    void set_viewpoint(int index, const quorin::camera& camera);
    void get_viewpoint(int index, quorin::camera& camera) const;

    // ---- Gridlines (see also gridlines.h) ----

    void set_gridline_settings(const quorin::gridline_settings& settings);
    void reset_gridlines();
    void fit_gridlines_to_coordsys();

    // ---- What other folders keep for each document, and is not saved ----

    // The document's one object of that type, made when first asked for: `document.attachment<povray_scene>()`.
    template <class Record>
    Record& attachment() {
        std::shared_ptr<void>& held = attachments_[typeid(Record)];
        if (!held) held = std::make_shared<Record>();
        return *static_cast<Record*>(held.get());
    }

    // ---- Reports and plug-ins ----

    void describe_properties(std::string& text) const;
    std::size_t memory_used() const override;

    // The children are "markers", "waterlevel" and "coordsys". All else throws invalid_argument.
    generic_object* find_child(std::string_view name) override;
    quorin::property_value get_property(std::string_view name) const override;

    void on_notify(int code, void* param) override;

private:
    friend class doc_state_manager;

    void bind_coordsys() override;
    void set_modified(bool modified);

    // The whole state has changed, the heightfield's slabs and range too, unless they have been found already.
    void announce_replaced(bool range_is_current);

    void run_edit(doc_edit& edit, quorin::progress_reporter* reporter);
    void commit_edit(std::unique_ptr<doc_edit> edit);
    // The document becomes what its journal holds, and so is as modified as it was before the edit began; unless the
    // journal could not give it back, which leaves what the edit did.
    void roll_back(const edit_flags& touched, bool was_modified);
    void repair_selection();

    void read_file(const quorin::pathspec& path, bool reverting);
    void place_cameras();

    quorin::pathspec path_;
    std::string title_;
    bool modified_ = false;
    quorin::file_monitor file_watch_;

    int work_depth_ = 0;
    double edit_start_time_ = 0;

    std::vector<doc_view*> views_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> attachments_;
};

// Tells the document's listeners when the heightfield no longer has the size that it had.
class hf_size_watch {
public:
    explicit hf_size_watch(doc& document) : document_(document), size_(document.hf.size()) {}

    void check() const {
        if (document_.hf.size() != size_) document_.notify_resized();
    }

private:
    doc& document_;
    quorin::int_size size_;
};

}  // namespace mesaform
