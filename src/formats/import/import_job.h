// The source of an import or a conversion: chosen by the user, downloaded when it is remote, and opened with its
// header read. It lives for one command.
#pragma once

#include <memory>
#include <string_view>

#include "formats/dialogs/hf_io_ref_dialog.h"
#include "formats/io/hf_dataset.h"

namespace mesaform {

struct import_job {
    import_job() = default;
    ~import_job();
    import_job(const import_job&) = delete;
    import_job& operator=(const import_job&) = delete;

    float downsample_factor = 1;  // 1 reads every sample
    bool partial = false;         // the window leaves out some of the source
    quorin::hf_import_span span;  // for a format without an elevation mapping
    bool overview_built = false;  // and then overview_range holds what it saw
    quorin::value_range overview_range;
    const quorin::hf_format* format = nullptr;  // the registry's
    quorin::hf_dataset* base = nullptr;         // the file; owned by the source, to which it may be inner

    // What is to be read, with its window set: the base, or a downsampled sub-area of it.
    quorin::hf_dataset& source() const { return *source_; }
    void set_base(std::unique_ptr<quorin::hf_dataset> dataset);

    // Asks for the source, with "Import Elevation Data" for an empty caption, fetches a URL, opens the dataset, reads
    // its header and asks the user to go on. The reference becomes what the user chose, with the local path of a
    // download. Throws dialog_cancelled, and download_failed when a transfer fails or is cancelled.
    void choose_source(quorin::hf_input_ref& reference, std::string_view caption = {});

    // For a source that reaches the preferences' size in either direction: shows its overview, on which the user picks
    // the part to read and whether to downsample it. Throws dialog_cancelled.
    void choose_subarea();

private:
    std::unique_ptr<quorin::hf_dataset> source_;
};

// A download that did not arrive whole.
class download_failed {};

inline constexpr std::string_view download_failed_text =
    "There was a problem downloading the data, or the download was cancelled.";

// The folder of downloaded data, in the user folder.
quorin::pathspec downloads_folder();

// "~0.tmp", or the first such name with a higher number that is not taken in the folder.
quorin::pathspec unique_download_name(const quorin::pathspec& folder);

// The dialog's set-up that Import and Convert share.
quorin::hf_ref_dialog_setup import_dialog_setup(std::string_view caption);

}  // namespace mesaform
