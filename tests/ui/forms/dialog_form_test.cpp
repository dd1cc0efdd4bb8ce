// The dialog form, which declares each field once.
#include "ui/forms/dialog_form.h"

#include <gmock/gmock.h>

#include <QTest>

#include "foundation/errors/exceptions.h"
#include "foundation/logging/command_log.h"
#include "support/dialog_user.h"
#include "support/scratch_folder.h"
#include "ui/forms/path_fields.h"
#include "ui/sample_dialog.h"

namespace {

using namespace quorin;
using test::dialog_driver;

// The values have gaps and do not follow the order of the choice list, so a test notices if the
// position in the list is stored instead of the value.
enum class format { tga = 1, png = 6, bmp = 7 };

// Fixture with an empty sample dialog. A test declares fields on the form, bound to its own
// variables, and then calls run() with the user's steps. The result is true for OK and false for
// Cancel, and the variables show what was written back.
class dialog_form_test : public testing::Test {
protected:
    bool run(test::dialog_user::script steps) {
        user.expect("", std::move(steps));
        return dialog.confirmed();
    }

    test::dialog_user user;
    test::sample_dialog dialog;
    // Must be declared after the dialog, since members are initialised in order and this refers to
    // a part of it.
    dialog_form& form = dialog.form();
};

TEST_F(dialog_form_test, every_kind_of_field_goes_both_ways) {
    unsigned steps = 4;
    float angle = 0.1f;
    int direction = 1, quality = 75, tool = 0;
    double low = 0, high = 1;
    std::string name = "Mesa";
    bool horizontal = true, replace = false;
    format image = format::png;
    pathspec file = "/data/in.ter";

    // The tag <HFT> is replaced on display: the window title reads "Every Heightfield Field".
    dialog.set_title("Every <HFT> Field");
    dialog.set_icon("folder");
    form.add_note("This filter lets you raise or lower the selected part of the <HF> by a specific amount.");
    form.add_text("&Name:", name, {.trimmed = true});
    form.add_count("&Steps:", steps, {.min = 1, .max = 255});
    // beside() puts the next field on the same row. That choice has no label of its own, so
    // named() gives it the name by which the script finds it.
    form.add_real("&Angle:", angle, {.suffix = "degrees"})
        .beside()
        .add_choice("", direction, {"clockwise", "counterclockwise"})
        .named("Direction");
    form.add_range("S&pan:", low, high, {.suffix = "m"});
    form.add_radios("Mode:", replace, {"A&dd", "&Replace with"});
    add_path(form, "&File:", file, {.browse = file_dialog_options{}});
    auto& output = form.add_group("Output");
    output.add_choice("F&ormat:", image, {{"BMP", format::bmp}, {"PNG", format::png}, {"TGA", format::tga}});
    output.add_count("&Quality:", quality, {.min = 0, .max = 100, .suffix = "%"}).with_slider();
    // Bound to a pair of functions instead of a variable, because the box shows the opposite of
    // what is stored: horizontal is true, so the box starts empty, and ticking it makes horizontal
    // false.
    output.add_check("&Vertical", {[&] { return !horizontal; }, [&](bool on) { horizontal = !on; }});
    form.add_list("Tool:", tool, {"Dig", "Raise"}, {.lines = 3});

    EXPECT_TRUE(run([](dialog_driver& d) {
        EXPECT_TRUE(d.has_focus("Name"));
        EXPECT_EQ(d.window().windowTitle(), "Every Heightfield Field");
        // The float 0.1f is shown as 0.1 and not with the extra digits that it has as a double.
        for (const auto& [field, text] : std::map<std::string, std::string>{{"Angle", "0.1"},
                                                                            {"Direction", "counterclockwise"},
                                                                            {"Output/Format", "PNG"},
                                                                            {"Mode", "Add"},
                                                                            {"Quality slider", "75"}}) {
            EXPECT_EQ(d.text(field), text) << field;
        }
        d.set("Name", " Butte ").set("Steps", 9).set("Angle", -2.5).set("Direction", 0).set("Mode", 1);
        // The span is typed the wrong way round, 10 to 2, and stored as low 2 and high 10. The
        // path loses its outer spaces and the final slash. The slider sets the same quality as the
        // number box.
        d.set("Span", 10).set("Span to", 2).set("File", " /data/out/ ").set("Format", "TGA").set("Quality slider", 30);
        d.set("Vertical", true).set("Tool", "Raise").ok();
    }));
    EXPECT_EQ(std::tie(name, steps, angle, direction, replace), std::tuple("Butte", 9u, -2.5f, 0, true));
    EXPECT_EQ(std::tie(low, high, file.str(), image), std::tuple(2.0, 10.0, "/data/out", format::tga));
    EXPECT_EQ(std::tie(quality, horizontal, tool), std::tuple(30, false, 1));
}

TEST_F(dialog_form_test, a_refused_value_keeps_the_dialog_open_on_its_field_and_writes_nothing) {
    std::string name = "old", initial = "o", address = "http://example.org/a";
    int steps = 4;
    unsigned char level = 1;
    float scale = 1;
    pathspec file = "/a";
    form.add_text("Name:", name, {.max_length = 5});
    form.add_text("Initial:", initial, {.max_length = 1});
    auto& page = form.add_page("First");
    page.add_count("Steps:", steps, {.min = 1, .max = 255});
    // No range is given, so the limit of 255 in the message comes from the type of the variable,
    // an unsigned char.
    page.add_count("Level:", level);
    auto& other = form.add_page("Second");
    auto& scale_field = other.add_real("Scale:", scale, {.min = 0.001f});
    add_path(other, "File:", file);
    add_url(other, "Address:", address, true);
    // This check reads the variable, so it runs after the typed values have been stored. When it
    // refuses 13, they have to be put back: the test expects scale to be 1 again and name to be
    // "old".
    form.on_save([&] {
        if (scale == 13) scale_field.fail("Unlucky.");
    });

    const struct {
        const char *field, *text, *message;
    } cases[] = {
        {"Name", "abcdef", "Please enter no more than 5 characters."},
        {"Initial", "ab", "Please enter no more than 1 character."},
        {"Steps", "256", "Please enter a whole number from 1 to 255."},
        {"Steps", "1.5", "Please enter a whole number from 1 to 255."},
        {"Level", "256", "Please enter a whole number of at most 255."},
        {"Scale", "1,5", "Please enter a number of at least 0.001."},
        {"Scale", "nan", "Please enter a number of at least 0.001."},
        {"Scale", "13", "Unlucky."},
        {"File", "", "Please specify a valid pathspec."},
        {"Address", "", "Please specify a valid URL."},
    };
    EXPECT_FALSE(run([&](dialog_driver& d) {
        // A valid new name stays in its box throughout, to show that good fields are not written
        // while another one is refused. As a float the minimum is slightly more than 0.001, yet
        // typing 0.001 must be accepted, or the cases for later fields would stop at Scale.
        d.set("Name", "new").set("Scale", "0.001");
        for (const auto& bad : cases) {
            // Kept and put back after the case, so that the next refusal can only come from the
            // next bad value.
            const std::string good = d.text(bad.field);
            d.set(bad.field, bad.text).visible("Steps");
            EXPECT_EQ(d.refusal(), bad.message);
            // The fields lie on two pages, so a refusal also has to bring the right page to the
            // front; focus alone would not show the user what is wrong.
            EXPECT_TRUE(d.has_focus(bad.field) && d.control(bad.field).isVisible()) << bad.field;
            EXPECT_EQ(std::tie(name, initial, steps, scale), std::tuple("old", "o", 4, 1.0f));
            d.set(bad.field, good);
        }
        QTest::keyClick(&d.window(), Qt::Key_Escape);
    }));
}

// A measure as the forms see one: a typed text that its type can check.
struct metres {
    std::string text;
    // Says no by throwing. The form shows the text of the error as its refusal, so the wording
    // belongs to the type and not to the form.
    static void check_text(const std::string& typed) {
        if (!typed.ends_with(" m")) throw general_error("Unknown unit label");
    }
};

TEST_F(dialog_form_test, a_measure_field_is_refused_with_what_its_reading_says) {
    metres depth{"2 m"};
    std::string kept_apart = "3 m";
    form.add_measure("&Depth:", depth);
    // A plain string does not say which type is to check it, so the type has to be named. For
    // depth above it is deduced.
    form.add_measure<metres>("&Height:", kept_apart);

    EXPECT_TRUE(run([](dialog_driver& d) {
        for (const char* field : {"Depth", "Height"}) {
            d.set(field, "5 ft");
            EXPECT_EQ(d.refusal(), "Unknown unit label") << field;
            EXPECT_TRUE(d.has_focus(field)) << field;
            d.set(field, "5 m");
        }
        d.ok();
    }));
    EXPECT_EQ(std::tie(depth.text, kept_apart), std::tuple("5 m", "5 m"));
}

TEST_F(dialog_form_test, untouched_fields_keep_their_exact_values) {
    // Four values that their fields cannot show exactly: a third has no finite decimal form, the
    // byte E9 alone is not valid UTF-8, BMP is not in the list, and 5 lies beyond a list of two.
    double third = 1.0 / 3;
    std::string bytes = "caf\xE9";
    format unlisted = format::bmp;
    int position = 5;
    form.add_real("Third:", third);
    form.add_text("Bytes:", bytes);
    form.add_choice("Format:", unlisted, {{"PNG", format::png}});
    form.add_choice("Position:", position, {"a", "b"});
    run([](dialog_driver& d) { QTest::keyClick(&d.control("Third"), Qt::Key_Return); });
    // The first three come back unchanged because nobody edited them. The position does not: a
    // choice by position with nothing selected gives -1.
    EXPECT_EQ(std::tie(third, bytes, unlisted, position), std::tuple(1.0 / 3, "caf\xE9", format::bmp, -1));
}

TEST_F(dialog_form_test, rules_and_readouts_follow_changes_and_unreachable_fields_are_not_refused) {
    bool limited = true;
    int kind = 0, width = 3, extra = 1, reactions = 0;
    auto& box = form.add_check("Limited", limited);
    // The rule is set on the indented group, so it covers the fields inside, here Width.
    auto& width_field = form.add_indented().enabled_when(box.checked()).add_count("Width:", width, {.min = 1});
    auto& kind_field = form.add_choice("Kind:", kind, {"plain", "fancy"}).on_change([&] { width_field.set_value(8); });
    width_field.on_change([&] { ++reactions; });
    form.add_count("Extra:", extra).visible_when(kind_field.is(1));
    // Computed from what the field holds at the moment and not from the variable, which is not
    // written before OK. It reads 9 for the width 3 and 64 once choosing a kind has set the field
    // to 8.
    form.add_readout("Area:", [&] { return std::to_string(width_field.count() * width_field.count()); });

    run([](dialog_driver& d) {
        EXPECT_EQ(d.text("Area"), "9");
        EXPECT_FALSE(d.visible("Extra"));
        d.set("Kind", "fancy");
        EXPECT_EQ(d.text("Area"), "64");
        // The order matters: Extra is spoiled while visible and then hidden, Width is spoiled
        // while enabled and then disabled. Neither can be corrected any more, so OK must not be
        // refused, and both variables keep their old values.
        d.set("Extra", "x").set("Kind", "plain").set("Width", 0).set("Limited", false);
        EXPECT_FALSE(d.enabled("Width"));
        d.ok();
    });
    EXPECT_EQ(std::tie(limited, width, extra, reactions), std::tuple(false, 3, 1, 1));
}

TEST_F(dialog_form_test, tab_follows_the_layout_and_a_row_passes_on_its_mnemonic) {
    int a = 0, b = 0, c = 0;
    // B joins this row after C has been added below it. The order of Tab is still A, B, C, so it
    // follows the places on the dialog and not the order of creation.
    auto& row = form.add_row("&Row:");
    row.add_count("A:", a);
    form.add_count("C:", c);
    row.add_count("B:", b);
    run([](dialog_driver& d) {
        for (const char* name : {"A", "B", "C"}) {
            EXPECT_TRUE(d.has_focus(name)) << name;
            QTest::keyClick(d.window().focusWidget(), Qt::Key_Tab);
        }
        // Qt delivers shortcuts to the active window, so the test waits before it sends Alt+R. The
        // mnemonic belongs to the label of the row, and the focus goes to the first field in it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d.window()));
        QTest::keyClick(&d.window(), Qt::Key_R, Qt::AltModifier);
        EXPECT_TRUE(d.has_focus("A"));
    });
}

TEST_F(dialog_form_test, values_are_logged_on_opening_and_closing) {
    const test::scratch_folder folder;
    // Open before the dialog runs, so that the values on opening are caught, and closed before the
    // file is read.
    command_log().open(folder.path("log"), "wb");
    float angle = 30;
    bool on = true;
    form.add_real("Angle:", angle, {.log_name = "m_fAngle", .log_decimals = 3});
    form.add_check("On", on, {.log_name = "m_bOn"});
    run([](dialog_driver& d) { d.set("Angle", 1.5).ok(); });
    command_log().close();
    // One block for each end of the dialog, with the log names in place of the labels. Three
    // decimals turn 30 into 30.000, and the closing block already has the typed 1.5. The check
    // mark is logged as 1.
    EXPECT_EQ(folder.read("log"),
              "sample_dialog::DoDataExchange(Opening)\r\n\tm_fAngle = 30.000\r\n\tm_bOn = 1\r\n"
              "sample_dialog::DoDataExchange(Closing)\r\n\tm_fAngle = 1.500\r\n\tm_bOn = 1\r\n");
}

}  // namespace
