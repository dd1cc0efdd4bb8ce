// Macro scripts (*.macro), run on a small document with all the edits' keywords.

#include "document/doc.h"
#include "edits/edit_commands.h"
#include "edits/macros/macro_runner.h"
#include "foundation/errors/exceptions.h"
#include "fuzz_input.h"
#include "ui/commands/command_table.h"

// Edit commands go into the shared command table once, at initialization. Each input then becomes
// a file that run_macro runs on a document made afresh, so no edit carries over in the document to
// the next input.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::start(argc, argv, fuzz::application_kind::widgets);
    mesaform::add_edit_commands(quorin::commands());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::input_file("input.macro", fuzz::input(data, size));
    fuzz::read([&] {
        mesaform::doc document;
        mesaform::run_macro(document, quorin::pathspec(path));
    });
    return 0;
}
