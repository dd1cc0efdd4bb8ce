// The picture of the keyboard on which the user puts the actions that move the camera.
#include <gmock/gmock.h>

#include <QMenu>
#include <QTest>
#include <filesystem>

#include "foundation/files/folders.h"
#include "images/io/picture_loading.h"
#include "support/dialog_user.h"
#include "support/scratch_folder.h"
#include "ui/dialogs/navigation_keys_dialog.h"
#include "ui/navigation_key_settings.h"
#include "ui/pictures.h"

namespace quorin {
namespace {

using enum flight_action;

const navigation_key_table table = make_navigation_key_table();

// The pictures are TGA files, which the program's own readers read.
class navigation_keys : public testing::Test {
protected:
    navigation_keys() { install_picture_loader(); }
};

std::size_t key_index(key_code code) {
    const auto found = std::ranges::find(table, code, &navigation_key::code);
    EXPECT_NE(found, table.end()) << code;
    return static_cast<std::size_t>(found - table.begin());
}

bool is_dark(QRgb pixel) {
    return qGray(pixel) < 128;
}

// Clicks a point of the picture of the keys, and chooses the item of the menu that opens, if one is given.
void click(test::dialog_driver& dialog, QPoint on_picture, const char* item = nullptr) {
    QWidget& keyboard = dialog.control("Keyboard");
    QTest::mouseClick(&keyboard, Qt::LeftButton, {}, keyboard_diagram_corner + on_picture);
    auto* menu = keyboard.findChild<QMenu*>();
    if (!item) {
        EXPECT_EQ(menu, nullptr);
        return;
    }
    ASSERT_NE(menu, nullptr);
    QAction* chosen = nullptr;
    for (QAction* each : menu->actions()) {
        if (each->text() == item) chosen = each;
    }
    ASSERT_NE(chosen, nullptr) << item;
    EXPECT_FALSE(chosen->icon().isNull()) << item;
    chosen->trigger();
    menu->close();
    delete menu;
}

void click_key(test::dialog_driver& dialog, key_code code, const char* item) {
    click(dialog, table[key_index(code)].rect.center(), item);
}

// Whether the key shows an action: its inside is painted white, given its icon and inverted, so its corner is black.
bool shows_action(test::dialog_driver& dialog, key_code code) {
    const QImage shown = dialog.control("Keyboard").grab().toImage();
    const QRect& key = table[key_index(code)].rect;
    const QPoint corner = keyboard_diagram_corner + key.topLeft() + QPoint(1, 1);
    const QPoint far_corner = keyboard_diagram_corner + key.bottomRight();
    const float ratio = static_cast<float>(shown.devicePixelRatio());
    const bool near_dark = is_dark(shown.pixel((corner.toPointF() * ratio).toPoint()));
    EXPECT_EQ(near_dark, is_dark(shown.pixel((far_corner.toPointF() * ratio).toPoint()))) << "the whole inside turns";
    return near_dark;
}

TEST_F(navigation_keys, the_picture_has_a_labelled_key_on_each_rectangle_of_the_table) {
    const struct {
        std::size_t entry;
        key_code code;
        QRect rect;
    } spots[] = {{0, keys::grave_accent, {0, 0, 20, 20}},      {12, keys::equals, {240, 0, 20, 20}},
                 {13, keys::backspace, {260, 0, 40, 20}},      {14, 'Q', {30, 20, 20, 20}},
                 {26, keys::backslash, {270, 20, 30, 20}},     {27, 'A', {37, 40, 20, 20}},
                 {38, keys::enter, {257, 40, 43, 20}},         {48, keys::slash, {227, 60, 20, 20}},
                 {49, keys::keypad_divide, {340, 0, 20, 20}},  {52, keys::keypad_0 + 7, {320, 20, 20, 20}},
                 {55, keys::keypad_add, {380, 20, 20, 40}},    {61, keys::keypad_0 + 3, {360, 60, 20, 20}},
                 {62, keys::keypad_enter, {380, 60, 20, 40}},  {63, keys::keypad_0, {320, 80, 40, 20}},
                 {64, keys::keypad_decimal, {360, 80, 20, 20}}};
    for (const auto& spot : spots) {
        EXPECT_EQ(table[spot.entry].code, spot.code) << spot.entry;
        EXPECT_EQ(table[spot.entry].rect, spot.rect) << spot.entry;
        EXPECT_EQ(table[spot.entry].action, -1);
    }

    const QImage picture = read_picture(app_folder() / "_kybd.tga");
    ASSERT_GE(picture.width(), 400);
    ASSERT_GE(picture.height(), 100);
    for (const navigation_key& key : table) {
        const QRect& r = key.rect;
        // The border on the left and top edges, the inside light from one pixel in to the far corner.
        EXPECT_TRUE(is_dark(picture.pixel(r.left(), r.center().y()))) << key.code;
        EXPECT_TRUE(is_dark(picture.pixel(r.center().x(), r.top()))) << key.code;
        EXPECT_FALSE(is_dark(picture.pixel(r.left() + 1, r.top() + 1))) << key.code;
        EXPECT_FALSE(is_dark(picture.pixel(r.right(), r.bottom()))) << key.code;
        int label = 0;
        for (int y = r.top() + 2; y < r.bottom(); ++y) {
            for (int x = r.left() + 2; x < r.right(); ++x) label += qGray(picture.pixel(x, y)) < 180;
        }
        EXPECT_GT(label, 0) << "no label on " << key.code;
    }
}

TEST_F(navigation_keys, an_action_moves_to_the_key_that_is_clicked) {
    navigation_key_settings bindings;
    test::dialog_user user;
    user.expect("Scene Navigation Keys", [](test::dialog_driver& dialog) {
        EXPECT_TRUE(shows_action(dialog, keys::keypad_add));
        EXPECT_FALSE(shows_action(dialog, 'Q'));
        click_key(dialog, 'Q', "Move Up");
        EXPECT_TRUE(shows_action(dialog, 'Q'));
        EXPECT_FALSE(shows_action(dialog, keys::keypad_add));
        // A wide key turns its whole inside.
        click_key(dialog, keys::backspace, "Pitch Up");
        EXPECT_TRUE(shows_action(dialog, keys::backspace));
        // Left of Q lies no key.
        click(dialog, {5, 25});
        dialog.ok();
    });
    ASSERT_TRUE(navigation_keys_dialog(bindings).confirmed());
    EXPECT_EQ(bindings.key_of(move_up), 81);
    EXPECT_EQ(bindings.key_of(pitch_up), keys::backspace);
    EXPECT_EQ(bindings.key_of(move_forward), 'A');
}

// An action whose key another takes is left without one, and one without a key gets the key that it is put on. A code
// that no key of the picture has shows on none, and stays.
TEST_F(navigation_keys, an_action_without_a_key_is_stored_as_none) {
    navigation_key_settings bindings;
    bindings.key_of(move_up) = keys::none;
    bindings.key_of(roll_left) = keys::f1;
    test::dialog_user user;
    user.expect("Scene Navigation Keys", [](test::dialog_driver& dialog) {
        EXPECT_FALSE(shows_action(dialog, keys::grave_accent));
        click_key(dialog, 'Z', "Move Up");  // Z moved back
        dialog.ok();
    });
    ASSERT_TRUE(navigation_keys_dialog(bindings).confirmed());
    EXPECT_EQ(bindings.key_of(move_up), 'Z');
    EXPECT_EQ(bindings.key_of(move_back), keys::none);
    EXPECT_EQ(bindings.key_of(roll_left), keys::f1);
    EXPECT_EQ(bindings.key_of(unused), keys::none);
}

TEST_F(navigation_keys, defaults_count_only_after_ok) {
    navigation_key_settings bindings;
    bindings.key_of(move_forward) = 'W';
    bindings.key_of(pitch_down) = keys::none;
    const navigation_key_settings before = bindings;
    test::dialog_user user;
    user.expect("Scene Navigation Keys", [](test::dialog_driver& dialog) {
        dialog.press("Use Defaults");
        EXPECT_TRUE(shows_action(dialog, 'A'));
        EXPECT_FALSE(shows_action(dialog, 'W'));
        dialog.cancel();
    });
    EXPECT_FALSE(navigation_keys_dialog(bindings).confirmed());
    EXPECT_EQ(bindings, before);

    user.expect("Scene Navigation Keys", [](test::dialog_driver& dialog) { dialog.press("Use Defaults").ok(); });
    ASSERT_TRUE(navigation_keys_dialog(bindings).confirmed());
    EXPECT_EQ(bindings, navigation_key_settings());
}

// Without the picture of the keys the dialog says so and stays open, and OK keeps the bindings.
TEST_F(navigation_keys, a_missing_picture_is_reported) {
    const test::scratch_folder folder;
    for (const char* shared : {"docs", "icons"}) {
        std::filesystem::create_directory_symlink((app_folder() / shared).native(), folder.path(shared));
    }
    set_app_folder(pathspec(folder.path()));
    navigation_key_settings bindings;
    bindings.key_of(move_up) = 'Q';
    const navigation_key_settings before = bindings;
    test::dialog_user user;
    user.expect("Scene Navigation Keys", [](test::dialog_driver& dialog) {
        click_key(dialog, 'W', nullptr);  // nothing to click on
        dialog.ok();
    });
    EXPECT_TRUE(navigation_keys_dialog(bindings).confirmed());
    set_app_folder({});
    EXPECT_THAT(user.texts(), testing::ElementsAre(testing::EndsWith("bitmap resource file missing")));
    EXPECT_EQ(bindings, before);
}

}  // namespace
}  // namespace quorin
