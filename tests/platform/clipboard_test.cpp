// The clipboard, with another client on the display.
#include "platform/desktop/clipboard.h"

#include <gmock/gmock.h>

#include <QProcess>
#include <QTest>
#include <algorithm>
#include <array>

#include "foundation/drawing/drawing_context.h"
#include "foundation/errors/exceptions.h"
#include "platform/screen/dib_image.h"
#include "support/throws_text.h"

namespace quorin {
namespace {

// We must keep answering the X server while another client reads what we own.
QByteArray read_by_another_client(const QString& target) {
    QProcess reader;
    reader.start("xclip", {"-o", "-selection", "clipboard", "-t", target});
    // The wait runs this program's event loop between looks at the process, which is how the
    // requests of the reader get their answers.
    EXPECT_TRUE(QTest::qWaitFor([&] { return reader.state() == QProcess::NotRunning; }));
    return reader.readAllStandardOutput();
}

TEST(clipboard, an_abandoned_put_changes_nothing_and_a_missing_format_throws) {
    const clipboard_format block = register_clipboard_format("test_block");
    // The temporary clipboard ends with this statement and without end_put, so the block is never
    // put.
    std::ranges::copy(std::string_view("5\xb0"), clipboard().begin_put(block, 9).begin());
    clipboard board;
    EXPECT_TRUE(board.is_empty());

    // The text goes in as single bytes, with the degree sign as b0, and comes back from get_text
    // as UTF-8. Only two of the nine bytes are written, and the text ends after them.
    std::ranges::copy(std::string_view("5\xb0"), board.begin_put(clipboard::text_format(), 9).begin());
    board.end_put();
    EXPECT_EQ(board.get_text(), "5°");
    // One format of the list is enough: the block is missing, but the text is there.
    EXPECT_TRUE(board.has_any_format(std::array{block, clipboard::text_format()}));
    EXPECT_FALSE(board.has_any_format({}));
    EXPECT_THAT([&] { board.get_data(block); }, test::throws_text<text_error>("couldn't retrieve clipboard data"));
    board.empty();
    EXPECT_TRUE(board.is_empty());
}

TEST(clipboard_on_display, another_client_reads_text_bytes_and_pictures) {
    clipboard board;
    board.put_text("47° north\r\n");
    EXPECT_EQ(read_by_another_client("UTF8_STRING").toStdString(), "47° north\r\n");

    const clipboard_format block = register_clipboard_format("test_block");
    // The zeros and the 13 would be lost or changed if the block were handled as text.
    const std::array<std::uint8_t, 4> bytes{0, 255, 13, 0};
    board.put_data(block, bytes);
    EXPECT_EQ(read_by_another_client("application/x-test_block"), QByteArray("\0\xff\r\0", 4));
    EXPECT_TRUE(std::ranges::equal(board.get_data(block), bytes));

    dib picture(3, 2, 24, row_order::bottom_up);
    picture.dc().set_pixel(2, 0, {10, 20, 30});
    copy_to_clipboard(picture);
    // PNG keeps the colours exactly, and row 0 must be the top row although the bitmap stores its
    // rows from the bottom up.
    EXPECT_EQ(QImage::fromData(read_by_another_client("image/png")).pixelColor(2, 0), QColor(10, 20, 30));
    EXPECT_TRUE(board.has_format(clipboard::image_format()));
    EXPECT_EQ(board.get_image().get_pixel24(2, 0), (packed_color{10, 20, 30}));
}

TEST(clipboard_on_display, reads_another_clients_text) {
    QProcess owner;
    // With -quiet xclip stays in the foreground, so this process itself owns the text until it is
    // killed.
    owner.start("xclip", {"-quiet", "-selection", "clipboard"});
    owner.write("1\t2°\n");
    // xclip reads its input to the end before it offers the text, so the channel must be closed
    // first.
    owner.closeWriteChannel();
    clipboard board;
    EXPECT_TRUE(QTest::qWaitFor([&] { return board.has_format(clipboard::text_format()); }));
    EXPECT_EQ(board.get_text(), "1\t2°\n");
    owner.kill();
    owner.waitForFinished();
}

}  // namespace
}  // namespace quorin
