// Records that store themselves as items: texts, paths and values out of range.
#include "foundation/archive/archivable.h"

#include <gmock/gmock.h>

#include "foundation/archive/chunkfile.h"
#include "foundation/archive/user_file_info.h"
#include "foundation/errors/exceptions.h"
#include "support/scratch_folder.h"

namespace quorin {
namespace {

// Values, texts and paths are written through an archiver, the chunk file is reopened, and what
// comes back is compared. The fixture's out and the archiver from reopened share one file and the
// prefix view1_, so a test must finish storing before it calls reopened. Items that are absent, or
// hold an enum value out of range, leave the caller's variable as it was.
static_assert(storable<float[3]> && storable<std::array<std::int16_t, 2>>);
// The size of std::size_t and bool depends on the platform, and a pointer or a view holds an
// address that means nothing to a later reader.
static_assert(!storable<std::size_t> && !storable<bool> && !storable<int*> && !storable<std::string_view>);

class archiving : public testing::Test {
protected:
    archiving() { file.write_header("demo", 1); }

    // Turns the shared file from writing to reading. Some tests call it for that effect alone and
    // then query the file directly.
    archiver reopened() {
        file.open(folder.path("f"), "rb");
        return {false, file, "view1_"};
    }

    // The order of these members matters: file is created from the folder's path and out refers to
    // file; destruction runs backwards, so the file goes before its folder.
    test::scratch_folder folder;
    chunkfile file{folder.path("f"), "wb"};
    const archiver out{true, file, "view1_"};
};

TEST_F(archiving, texts_are_two_items_under_the_prefix) {
    user_file_info stored;
    stored.title = "45°";
    stored.note = std::string(2000, 'n') + "山";
    out.exchange_object("doc_", stored);
    reopened();

    // The suffix l holds the length and d the data. The degree sign is stored as one byte, so the
    // length is 3; an empty text stores its length 0 and no data.
    EXPECT_EQ(file.get_int32("view1_doc_titlel"), 3);
    EXPECT_EQ(file.get_bytes("view1_doc_titled", 3), "45\xb0");
    EXPECT_EQ(file.get_int32("view1_doc_authorl"), 0);
    EXPECT_FALSE(file.seek_item("view1_doc_authord", 0));

    user_file_info loaded;
    loaded.author = "default";
    loaded.load(file, "other_");
    EXPECT_EQ(loaded.author, "default");
    // The stored length 0 replaces "default" with an empty author, unlike the absent item above.
    loaded.load(file, "view1_doc_");
    EXPECT_TRUE(loaded == stored);
}

TEST_F(archiving, a_text_keeps_to_its_capacity) {
    std::string text(300, 't'), wide = "山山";
    out.exchange_string("long", text);
    // The result reports that the text was too long; the caller's string stays whole, while the
    // stored text is cut to a whole character.
    EXPECT_FALSE(out.exchange_text("wide", wide, 4));
    EXPECT_EQ(wide, "山山");
    const archiver in = reopened();

    text = "default";
    EXPECT_FALSE(in.exchange_text("long", text, 260));
    EXPECT_EQ(text, "default");
    EXPECT_TRUE(in.exchange_text("wide", text, 4));
    EXPECT_EQ(text, "山");
}

TEST_F(archiving, a_path_keeps_its_bytes) {
    // The lone byte 0xeb is not valid UTF-8, yet the path must come back with the same bytes.
    pathspec utf8 = "/zoë/a.tga", other = "/zo\xeb/a.tga", loaded;
    out.exchange_path("a", utf8);
    out.exchange_path("b", other);
    const archiver in = reopened();

    EXPECT_TRUE(in.exchange_path("a", loaded) && loaded == utf8);
    EXPECT_TRUE(in.exchange_path("b", loaded) && loaded == other);
}

TEST_F(archiving, values_that_are_absent_or_out_of_range_keep_their_default) {
    enum class shade { light, medium, dark };
    bool flag = true;
    out.exchange_as<std::uint8_t>("byte", flag);
    file.put_int32("view1_two", 2);
    const archiver in = reopened();

    EXPECT_FALSE(in.exchange_bool("absent", flag));
    EXPECT_TRUE(flag);
    // The item is found, hence true, but a stored 2 sets the flag to false.
    EXPECT_TRUE(in.exchange_bool("two", flag));
    EXPECT_FALSE(flag);
    EXPECT_TRUE(in.exchange_as<std::uint8_t>("byte", flag) && flag);

    shade value = shade::light;
    // The last argument is the highest value accepted: 2 lies above medium, which is 1, but equals
    // dark.
    EXPECT_FALSE(in.exchange_enum("two", value, shade::medium));
    EXPECT_EQ(value, shade::light);
    EXPECT_TRUE(in.exchange_enum("two", value, shade::dark));
    EXPECT_EQ(value, shade::dark);

    double other_size = 0;
    // The item has 4 bytes and a double 8; a required value of another size counts as not
    // readable.
    EXPECT_THROW(in.exchange_required("two", other_size), cant_read_file);
}

TEST_F(archiving, a_stored_length_is_not_trusted) {
    file.put_int32("view1_lostl", 1'000'000'000);
    file.put_int32("view1_cutl", -1);
    // Has to be written last, since the file must end where the claimed data would begin. "lost"
    // has a length but no data item at all, and reads as empty.
    file.put_item_header("view1_cutd", 0xffffffff);
    const archiver in = reopened();

    std::string text = "default";
    EXPECT_THROW(in.exchange_string("cut", text), unexpected_eof);
    in.exchange_string("lost", text);
    EXPECT_EQ(text, "");
}

}  // namespace
}  // namespace quorin
