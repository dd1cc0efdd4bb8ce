// Tag blocks, as a heightfield and its mask come from the clipboard.

#include "foundation/errors/exceptions.h"
#include "foundation/tags/root_tag.h"
#include "fuzz_input.h"
#include "heightfield/heightfield.h"
#include "heightfield/io/heixels.h"
#include "heightfield/masks/mask_map16.h"

namespace {

// Builds a tag tree with a two by two heightfield and its mask as the seed, and reads each input
// as such a tree. The heixels are read before the mask, because the mask reader is handed the
// width and breadth that they gave. A last read asks for a number that the seed does not hold.
void write_seeds(const std::filesystem::path& folder) {
    using quorin::tag_position;
    const std::vector<float> posts{1, -2, 3, 9000};
    const std::vector<std::uint16_t> alpha{0, 65535, 30000, 7};
    quorin::root_tag tree(4096);
    tree.begin(quorin::tag_mode::writing);
    // `more` means that a sibling follows this tag, `last` that none does. So "version" ends
    // "header", and the next tag, "body", stands beside "header" again.
    tree.write_branch("header", tag_position::more);
    tree.write_int32("version", 0, tag_position::last);
    tree.write_branch("body", tag_position::last);
    tree.write_branch("alpha", tag_position::more);
    tree.write_branch("format", tag_position::more);
    tree.write_int32("depth", 16, tag_position::last);
    // Four values of 16 bits, so 8 bytes: one for each post of the two by two extents below.
    tree.write("data", tag_position::last, quorin::value_type::binary, std::as_bytes(std::span(alpha)));
    tree.write_branch("heixels", tag_position::last);
    tree.write_branch("extents", tag_position::more);
    tree.write_int32("width", 2, tag_position::more);
    tree.write_int32("breadth", 2, tag_position::last);
    tree.write_branch("format", tag_position::more);
    tree.write_int32("depth", 32, tag_position::more);
    tree.write_int32("fp", 1, tag_position::last);
    tree.write("data", tag_position::last, quorin::value_type::binary, std::as_bytes(std::span(posts)));
    // Taken once the last tag is written and used as the file's length, so the seed holds the tags
    // and no unused rest of the tree's bytes.
    const std::size_t used = tree.offset();
    tree.end();
    std::ofstream(folder / "two_by_two", std::ios::binary)
        .write(reinterpret_cast<const char*>(tree.bytes().data()), static_cast<std::streamsize>(used));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::start(argc, argv, fuzz::application_kind::none, write_seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const quorin::root_tag tree(std::as_bytes(fuzz::input(data, size)));
    fuzz::read([&] {
        quorin::heightfield posts;
        quorin::read_heixels(posts, tree);
        quorin::mask_map16 mask;
        mask.read_tags(tree, "body/alpha", posts.width(), posts.breadth());
    });
    // In a read of its own, as an exception from the heixels or the mask would skip it above.
    fuzz::read([&] { tree.read_float64("body/heixels/extents/spacing", 0); });
    return 0;
}
