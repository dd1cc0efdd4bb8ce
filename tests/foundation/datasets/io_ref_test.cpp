// References to inputs and outputs, and the parameters they keep.
#include "foundation/datasets/io_ref.h"

#include <gmock/gmock.h>

#include "foundation/errors/exceptions.h"
#include "foundation/files/diskfile.h"
#include "support/scratch_folder.h"

namespace quorin {
namespace {

using namespace std::string_literals;

// Blobs and io references are read from hand-made bytes and written back, to fix their stored form
// and what they refuse. A blob carries its type name, a byte order mark, its version and its
// payload size ahead of the payload. quality is a minimal one, version 3 with two bytes, and also
// serves as the parameters nested behind an io_ref's location. read_from puts the bytes into a
// scratch file, so a test can damage a single field.
struct quality : persistable_blob {
    explicit quality(std::int16_t level = 0) : persistable_blob(3), level(level) {}

    std::string_view type_name() const override { return "q"; }
    std::size_t payload_size() const override { return sizeof level; }
    void* data() override { return &level; }

    std::int16_t level;
};

const std::string stored_quality = "\1q\1\0\3\0\0\0\2\0\0\0\x55\0"s;
const std::string reference_header = "\15quorin_io_ref\1\0\0\0\0\0\20\0\0\0"s;  // claims 8 + 6 + 2 bytes
const std::string stored_reference = reference_header + "\6\0\0\0\0\6\0\0\0/a.png"s + stored_quality;

void read_from(const std::string& bytes, persistable_blob& blob, byte_order order = byte_order::as_stored) {
    const test::scratch_folder folder;
    diskfile file(folder.write("blob", bytes), "rb");
    file.set_byte_order(order);
    blob.read(file);
}

TEST(persistable_blob, refuses_what_is_not_its_own) {
    quality blob;
    // Of these five inputs, one has a longer name, one another name, one version 2, one a payload
    // size of 3, and the last is a byte short.
    EXPECT_THROW(read_from("\2qq\1\0\3\0\0\0\2\0\0\0ab"s, blob), bad_filetype);
    EXPECT_THROW(read_from("\1r\1\0\3\0\0\0\2\0\0\0ab"s, blob), bad_filetype);
    EXPECT_THROW(read_from("\1q\1\0\2\0\0\0\2\0\0\0ab"s, blob), bad_fileversion);
    EXPECT_THROW(read_from("\1q\1\0\3\0\0\0\3\0\0\0abc"s, blob), bad_fileitem);
    EXPECT_THROW(read_from("\1q\1\0\3\0\0\0\2\0\0\0a"s, blob), unexpected_eof);
}

TEST(persistable_blob, the_mark_turns_a_chosen_byte_order) {
    const std::string big_endian = "\1q\0\1\0\0\0\3\0\0\0\2ab"s;
    quality blob;
    EXPECT_THROW(read_from(big_endian, blob), file_exception);
    // The mark is reversed relative to the chosen order, so the rest is read as big-endian; the
    // size then comes out as 2 and not as 0x02000000. Without a chosen order the same bytes are
    // refused.
    read_from(big_endian, blob, byte_order::little_endian);
    EXPECT_EQ(blob.stored_order(), byte_order::big_endian);
    EXPECT_EQ(blob.stored_size(), 2u);
}

TEST(io_ref, stored_form) {
    const test::scratch_folder folder;
    io_ref reference("/a.png", data_format_id::png);
    reference.set_params(std::make_unique<quality>(0x55));
    diskfile file(folder.path("ref"), "wb");
    reference.write(file);
    // Closed first, so that buffered bytes are in the file before it is read back.
    file.close();
    EXPECT_EQ(folder.read("ref"), stored_reference);
}

TEST(io_ref, reads_parameters_only_into_attached_ones_and_never_copies_them) {
    io_ref reference;
    EXPECT_FALSE(reference.is_usable());
    read_from(stored_reference, reference);
    EXPECT_TRUE(reference.is_usable());
    // With nothing attached, the location is still taken over and the stored parameters are passed
    // by.
    EXPECT_EQ(reference.params(), nullptr);

    // The attached object tells the reader what to fill. It starts at level 0, so 0x55 can only
    // come from the file.
    reference.set_params(std::make_unique<quality>());
    read_from(stored_reference, reference);
    EXPECT_EQ(static_cast<quality*>(reference.params())->level, 0x55);

    io_ref copy;
    // Path and format are copied; the parameters stay with the original, which owns them.
    copy.assign(reference);
    EXPECT_EQ(copy.path().str(), "/a.png");
    EXPECT_EQ(copy.format(), data_format_id::png);
    EXPECT_EQ(copy.params(), nullptr);
}

TEST(io_ref, refuses_a_damaged_location) {
    io_ref reference;
    // The fifth byte of the location is 1 where the stored form has 0.
    EXPECT_THROW(read_from(reference_header + "\6\0\0\0\1\1\0\0\0a"s, reference), bad_fileitem);
    // The path claims 0xffffffff bytes, which is refused as a length and not treated as a short
    // file.
    EXPECT_THROW(read_from(reference_header + "\6\0\0\0\0\xff\xff\xff\xff"s, reference), length_error);
    // Neither failure leaves a format behind, so a damaged location is not half taken over.
    EXPECT_EQ(reference.format(), data_format_id::none);
}

}  // namespace
}  // namespace quorin
