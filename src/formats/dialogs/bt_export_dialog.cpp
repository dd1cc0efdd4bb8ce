// The one option of Binary Terrain: the type of its samples.

#include "formats/builtin/bt_format.h"
#include "foundation/text/format_text.h"
#include "ui/dialogs/rugged_dialog.h"

namespace quorin {
namespace {

constexpr GDALDataType offered_types[] = {GDT_Int16, GDT_Int32, GDT_Float32};

class bt_export_dialog : public CRuggedDialog {
public:
    explicit bt_export_dialog(std::int32_t& data_type)
        : CRuggedDialog("Binary Terrain Export Options", "working/exporting/index.htm#bt") {
        set_log_name("bt_export_dialog");
        choices types;
        for (const GDALDataType type : offered_types) types.emplace_back(std::string(gdal_type_name(type)), type);
        auto& type = form().add_choice("Pixel &datatype:", data_type, types);
        // The list can be left without a selection, and then there is no type to store; failing
        // the field here refuses OK.
        form().on_save([&type] {
            if (type.index() == choice_field::none) type.fail();
        });
        // The text is made from the bound variable when the log asks for it, not now, so that
        // variable must outlive the dialog, as `chosen` in edit() does.
        form().log_also([&data_type] {
            return format_text("\ttype = %s\n",
                               std::string(gdal_type_name(static_cast<GDALDataType>(data_type))).c_str());
        });
    }
};

}  // namespace

bool bt_write_params::edit(hf_dataset* /*dataset*/) {
    // The list is bound to this copy, so Cancel leaves both data_type and bits_per_sample as they
    // were.
    std::int32_t chosen = data_type;
    if (!bt_export_dialog(chosen).confirmed()) return false;
    data_type = chosen;
    bits_per_sample = static_cast<std::int32_t>(size_of_type(value_type_of(static_cast<GDALDataType>(data_type))));
    return true;
}

}  // namespace quorin
