// Markers as text, as any program may offer them on the clipboard under the markers' format and as documents keep
// them: the parser, and the markers that it gives, placed on a small heightfield.

#include "document/parts/hf_markerset.h"
#include "fuzz_input.h"
#include "heightfield/heightfield.h"

namespace {

quorin::heightfield& ground() {
    static quorin::heightfield* grid = [] {
        auto* made = new quorin::heightfield;  // never destroyed, as the process ends by exit()
        made->resize(5, 4);
        return made;
    }();
    return *grid;
}

void write_seeds(const std::filesystem::path& folder) {
    mesaform::hf_markerset set;
    set.hf = &ground();
    set.from_text("mark {\nid 5 pos 1.000000 2.000000 3.000000\n}\nmark {\nid 6 pos -4.5 0 1e3\n}\n");
    std::ofstream(folder / "two", std::ios::binary) << set.to_text();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::start(argc, argv, fuzz::application_kind::widgets, write_seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::as_text(fuzz::input(data, size));
    fuzz::read([&] {
        mesaform::hf_markerset set;
        set.hf = &ground();
        set.from_text(text);
        // What the copy writes must paste as the same markers.
        mesaform::hf_markerset again;
        again.hf = &ground();
        again.from_text(set.to_text());
        if (again.count() != set.count()) __builtin_trap();
    });
    return 0;
}
