/*
 * Builds the form for the USGS DEM options and runs it on a copy of them. The constructor ties
 * each field to the parameters it receives, and the template's path and browse button follow the
 * check box beside them. edit() goes through edit_working_copy, which assigns the copy back only
 * after a confirmed dialog and after limit_texts() has cut its texts.
 */
#include "formats/dialogs/usgsdem_export_dialog.h"

#include <QWidget>

#include "formats/builtin/usgsdem_format.h"
#include "ui/forms/path_fields.h"

namespace quorin {
namespace {

constexpr std::size_t most_producer_characters = 61;
constexpr std::size_t most_origin_code_characters = 5;
constexpr std::size_t most_template_characters = 256;
constexpr int origin_code_width = 8;  // characters
constexpr int template_width = 40;

}  // namespace

usgsdem_export_dialog::usgsdem_export_dialog(usgsdem_write_params& params, std::string_view title,
                                             std::string help_page)
    : CRuggedDialog(title, std::move(help_page)) {
    set_log_name("usgsdem_export_dialog");

    auto& uses_template = form().add_check("&Template:", params.uses_template, {.log_name = "uses template"});
    auto& path = uses_template.beside()
                     .add_text("", params.template_path,
                               {.max_length = most_template_characters, .trimmed = true, .log_name = "template"})
                     .named("Template path")
                     .enabled_when(uses_template.checked());
    // The minimum width follows the control's font: at an average of 7 pixels a character, 40
    // characters make 280 pixels.
    path.control()->setMinimumWidth(path.control()->fontMetrics().averageCharWidth() * template_width);
    path.beside()
        .add_button("&Browse...",
                    [&path] {
                        // The lambda runs long after the constructor has returned; it refers to
                        // the field itself, which therefore has to live as long as the button.
                        browse_file_for_item(path, {.filter = "USGS DEM files (*.dem)|*.dem|All files (*.*)|*.*||",
                                                    .default_extension = "dem"});
                    })
        .enabled_when(uses_template.checked());

    form().add_text("&Producer:", params.producer, {.max_length = most_producer_characters, .log_name = "producer"});
    form().add_text("&Origin code:", params.origin_code,
                    {.max_length = most_origin_code_characters, .width = origin_code_width, .log_name = "origin code"});
    // The list is filled from process_codes in its order, so a code added there appears here
    // without further change.
    choices codes;
    for (const std::string_view code : usgsdem_write_params::process_codes) codes.emplace_back(std::string(code));
    form().add_choice("Pro&cess code:", params.process_code, codes, {.log_name = "process code"});
    form().add_real("&Z resolution:", params.z_resolution,
                    {.min = usgsdem_write_params::lowest_z_resolution,
                     .max = usgsdem_write_params::highest_z_resolution,
                     .log_name = "z resolution",
                     .log_decimals = 2});
}

bool usgsdem_write_params::edit(hf_dataset* /*dataset*/) {
    return edit_working_copy<usgsdem_export_dialog>(*this);
}

}  // namespace quorin
