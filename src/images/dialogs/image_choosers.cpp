#include "images/dialogs/image_choosers.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "foundation/errors/exceptions.h"
#include "foundation/files/dir.h"
#include "foundation/text/format_text.h"
#include "images/io/image_formats.h"
#include "images/io/whole_bitmap_io.h"
#include "ui/cursors.h"
#include "ui/dialogs/rugged_dialog.h"
#include "ui/forms/path_fields.h"

namespace quorin {
namespace {

bool offers(const image_choice& offered, data_format_id format) {
    return std::ranges::count(offered.formats, format) > 0;
}

data_format_id first_format(const image_choice& offered, data_format_id wanted) {
    return offers(offered, wanted) ? wanted : offered.formats.front();
}

const image_format& format_of(data_format_id id) {
    return image_formats::instance().find_for_file("", id);
}

// The format that the file's extension names, when only one of those offered claims it.
std::optional<data_format_id> sole_claimant(const std::vector<data_format_id>& formats, std::string_view extension) {
    std::optional<data_format_id> found;
    for (const data_format_id id : formats) {
        const image_format& format = format_of(id);
        if (format.is_folder || !filter_claims_extension(format.filter, extension)) continue;
        if (found) return std::nullopt;
        found = id;
    }
    return found;
}

// What the dialogs for input and output share. They work on their reference at once, so they are given a copy.
class image_ref_dialog : public CRuggedDialog {
protected:
    image_ref_dialog(std::string_view title, image_io_ref& file, const image_choice& offered)
        : CRuggedDialog(title, "dialogs/image_file.htm"), file_(file), path_(file.path()), format_id_(file.format()) {
        choices formats;
        for (const data_format_id id : offered.formats) formats.emplace_back(format_of(id).description, id);
        format_field_ = &form().add_choice("F&ormat:", format_id_, formats);
        format_field_->on_change([this] { follow_format(); });
    }

    // The reference takes the form's values when the last of the saving steps has run.
    void finish_form() {
        form().on_save([this] { file_.set_location(path_, format_id_); });
    }

    void add_file_field(file_access access) {
        path_field_ = &add_path(form(), "&File:", path_, {.must_exist = access == file_access::open});
        path_field_->beside().add_button("&Browse...", [this, access] { browse(access); });
    }

    choice_field& format_field() { return *format_field_; }
    void choose_format(data_format_id id) {
        format_id_ = id;
        format_field_->set_value(id);
    }
    // The one offered format that claims the typed file's extension, when the chosen format does not.
    std::optional<data_format_id> claimant_of_typed_extension(const std::vector<data_format_id>& formats) const {
        const image_format& chosen = format_of(format_id_);
        if (chosen.is_folder || filter_claims_extension(chosen.filter, path_.extension())) return std::nullopt;
        return sole_claimant(formats, path_.extension());
    }

private:
    const image_format& chosen_format() const { return format_of(format_field_->as<data_format_id>()); }

    // Where a format has no extension of its own, the file's is as good as any.
    void follow_format() {
        const std::string& extension = chosen_format().extension;
        if (extension.empty() || path_field_->value().empty()) return;
        try {
            path_field_->set_value(pathspec(path_field_->value()).with_extension(extension));
        } catch (const length_error&) {
            // The text is no path yet. OK will say so.
        }
    }

    void browse(file_access access) {
        const image_format& format = chosen_format();
        if (format.is_folder) {
            browse_folder_for_item(*path_field_, "Choose folder containing image data");
        } else {
            const char* patterns = format.filter.c_str();
            const std::string filter = format_text("%s (%s)|%s||", format.description.c_str(), patterns, patterns);
            browse_file_for_item(*path_field_, {.access = access, .filter = filter});
        }
        path_field_->focus();
    }

    image_io_ref& file_;
    pathspec path_;
    data_format_id format_id_;
    choice_field* format_field_;
    text_field* path_field_ = nullptr;
};

class image_input_ref_dialog : public image_ref_dialog {
public:
    image_input_ref_dialog(std::string_view title, image_input_ref& file, const image_choice& offered)
        : image_ref_dialog(title.empty() ? "Image Input Reference" : title, file, offered) {
        add_file_field(file_access::open);
        // A file is read with the format that its extension names, whichever was left chosen, as long as no other
        // offered format claims that extension too.
        form().on_save([this, formats = offered.formats] {
            if (const std::optional<data_format_id> named = claimant_of_typed_extension(formats)) choose_format(*named);
        });
        finish_form();
    }
};

class image_output_ref_dialog : public image_ref_dialog {
public:
    image_output_ref_dialog(std::string_view title, image_output_ref& file, const image_choice& offered)
        : image_ref_dialog(title.empty() ? "Image Output Reference" : title, file, offered) {
        format_field().on_change([this, &file] { file.select_format(format_field().as<data_format_id>()); });
        const auto edit_options = [this, &file, &offered] {
            file.write_params()->edit_options(offered.depths);
            form().refresh_items();
            options_->focus();
        };
        options_ = &format_field().beside().add_button("O&ptions...", edit_options).enabled_when([&file] {
            return file.write_params() && file.write_params()->has_options();
        });
        form().add_readout(" ", [&file] { return describe_options(file); }).named("Description");
        // A file is written in the format shown, with the options shown, whatever extension is typed.
        add_file_field(file_access::save);
        finish_form();
    }

private:
    static std::string describe_options(const image_output_ref& file) {
        std::string text = file.write_params() ? file.write_params()->description() : "";
        if (text.ends_with('\n')) text.pop_back();
        return text;
    }

    widget_item* options_;
};

}  // namespace

bool choose_image_input(std::string_view title, image_input_ref& file, image_choice offered) {
    if (offered.formats.empty()) offered.formats = image_formats::instance().readable_ids();
    image_input_ref chosen = file;
    const bool has_format = file.format() != data_format_id::none;
    chosen.set_format(first_format(offered, has_format ? file.format() : offered.default_format));

    if (!image_input_ref_dialog(title, chosen, offered).confirmed()) return false;
    file = chosen;
    return true;
}

bool choose_image_output(std::string_view title, image_output_ref& file, image_choice offered) {
    if (offered.formats.empty()) offered.formats = image_formats::instance().writable_ids();
    image_output_ref chosen = file;
    if (!chosen.is_usable()) chosen.select_format(first_format(offered, offered.default_format));
    if (!offers(offered, chosen.format())) chosen.select_format(offered.formats.front());

    if (!image_output_ref_dialog(title, chosen, offered).confirmed()) return false;
    file = chosen;
    return true;
}

bool choose_and_write_image(std::string_view title, image_output_ref& file, bitmap_provider& picture,
                            image_choice offered, progress_reporter* progress) {
    if (!choose_image_output(title, file, std::move(offered))) return false;
    const wait_cursor hourglass;
    write_bitmap(file, picture, progress);
    return true;
}

}  // namespace quorin
