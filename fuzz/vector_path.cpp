// Paths in PostScript-style vector drawings (*.ai, *.vec), read to the end of the drawing.

#include "foundation/errors/exceptions.h"
#include "foundation/files/diskfile.h"
#include "fuzz_input.h"
#include "scene/paths/bezier_shape.h"
#include "scene/paths/path_files.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::start(argc, argv, fuzz::application_kind::none);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::input_file("input.ai", fuzz::input(data, size));
    fuzz::read([&] {
        quorin::diskfile file(path, "rb");
        for (quorin::bezier_shape shape; quorin::read_vector_path(shape, file);) {
        }
    });
    return 0;
}
