// The diskfile: numbers in either byte order, locks, progress, and every failure reported.
#include "foundation/files/diskfile.h"

#include <gmock/gmock.h>

#include "foundation/errors/exceptions.h"
#include "foundation/files/bitstream.h"
#include "foundation/progress_reporter.h"
#include "support/run_shell.h"
#include "support/scratch_folder.h"

namespace quorin {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::FloatNear;

// Writes and reads real files in a scratch folder, and uses a device that is always full, to check
// both the bytes and the type of error thrown. Most tests use one diskfile for several opens, so
// they also rely on open() letting go of the file before. Output is buffered, so a failed write
// may show only when the file is closed or its buffer overflows.
TEST(diskfile, numbers_follow_the_order_of_the_call_or_else_of_the_file) {
    const test::scratch_folder folder;
    diskfile file(folder.path("n"), "wb");
    EXPECT_THROW(file.swap_byte_order(), file_exception);
    file.write_int32(0x01020304);
    file.set_byte_order(byte_order::big_endian);
    file.write_int32(0x01020304);
    // An order given with the call holds for that call only: the float after it is again written
    // with its high byte first.
    file.write_int16(-2, byte_order::little_endian);
    file.write_value(1.0f);
    EXPECT_EQ(file.length(), 14);
    file.close();
    EXPECT_EQ(folder.read("n"), "\4\3\2\1\1\2\3\4\xfe\xff\x3f\x80\0\0"s);

    file.open(folder.path("n"), "rb");
    // The big-endian order set before has outlasted close() and open(), so the bytes 4 3 2 1 read
    // as 0x04030201.
    EXPECT_EQ(file.read_uint32(), 0x04030201u);
    {
        // When the bookmark goes out of scope, the position returns to 4, and the last read finds
        // the bytes 1 2 3 4.
        const diskfile_bookmark bookmark(file);
        file.seek(-6, seek_origin::end);
        EXPECT_EQ(file.read_int16(byte_order::little_endian), -2);
    }
    file.swap_byte_order();
    EXPECT_EQ(file.read_int32(), 0x04030201);
}

TEST(diskfile, tells_why_it_cannot_open) {
    const test::scratch_folder folder;
    diskfile file;
    EXPECT_THROW(file.open("", "rb"), bad_fid);
    EXPECT_THROW(file.open(folder.path("missing"), "rb"), file_not_found);
    EXPECT_THROW(file.open(folder.path("no/folder"), "wb"), cant_create_file);
    EXPECT_THROW(file.open(folder.path(), "rb"), cant_open_file);
    EXPECT_FALSE(file.is_open());
}

TEST(diskfile, an_open_file_is_locked_and_a_refused_writer_leaves_it_whole) {
    const test::scratch_folder folder;
    const std::string path = folder.write("held", "precious");
    diskfile held(path, "rb");
    // With -n, flock does not wait but ends with status 1 when another holds the lock.
    EXPECT_EQ(test::run_shell("flock -n " + path + " true").status, 1);
    EXPECT_THROW(diskfile(path, "rb"), cant_open_file);
    // The refusal has to come before the file is emptied, or its contents would be lost.
    EXPECT_THROW(diskfile(path, "wb"), cant_create_file);
    EXPECT_EQ(folder.read("held"), "precious");

    held.close();
    // The temporary closes the file at the end of this statement, which writes its buffer and
    // frees the lock for the read below.
    diskfile(path, "wb").puts("new");
    EXPECT_EQ(folder.read("held"), "new");
}

TEST(diskfile, a_full_disk_is_always_reported) {
    diskfile file("/dev/full", "wb");
    file.puts("buffered");
    EXPECT_THROW(file.close(), cant_write_file);
    // Even a close that throws leaves the file closed.
    EXPECT_FALSE(file.is_open());

    file.open("/dev/full", "wb");
    // So long a number does not fit the buffer, so the error shows in printf itself and not at the
    // close.
    EXPECT_THROW(file.printf("%100000d", 1), cant_write_file);
    file.set_flush_after_write(true);
    EXPECT_THROW(file.puts("x"), cant_write_file);
    EXPECT_THROW(file.close(), cant_write_file);
}

TEST(diskfile, tells_a_short_file_from_an_unreadable_one) {
    const test::scratch_folder folder;
    diskfile file(folder.write("short", "ab"), "rb");
    // A size far beyond the file has to end as a short file, not as a failure to find that much
    // memory.
    EXPECT_THROW(file.read_bytes(std::size_t{1} << 60), unexpected_eof);
    EXPECT_THROW(file.read_int32(), unexpected_eof);
    EXPECT_THROW(file.seek(-1), cant_seek_in_file);

    file.open(folder.path("short"), "wb");
    file.puts("abcd");
    file.rewind();
    // The file is open for writing only, which is a failure to read and not the end of the file.
    EXPECT_THROW(file.read_byte(), cant_read_file);
}

TEST(diskfile, reports_progress_after_each_piece) {
    const test::scratch_folder folder;
    std::vector<float> fractions;
    progress_reporter progress([&](float fraction) { fractions.push_back(fraction); });
    std::string bytes(600'000, 'a'), read(bytes.size(), ' ');
    // A different last byte shows a lost or misplaced tail.
    bytes.back() = 'z';

    diskfile file(folder.path("block"), "wb");
    file.write_block(bytes.data(), bytes.size(), &progress);
    // Pieces of 256 KiB: 262144 / 600000, 524288 / 600000, then the rest.
    EXPECT_THAT(fractions,
                ElementsAre(FloatNear(262144 / 600000.0f, 1e-6f), FloatNear(524288 / 600000.0f, 1e-6f), 1.0f));
    file.open(folder.path("block"), "rb");
    file.read_block(read.data(), read.size(), &progress);
    EXPECT_EQ(fractions.size(), 6u);
    EXPECT_TRUE(read == bytes);
}

TEST(diskfile, positions_reach_past_4_gigabytes) {
    const test::scratch_folder folder;
    diskfile file(folder.path("sparse"), "wb");
    // This offset is above 2^32 = 4294967296, and the gap before the byte need not take up room on
    // the disk.
    file.seek(5'000'000'000);
    file.write_byte(7);
    file.open(folder.path("sparse"), "rb");
    EXPECT_EQ(file.length(), 5'000'000'001);
}

TEST(diskfile, reads_lines_of_any_ending_and_encoding) {
    const test::scratch_folder folder;
    const std::string long_line(1500, 'x'), almost(999, 'y');
    diskfile file(folder.write("lines", "a\rb\n\n" + long_line + "\n45\xb0\n°" + almost.substr(2) + "°\nlast\r\n"),
                  "r");
    std::vector<std::string> lines;
    while (const auto line = file.read_line()) lines.push_back(*line);
    // Lines are cut to 1000 bytes and the rest is dropped. The "°" takes two bytes, so after 2 +
    // 997 = 999 a second one would end at 1001 and is left out whole. The single byte b0 becomes
    // "°" too, and the ending after "last" is followed by one empty line.
    EXPECT_THAT(lines, ElementsAre("a", "b", "", long_line.substr(0, 1000), "45°", "°" + almost.substr(2), "last", ""));
}

TEST(bitstream, stops_at_the_end_of_its_block) {
    char bytes[] = {1, 2, 3, 4, 5};
    // Swapping two 16-bit items gives 2 1 4 3 5, and the last byte stays as it is.
    swap_array(bytes, 2, 16);
    bitstream fields(bytes, sizeof bytes);
    EXPECT_EQ(fields.read<std::uint16_t>(), 0x0102);
    fields.advance(16);
    // One byte is left. The failed read does not use it up, so the next read still gets the 5.
    EXPECT_THROW(fields.read<std::uint16_t>(), unexpected_eof);
    EXPECT_EQ(fields.read<std::uint8_t>(), 5);
    EXPECT_TRUE(fields.at_end());
}

}  // namespace
}  // namespace quorin
