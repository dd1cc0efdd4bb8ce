// The dialogs in which the user chooses a heightfield's format, its file or dataset folder, and the format's options:
// one for sources (Import, the source of Convert) and one for destinations (Export, the destination of Convert).
//
// A dialog works on the reference that it is given, so the caller hands it a copy and takes that back on OK.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "formats/io/hf_io_ref.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/dialogs/rugged_dialog.h"

namespace quorin {

class hf_dataset;
class hf_format;

struct hf_ref_dialog_setup {
    std::string caption;
    std::vector<data_format_id> formats;  // offered in this order; those that the registry lacks are skipped
    std::string icon;                     // "import" or "export"
    // Runs before a format's own options are used, so that a plug-in's format finds its plug-in ready.
    std::function<void(const hf_format&)> format_hook;
    hf_io_refs_interface* remembered = nullptr;  // each format's parameters while the user tries others; or none
};

// The elevations onto which the levels of a format without an elevation mapping are spread.
struct hf_import_span {
    double low = 0;
    double high = 10;
    bool from_data_range = false;  // the format's whole range goes onto the span, not the levels that occur
};

class hf_io_ref_dialog : public CRuggedDialog {
protected:
    hf_io_ref_dialog(const hf_ref_dialog_setup& setup, hf_io_ref& reference, std::string help_page, file_access access);

    const hf_format& chosen_format() const;

    // After the concrete dialog has added its fields.
    void finish_form(std::string prompt);

    // What the user has typed, whether it has been saved or not.
    std::string typed_path() const;
    // What OK has taken from the path box.
    const std::string& saved_path() const { return path_; }
    // Shows another format as chosen, leaving the path as it is.
    void select_format(data_format_id id);

    virtual void remember_params() = 0;
    virtual void take_params() = 0;
    virtual void edit_options() = 0;
    // Fits the labels to the chosen format.
    virtual void update_layout();

    const hf_ref_dialog_setup setup_;
    hf_io_ref& reference_;
    text_field* path_field_ = nullptr;

private:
    void follow_format();
    void browse();
    void options();
    std::string path_label(bool folder) const;

    file_access access_;
    std::string prompt_;
    int format_id_ = 0;
    std::string path_;
    choice_field* format_field_ = nullptr;
};

class hf_input_ref_dialog : public hf_io_ref_dialog {
public:
    // The span is offered when there is one and the format needs it. A path may also be a URL.
    hf_input_ref_dialog(const hf_ref_dialog_setup& setup, hf_input_ref& reference, hf_import_span* span = nullptr);

private:
    void remember_params() override;
    void take_params() override;
    void edit_options() override;
    void check_source();
    void read_with(const hf_format& format);

    hf_input_ref& input_;
};

class hf_output_ref_dialog : public hf_io_ref_dialog {
public:
    // The destination may not be `source_path`, nor the same file under another name. The options dialogs are shown
    // the source, which may be null.
    hf_output_ref_dialog(const hf_ref_dialog_setup& setup, hf_output_ref& reference, hf_dataset* source,
                         pathspec source_path);

private:
    void remember_params() override;
    void take_params() override;
    void edit_options() override;
    void update_layout() override;
    void refuse_source_path();

    hf_output_ref& output_;
    hf_dataset* source_;
    pathspec source_path_;
};

// The text of a format in the list: its name, and its patterns unless they take every file.
std::string format_list_text(const hf_format& format);

// The path with the format's extension in place of its own, unless they differ only in case.
std::string with_format_extension(const std::string& path, const hf_format& format);

// Whether two paths name one file: by their text without regard to case, or by device and inode.
bool is_same_file(const pathspec& a, const pathspec& b);

}  // namespace quorin
