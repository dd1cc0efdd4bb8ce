// What the user types as the location of an import: a URL or a path.

#include "foundation/network/url.h"
#include "foundation/files/pathspec.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::start(argc, argv, fuzz::application_kind::none);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::as_text(fuzz::input(data, size));
    fuzz::read([&] {
        if (!quorin::is_known_url(text)) return;
        const quorin::url location(text);
        location.is_valid();
        const quorin::pathspec path = quorin::url_to_path(location);
        quorin::path_to_url(path);
    });
    return 0;
}
