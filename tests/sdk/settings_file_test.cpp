// Plug-in settings files: their bytes, and what a reader refuses.
#include <gmock/gmock.h>

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>

#include "foundation/errors/exceptions.h"
#include "sdk/core/settings_file.h"
#include "support/full_disk.h"
#include "support/scratch_folder.h"
#include "support/throws_text.h"

using namespace mesaform::sdk;

namespace {

// Saves small values as settings files in a scratch folder, compares the exact bytes, and then
// offers the reader files with a wrong section, size or content. A section is known by its name
// and two numbers, and loading must ask for the same ones that saving used. Destinations start at
// 9 while the files hold 5, so any write by a refused load would show. The last test turns to
// saving and checks that a failure leaves the earlier file alone. bytes_of() views its argument in
// place, so the value must outlive the call.
std::span<const std::byte> bytes_of(const auto& value) {
    return std::as_bytes(std::span(&value, 1));
}

class settings_file : public testing::Test {
protected:
    test::scratch_folder folder;
};

}  // namespace

TEST_F(settings_file, holds_one_named_versioned_section) {
    const int32_t amount = 5;
    save_settings_file(folder.path("add.psf"), {"Add One", 1, 0}, bytes_of(amount));
    // Four letters, a zero byte, the name's length, the name, two version bytes, the data size and
    // the data: 4+1+1+7+1+1+4+4 = 23. The literal is split before "Add" because A and d are hex
    // digits and would otherwise be read as part of the \x07 escape.
    EXPECT_EQ(folder.read("add.psf"), std::string("MPSF\0\x07"
                                                  "Add One\x01\x00\x04\x00\x00\x00\x05\x00\x00\x00",
                                                  23));

    const std::array<std::byte, 16> block{};
    save_settings_file(folder.path("alpha.psf"), {"Alpha", 1, 1}, block);
    const std::string alpha = folder.read("alpha.psf");
    // A header of 4+1+1+5+1+1+4 = 17 bytes and the 16 bytes of the block.
    EXPECT_EQ(alpha.size(), 33u);
    EXPECT_EQ(alpha.substr(0, 17), std::string("MPSF\0\x05"
                                               "Alpha\x01\x01\x10\x00\x00\x00",
                                               17));

    int32_t read = 0;
    load_settings_file(folder.path("add.psf"), {"Add One", 1, 0}, std::as_writable_bytes(std::span(&read, 1)));
    EXPECT_EQ(read, 5);
}

TEST_F(settings_file, another_section_or_size_is_refused) {
    const int32_t amount = 5;
    const std::string path = folder.path("add.psf");
    save_settings_file(path, {"Add One", 1, 0}, bytes_of(amount));
    int32_t read = 9;
    const auto into_read = std::as_writable_bytes(std::span(&read, 1));
    // Each of these differs from the saved section in one thing: the case of the name, the second
    // number, or a missing last letter.
    for (const psf_section& other :
         {psf_section{"add one", 1, 0}, psf_section{"Add One", 1, 1}, psf_section{"Add On", 1, 0}}) {
        EXPECT_THROW(load_settings_file(path, other, into_read), plugin_settings_file::CMsfPSFException) << other.name;
    }
    // The section matches here, but eight bytes are wanted where the file has four; this is a
    // different exception from that for a foreign section.
    std::array<std::byte, 8> larger{};
    EXPECT_THAT(
        [&] {
            load_settings_file(path, {"Add One", 1, 0}, larger);
        },
        test::throws_text<quorin::cant_read_file>("can't read file"));
    // None of the four refused loads has touched the destination.
    EXPECT_EQ(read, 9);
}

TEST_F(settings_file, a_damaged_file_leaves_the_destination_as_it_was) {
    const int32_t amount = 5;
    const std::string path = folder.path("add.psf");
    save_settings_file(path, {"Add One", 1, 0}, bytes_of(amount));
    const std::string whole = folder.read("add.psf");
    int32_t read = 9;
    const auto into_read = std::as_writable_bytes(std::span(&read, 1));

    // The header takes 19 bytes, so two of the four data bytes are left. They must not reach the
    // destination.
    folder.write("cut.psf", whole.substr(0, 21));
    EXPECT_THAT(
        [&] {
            load_settings_file(folder.path("cut.psf"), {"Add One", 1, 0}, into_read);
        },
        test::throws_text<quorin::unexpected_eof>("unexpected end of file encountered"));
    // Six bytes come before the name, so the file ends after "Add", though the length byte
    // promises seven letters.
    folder.write("cut_name.psf", whole.substr(0, 9));
    EXPECT_THROW(load_settings_file(folder.path("cut_name.psf"), {"Add One", 1, 0}, into_read), quorin::unexpected_eof);
    folder.write("signature.psf", "MPSG" + whole.substr(4));
    EXPECT_THAT(
        [&] {
            load_settings_file(folder.path("signature.psf"), {"Add One", 1, 0}, into_read);
        },
        test::throws_text<quorin::cant_read_file>("can't read file"));
    // The fifth byte, zero in a file that was saved here, is the file version; 1 is refused with
    // an exception of its own.
    folder.write("version.psf", whole.substr(0, 4) + '\x01' + whole.substr(5));
    EXPECT_THAT(
        [&] {
            load_settings_file(folder.path("version.psf"), {"Add One", 1, 0}, into_read);
        },
        test::throws_text<quorin::bad_fileversion>("unsupported file version"));
    EXPECT_EQ(read, 9);
}

TEST_F(settings_file, a_failed_save_keeps_the_earlier_file) {
    const int32_t amount = 5;
    const std::string path = folder.path("add.psf");
    save_settings_file(path, {"Add One", 1, 0}, bytes_of(amount));
    const std::string before = folder.read("add.psf");

    const std::string long_name(256, 'n');  // more than its length byte can say
    EXPECT_THROW(save_settings_file(path, {long_name, 1, 0}, bytes_of(amount)), quorin::cant_write_file);
    EXPECT_EQ(folder.read("add.psf"), before);
    // A default-made iterator marks the end, so the distance is the number of entries. One means
    // that the failed save left no partial file beside the earlier one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);

    // A disk that fills up: the failure names the file and the system's reason.
    for (const rlim_t room : {0, 12}) {
        // Unlike the saved 5, so that a file replaced in spite of the failure would differ from
        // `before`.
        const int32_t more = 6;
        EXPECT_THAT(
            [&] {
                // Room for 0 bytes fails at once, room for 12 in the middle of the 23. The object
                // lives only inside the lambda, so it is gone before the folder is read again.
                const test::full_disk cramped(room);
                save_settings_file(path, {"Add One", 1, 0}, bytes_of(more));
            },
            test::throws_text<quorin::cant_write_file>("can't write to file \"" + path + "\": File too large"))
            << room;
        EXPECT_EQ(folder.read("add.psf"), before);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
    }

    // A section goes only right after the header.
    plugin_settings_file file;
    file.open(folder.path("other.psf"), "wb");
    // This byte moves the file on without a header having been written, so write_section() must
    // refuse. Its message names no file, unlike that of a failed save.
    file.write_byte(0);
    EXPECT_THAT(
        [&] {
            file.write_section({"Add One", 1, 0}, bytes_of(amount));
        },
        test::throws_text<quorin::cant_write_file>("can't write to file"));
}
