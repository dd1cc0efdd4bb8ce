// Option pages laid out from XML files.
#include <gmock/gmock.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <memory>

#include "foundation/errors/exceptions.h"
#include "foundation/files/pathspec.h"
#include "ui/controls/window_geometry.h"
#include "ui/layouts/xml_layout.h"

namespace {

using namespace quorin;

// A tree read from the text, with its controls made and placed on a page.
struct loaded_layout {
    // The order matters: the controls are made from the tree that the text gives, and the tests
    // read geometry that exists once the controls have been placed.
    explicit loaded_layout(std::string_view xml, QPoint origin = {}) {
        root.load_text(xml);
        root.create_controls(page);
        root.place(origin);
        root.show(true);
    }

    // The id must exist, since the result is dereferenced; a test for an absent id asks the root
    // itself and compares with null.
    layout_widget& widget(std::string_view id) { return *root.find_widget(id); }
    // The cast is unchecked, so the id must be that of a field; likewise that of a choice for the
    // list below.
    QLineEdit& edit(std::string_view id) { return *static_cast<QLineEdit*>(widget(id).value_control()); }
    QComboBox& list(std::string_view id) { return *static_cast<QComboBox*>(widget(id).value_control()); }
    // The index counts the controls that the widget really has, in the order caption, value,
    // units. A field without a caption therefore has its edit box at 0 rather than 1.
    QRect place_of(std::string_view id, std::size_t control) { return widget(id).controls().at(control)->geometry(); }

    // Declared before the tree and so destroyed after it: the controls are children of this page,
    // and the widgets that refer to them go first.
    QWidget page;
    container_widget root;
};

// Expected positions are built from measured texts, so that they hold whatever font the tests run
// with.
int width_of(const char* text) {
    return text_width(QString::fromUtf8(text));
}

// A child of another kind throws std::bad_cast and an index out of range throws too, so a wrong
// tree fails the test at once instead of being read as something else.
const container_widget& child_container(const container_widget& root, std::size_t index) {
    return dynamic_cast<const container_widget&>(*root.children().at(index));
}

TEST(xml_layout, reads_the_vocabulary_and_skips_what_it_does_not_know) {
    loaded_layout layout(R"(<?xml version="1.0"?>
<!-- a page -->
<container id="top">
  <container orient="horz" frame="TRUE" title="Pair">
    <field id="a" caption="A:"/>
    <field id="b"/>
  </container>
  <spacer id="ignored"><field id="hidden"/></spacer>
  <space id="gap" value="10"/>
  <boolean id="flag" caption="&amp;Flag" value="true"/>
  <field id="0123456789012345678901234567890123456789"/>
  <choice id="pick" caption="Pick:"><item name="a"/><item name=""/><item name="b" tag="7"/></choice>
  <color id="tint" caption="Tint:" green="0.5"/>
</container>
<boolean id="second" caption="At the top as well"/>)");

    // Text with two elements at the top level is accepted, and both become children of the root.
    ASSERT_EQ(layout.root.children().size(), 2u);
    EXPECT_EQ(layout.root.children()[1]->kind(), "boolean");
    const container_widget& top = child_container(layout.root, 0);
    // Seven elements stand in the text, but the one named spacer is dropped together with the
    // field inside it, which leaves six.
    ASSERT_EQ(top.children().size(), 6u);
    const container_widget& pair = child_container(top, 0);
    EXPECT_FALSE(pair.is_vertical());
    // The attribute reads "TRUE", which does not count as "true".
    EXPECT_FALSE(pair.is_framed());
    EXPECT_EQ(pair.children().size(), 2u);
    // The element is written space while its kind is called "spacer"; an element spelled like the
    // kind is the unknown one that was dropped.
    EXPECT_EQ(top.children()[1]->kind(), "spacer");

    EXPECT_EQ(layout.root.find_widget("ignored"), nullptr);
    EXPECT_EQ(layout.root.find_widget("hidden"), nullptr);
    // An id is cut to its first 31 characters. The search text is not cut, so the full 40 digits
    // find nothing and the 31-digit form below finds the field.
    EXPECT_EQ(layout.root.find_widget("0123456789012345678901234567890123456789"), nullptr);
    EXPECT_NE(layout.root.find_widget("0123456789012345678901234567890"), nullptr);

    bool flag = false;
    // The first argument gives the direction: true takes the value from the control into the
    // variable, false shows the variable in the control.
    exchange_widget_bool(true, flag, &layout.widget("flag"));
    EXPECT_TRUE(flag);

    QComboBox& pick = layout.list("pick");
    // The item with the empty name makes no entry, so "b" moves up to index 1.
    ASSERT_EQ(pick.count(), 2);
    EXPECT_EQ(pick.currentIndex(), 0);
    EXPECT_EQ(pick.itemText(1), "b");
    // An item without a tag carries no data at all, rather than a zero.
    EXPECT_FALSE(pick.itemData(0).isValid());
    EXPECT_EQ(pick.itemData(1).toInt(), 7);

    // Starts at ones so that the zeros below show that channels absent from the text are set to 0
    // and not left alone.
    _RGBcolor tint{1, 1, 1};
    exchange_widget_color(true, tint, &layout.widget("tint"));
    EXPECT_EQ(tint.r, 0);
    EXPECT_EQ(tint.g, 0.5f);
    EXPECT_EQ(tint.b, 0);
    EXPECT_EQ(layout.root.first_focusable(), layout.widget("a").value_control());
}

TEST(xml_layout, gaps_follow_the_neighbours) {
    loaded_layout layout(R"(<container>
  <container orient="horz" id="h">
    <field id="a" caption="A:"/><field id="b"/><field id="c" caption="C:"/>
    <container frame="true"/><container frame="true"/>
  </container>
  <container orient="horz" childgap="12" id="g"><container frame="true"/><container frame="true"/></container>
</container>)");
    const container_widget& top = child_container(layout.root, 0);
    const container_widget& h = child_container(top, 0);
    const auto& kids = h.children();
    // The gap depends on the neighbour that follows: 3 pixels before a field without a caption, 20
    // before one that has its own.
    EXPECT_EQ(h.gap_after(*kids[0], kids[1].get()), 3);
    EXPECT_EQ(h.gap_after(*kids[1], kids[2].get()), 20);
    // Between two frames side by side the gap is 6.
    EXPECT_EQ(h.gap_after(*kids[3], kids[4].get()), 6);
    // The same two frames, asked of the vertical container, are 5 apart: the direction comes from
    // the container that is asked, and here the widgets are not even its children.
    EXPECT_EQ(top.gap_after(*kids[3], kids[4].get()), 5);
    const container_widget& g = child_container(top, 1);
    // A childgap of 12 replaces the 6 that two frames would otherwise get.
    EXPECT_EQ(g.gap_after(*g.children()[0], g.children()[1].get()), 12);

    // The second field has no caption, so its edit box is 3 pixels after the first field.
    EXPECT_EQ(layout.place_of("b", 0).left(), layout.widget("a").size().width() + 3);
}

// A column of values lines up behind its widest caption, at each indent of its own.
TEST(xml_layout, values_line_up_behind_the_widest_caption_of_their_indent) {
    loaded_layout layout(R"(<field id="short" caption="Short:" units="m" size="4"/>
<field id="long" caption="A much longer caption:"/>
<field id="deeper" caption="B:" tab="1"/>
<choice id="pick" caption="Pick:" units="units"><item name="1"/><item name="2"/><item name="3"/></choice>
<space value="10"/>
<color id="tint"/>)",
                         {12, 10});
    // The values of an indent start 4 pixels behind its widest caption; the other captions at that
    // indent do not move them.
    const int column = width_of("A much longer caption:") + 4;
    const int w = width_of("W");
    // The caption sits 2 pixels below the top of its row at y = 10, and its box is a pixel wider
    // than its text.
    EXPECT_EQ(layout.place_of("short", 0), QRect(12, 12, width_of("Short:") + 1, 20));
    // A size of 4 makes the box four times as wide as a "W".
    EXPECT_EQ(layout.place_of("short", 1), QRect(12 + column, 10, 4 * w, 20));
    EXPECT_EQ(layout.place_of("short", 2), QRect(12 + column + 4 * w + 4, 13, width_of("m") + 1, 20));
    // The size of a widget is less than what its controls cover: 19 high with boxes of 20, and 2
    // pixels short of the right edge of the units. The next row still starts 24 further down,
    // which is 19 plus a gap of 5.
    EXPECT_EQ(layout.widget("short").size(), QSize(column + 4 * w + 4 + width_of("m") - 1, 19));
    // Without a size attribute the box is five "W" wide.
    EXPECT_EQ(layout.place_of("long", 1), QRect(12 + column, 10 + 24, 5 * w, 20));
    // Indent 1 is a column of its own, 19 pixels further right.
    EXPECT_EQ(layout.place_of("deeper", 1).topLeft(), QPoint(12 + 19 + width_of("B:") + 4, 10 + 48));

    const QRect list = layout.place_of("pick", 1);
    EXPECT_EQ(list.topLeft(), QPoint(12 + column, 10 + 72));
    // QRect::right() is the last pixel inside the rectangle, so 1 is added before the gap of 4 to
    // the units.
    EXPECT_EQ(layout.place_of("pick", 2).left(), list.right() + 1 + 4);
    // 10 pixels of space and two gaps; a colour without a caption still lines up.
    EXPECT_EQ(layout.place_of("tint", 0), QRect(12 + column, 10 + 72 + 24 + 10 + 5, 40, 20));
}

TEST(xml_layout, a_frame_surrounds_its_children_with_room_for_its_title) {
    const struct {
        const char* title;
        const char* caption;
    } cases[] = {{"Short", "A caption fifty or so pixels"}, {"A title that is much wider than its caption", "X"}};
    // In the first case the caption is the wider text and in the second the title, so each side of
    // the maximum below is used once.
    for (const auto& one : cases) {
        loaded_layout layout(std::string("<container frame=\"true\" tab=\"1\" title=\"") + one.title +
                             "\"><caption id=\"c\" content=\"" + one.caption + "\"/></container>");
        const auto& frame = child_container(layout.root, 0);
        const int inner = width_of(one.caption) - 1;
        const int expected_width = std::max(inner, width_of(one.title)) + 39 + 1;
        EXPECT_EQ(frame.size(), QSize(expected_width, 16 + 37 + 1)) << one.title;
        // The indent moves the box, not what it frames.
        EXPECT_EQ(frame.controls().at(0)->geometry(), QRect(19, 0, expected_width, 54)) << one.title;
        // The frame has moved to x = 19 for its tab of 1, yet the caption is at 25 from the page's
        // edge, not at 19 + 25.
        EXPECT_EQ(layout.place_of("c", 0).topLeft(), QPoint(25, 25)) << one.title;
        // The controls are the page's, not the frame's.
        EXPECT_EQ(layout.widget("c").controls().at(0)->parentWidget(), &layout.page);
    }

    loaded_layout empty("<container><caption/></container>");
    // Even an empty caption in a plain container takes up room, so the size is not zero.
    EXPECT_EQ(child_container(empty.root, 0).size(), QSize(2, 17));
}

// Ids and the Tab order follow the order in which the controls are made: a frame first, then within a widget its
// caption, its value and its units.
TEST(xml_layout, controls_take_ids_in_the_order_of_making) {
    // Six controls are expected: the frame, three for the field with its caption and units, one
    // for the check box, which holds its own caption, and one for the list, which has none. They
    // take 1000 to 1005, and 1006 finds nothing.
    loaded_layout layout(R"(<container frame="true" title="T">
  <field id="f" caption="F:" units="u"/>
  <boolean id="b" caption="B"/>
</container>
<choice id="c"><item name="x"/></choice>)");
    const auto& frame = child_container(layout.root, 0);
    EXPECT_EQ(layout.root.find_control(1000), frame.controls()[0].data());
    EXPECT_TRUE(qobject_cast<QGroupBox*>(layout.root.find_control(1000)));
    EXPECT_TRUE(qobject_cast<QLabel*>(layout.root.find_control(1001)));
    EXPECT_EQ(layout.root.find_control(1002), layout.widget("f").value_control());
    EXPECT_TRUE(qobject_cast<QLabel*>(layout.root.find_control(1003)));
    EXPECT_EQ(layout.root.find_control(1004), layout.widget("b").value_control());
    EXPECT_EQ(layout.root.find_control(1005), layout.widget("c").value_control());
    EXPECT_EQ(layout.root.find_control(1006), nullptr);

    layout.page.show();
    QWidget* focus = layout.root.first_focusable();
    EXPECT_EQ(focus, layout.widget("f").value_control());
    std::vector<QWidget*> tabbing;
    // Walks Qt's focus chain from the first field and passes over widgets such as labels that Tab
    // does not stop at. The chain is a ring, so a control missing from it would make the walk come
    // round to an earlier one and fail the comparison.
    for (QWidget* each = focus; tabbing.size() < 3; each = each->nextInFocusChain()) {
        if (each->focusPolicy() & Qt::TabFocus) tabbing.push_back(each);
    }
    EXPECT_THAT(tabbing, testing::ElementsAre(layout.widget("f").value_control(), layout.widget("b").value_control(),
                                              layout.widget("c").value_control()));
}

// A number that an int cannot hold counts as no number; a size too wide for any screen makes a control as wide as a
// layout may be.
TEST(xml_layout, numbers_beyond_a_value_leave_it_as_it_was) {
    loaded_layout layout(R"(<field id="plain"/>
<field id="huge" size="99999999999" tab="x"/>
<field id="wide" size="1000000000" tab="1000000000"/>
<color id="tint" red="1e300" green="nan" blue="0.25"/>)");
    const int plain = layout.place_of("plain", 0).width();
    // A text that is not a number leaves the tab at 0.
    EXPECT_EQ(layout.widget("huge").tab(), 0);
    // 99999999999 is more than an int can hold, so the field gets the same width as the one
    // without a size.
    EXPECT_EQ(layout.place_of("huge", 0).width(), plain);
    // 1000000000 does fit an int and is kept as it stands; for the size, the limit is applied to
    // the width of the control instead.
    EXPECT_EQ(layout.widget("wide").tab(), 1000000000);
    EXPECT_EQ(layout.place_of("wide", 0).width(), 32767);

    // The ones would show through if a bad number left the variable alone; the channel becomes 0
    // both for 1e300, which no float holds, and for "nan".
    _RGBcolor tint{1, 1, 1};
    exchange_widget_color(true, tint, &layout.widget("tint"));
    EXPECT_EQ(tint.r, 0);
    EXPECT_EQ(tint.g, 0);
    EXPECT_EQ(tint.b, 0.25f);
}

TEST(xml_layout, a_fault_names_the_parser_its_line_and_column) {
    container_widget root;
    // The root already has a child, so that the test can tell whether a failed load disturbs the
    // tree that was there.
    root.add_child(std::make_unique<container_widget>());
    try {
        root.load_text("<container>\n\n\n\n\n\n\n\n\n\n\n    </x>\n</container>");
        FAIL() << "no fault found";
    } catch (const general_error& error) {
        EXPECT_STREQ(error.what(), "dialog resource failure: \"Error reading end tag.\" at line 12, column 5");
    }
    EXPECT_EQ(root.children().size(), 1u);  // as it was
    // A file that cannot be opened is reported with the same exception type as a fault in the
    // text.
    EXPECT_THROW(root.load_layout(pathspec("/nonexistent/va_0.xml")), general_error);
}

TEST(xml_layout, numbers_pass_as_texts) {
    loaded_layout layout(R"(<field id="f"/><choice id="c"><item name="3"/><item name="2"/><item name="3"/></choice>)");
    layout_widget* field = &layout.widget("f");
    QLineEdit& edit = layout.edit("f");

    // The largest 32-bit unsigned value, which would turn negative if it went through an int on
    // the way.
    unsigned whole = 4294967295u;
    exchange_widget_uint(false, whole, field);
    EXPECT_EQ(edit.text(), "4294967295");
    exchange_widget_uint(true, whole, field);
    EXPECT_EQ(whole, 4294967295u);
    edit.setText("-3");
    // A negative text gives 0 for an unsigned variable instead of wrapping round to a huge number,
    // while the signed exchange below takes the same text as -3.
    exchange_widget_uint(true, whole, field);
    EXPECT_EQ(whole, 0u);
    int number = 0;
    exchange_widget_int(true, number, field);
    EXPECT_EQ(number, -3);

    // Halves round away from zero: 0.125 is 12.5 percent and shows as 13, and -0.125 as -13. A
    // percentage may exceed 100, and a real drops its trailing zeros, so 1.0 shows as "1".
    const struct {
        float value;
        const char* percent;
        const char* real;
    } cases[] = {{0.125f, "13", "0.125"}, {-0.125f, "-13", "-0.125"}, {0, "0", "0"},
                 {2.5f, "250", "2.5"},    {1.0f, "100", "1"},         {0.12345f, "12", "0.123"}};
    for (const auto& one : cases) {
        float value = one.value;
        exchange_widget_percent(false, value, field);
        EXPECT_EQ(edit.text(), one.percent) << one.value;
        exchange_widget_float(false, value, field);
        EXPECT_EQ(edit.text(), one.real) << one.value;
    }
    float fraction = 0;
    edit.setText("50");
    exchange_widget_percent(true, fraction, field);
    EXPECT_FLOAT_EQ(fraction, 0.5f);

    // The search for an entry starts at the second and comes round to the first.
    layout_widget* choice = &layout.widget("c");
    // The value 3 stands at indexes 0 and 2. The search begins at index 1, so it meets index 2
    // first.
    number = 3;
    exchange_widget_int(false, number, choice);
    EXPECT_EQ(layout.list("c").currentIndex(), 2);
    number = 2;
    exchange_widget_int(false, number, choice);
    EXPECT_EQ(layout.list("c").currentIndex(), 1);
    // No entry matches, so the selection is cleared; taking from a list with nothing selected then
    // gives 0, not the 4 that the variable held.
    number = 4;
    exchange_widget_int(false, number, choice);
    EXPECT_EQ(layout.list("c").currentIndex(), -1);
    exchange_widget_int(true, number, choice);
    EXPECT_EQ(number, 0);
}

// A field shows a real with three decimals and a fraction as a whole percent, which must not replace the stored
// value unless the user edits the text.
TEST(xml_layout, an_untouched_field_keeps_the_value_that_it_shows_rounded) {
    loaded_layout layout(R"(<field id="density"/><field id="opacity"/>)");
    float density = 0.0004f;
    float opacity = 0.333f;
    exchange_widget_float(false, density, &layout.widget("density"));
    exchange_widget_percent(false, opacity, &layout.widget("opacity"));
    EXPECT_EQ(layout.edit("density").text(), "0");
    EXPECT_EQ(layout.edit("opacity").text(), "33");
    exchange_widget_float(true, density, &layout.widget("density"));
    exchange_widget_percent(true, opacity, &layout.widget("opacity"));
    // Compared exactly: the text "0" would give 0 and "33" would give 0.33, so equality shows that
    // the variables were not rewritten from the rounded texts.
    EXPECT_EQ(density, 0.0004f);
    EXPECT_EQ(opacity, 0.333f);

    // A changed text does count as an edit, and from then on the field supplies the value.
    layout.edit("density").setText("0.5");
    layout.edit("opacity").setText("40");
    exchange_widget_float(true, density, &layout.widget("density"));
    exchange_widget_percent(true, opacity, &layout.widget("opacity"));
    EXPECT_EQ(density, 0.5f);
    EXPECT_FLOAT_EQ(opacity, 0.4f);
}

}  // namespace
