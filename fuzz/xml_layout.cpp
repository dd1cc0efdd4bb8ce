// The XML files that lay out the controls of option pages, read and made into controls.

#include <QWidget>
#include <memory>

#include "fuzz_input.h"
#include "ui/layouts/xml_layout.h"

namespace {

// Takes the program's own layout files as seeds and leads each input through a layout's use: the
// text is loaded, its controls are created on a page and placed, and one is looked up by name. An
// exception in one step skips those after it.
void write_seeds(const std::filesystem::path& folder) {
    const std::filesystem::path layouts = MESAFORM_LAYOUTS;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(layouts)) {
        if (entry.path().extension() == ".xml") {
            // The parent folder's name goes in front, as copy_file throws when the target exists
            // and two folders may use one file name: a/page.xml becomes a_page.xml.
            std::filesystem::copy_file(entry.path(), folder / (entry.path().parent_path().filename().string() + "_" +
                                                               entry.path().filename().string()));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::start(argc, argv, fuzz::application_kind::widgets, write_seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::read([&] {
        quorin::container_widget root;
        root.load_text(fuzz::as_text(fuzz::input(data, size)));
        QWidget page;
        root.create_controls(page);
        root.place(QPoint(0, 0));
        root.find_widget("shadows");
    });
    return 0;
}
