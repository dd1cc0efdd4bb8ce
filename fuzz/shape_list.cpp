// Shape-list files (*.msl).

#include "scene/shapes/shape_list.h"
#include "foundation/errors/exceptions.h"
#include "foundation/files/pathspec.h"
#include "fuzz_input.h"

// Writes each input to a file and loads it into a new shape list, so that no shapes stay in the
// list from one input to the next.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::start(argc, argv, fuzz::application_kind::widgets);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::input_file("input.msl", fuzz::input(data, size));
    fuzz::read([&] {
        quorin::shape_list shapes;
        shapes.load(quorin::pathspec(path));
    });
    return 0;
}
