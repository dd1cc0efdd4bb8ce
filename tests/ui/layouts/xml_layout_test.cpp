// Option pages laid out from XML files.
#include <gmock/gmock.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <memory>

#include "foundation/errors/exceptions.h"
#include "ui/layouts/xml_layout.h"

namespace {

using namespace quorin;

// A tree read from the text, with its controls made on a page.
struct loaded_layout {
    explicit loaded_layout(std::string_view xml) {
        root.load_text(xml);
        controls = root.create_controls(&page);
    }

    QLineEdit& edit(std::string_view id) { return *static_cast<QLineEdit*>(root.find_widget(id)->value_control()); }
    QComboBox& list(std::string_view id) { return *static_cast<QComboBox*>(root.find_widget(id)->value_control()); }

    QWidget page;
    container_widget root;
    QWidget* controls = nullptr;
};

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
</container>)");

    ASSERT_EQ(layout.root.children().size(), 1u);
    const container_widget& top = child_container(layout.root, 0);
    ASSERT_EQ(top.children().size(), 6u);
    const container_widget& pair = child_container(top, 0);
    EXPECT_FALSE(pair.is_vertical());
    EXPECT_FALSE(pair.is_framed());
    EXPECT_EQ(pair.children().size(), 2u);
    EXPECT_EQ(top.children()[1]->kind(), "spacer");

    EXPECT_EQ(layout.root.find_widget("ignored"), nullptr);
    EXPECT_EQ(layout.root.find_widget("hidden"), nullptr);
    EXPECT_EQ(layout.root.find_widget("0123456789012345678901234567890123456789"), nullptr);
    EXPECT_NE(layout.root.find_widget("0123456789012345678901234567890"), nullptr);

    bool flag = false;
    exchange_widget_bool(true, flag, layout.root.find_widget("flag"));
    EXPECT_TRUE(flag);

    QComboBox& pick = layout.list("pick");
    ASSERT_EQ(pick.count(), 2);
    EXPECT_EQ(pick.itemText(1), "b");
    EXPECT_FALSE(pick.itemData(0).isValid());
    EXPECT_EQ(pick.itemData(1).toInt(), 7);

    _RGBcolor tint{1, 1, 1};
    exchange_widget_color(true, tint, layout.root.find_widget("tint"));
    EXPECT_EQ(tint.r, 0);
    EXPECT_EQ(tint.g, 0.5f);
    EXPECT_EQ(tint.b, 0);
    EXPECT_EQ(layout.root.first_focusable(), layout.root.find_widget("a")->value_control());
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
    EXPECT_EQ(h.gap_after(*kids[0], kids[1].get()), 3);
    EXPECT_EQ(h.gap_after(*kids[1], kids[2].get()), 20);
    EXPECT_EQ(h.gap_after(*kids[3], kids[4].get()), 6);
    EXPECT_EQ(top.gap_after(*kids[3], kids[4].get()), 5);
    const container_widget& g = child_container(top, 1);
    EXPECT_EQ(g.gap_after(*g.children()[0], g.children()[1].get()), 12);
}

TEST(xml_layout, value_controls_of_a_column_line_up) {
    loaded_layout layout(R"(<container>
  <field id="short" caption="A:" units="m"/>
  <field id="long" caption="A much longer caption:"/>
  <field id="deeper" caption="B:" tab="1"/>
</container>)");
    layout.page.show();
    const int first = layout.edit("short").mapTo(&layout.page, QPoint()).x();
    EXPECT_EQ(first, layout.edit("long").mapTo(&layout.page, QPoint()).x());
    EXPECT_LT(layout.edit("deeper").mapTo(&layout.page, QPoint()).x(), first);
}

// A number that the value cannot hold counts as no number; a size too wide for any screen makes a control as wide as a
// widget may be, for a field and for a list alike.
TEST(xml_layout, numbers_beyond_a_value_leave_it_as_it_was) {
    loaded_layout layout(R"(<container>
  <field id="plain"/>
  <field id="huge" size="1e30" tab="1e10"/>
  <field id="nan" size="nan" tab="-1e300"/>
  <field id="wide" size="1000000000" tab="1000000000"/>
  <choice id="list" size="1000000000"/>
  <color id="tint" red="1e300" green="nan" blue="0.25"/>
</container>)");
    const int plain = layout.edit("plain").minimumWidth();
    for (const char* id : {"huge", "nan"}) {
        EXPECT_EQ(layout.root.find_widget(id)->tab(), 0) << id;
        EXPECT_EQ(layout.edit(id).minimumWidth(), plain) << id;
    }
    EXPECT_EQ(layout.root.find_widget("wide")->tab(), 1000000000);
    EXPECT_EQ(layout.edit("wide").maximumWidth(), QWIDGETSIZE_MAX);

    _RGBcolor tint{1, 1, 1};
    exchange_widget_color(true, tint, layout.root.find_widget("tint"));
    EXPECT_EQ(tint.r, 0);
    EXPECT_EQ(tint.g, 0);
    EXPECT_EQ(tint.b, 0.25f);
}

TEST(xml_layout, a_fault_names_its_line_and_column) {
    container_widget root;
    root.add_child(std::make_unique<container_widget>());
    try {
        root.load_text("<container>\n<field id=\"a\"/>\n\n<field id=\"b\">\n</container>");
        FAIL() << "no fault found";
    } catch (const general_error& error) {
        EXPECT_THAT(error.what(), testing::StartsWith("dialog resource failure: \""));
        EXPECT_THAT(error.what(), testing::HasSubstr("\" at line 5, column "));
    }
    EXPECT_EQ(root.children().size(), 1u);  // as it was
}

TEST(xml_layout, numbers_pass_as_texts) {
    loaded_layout layout(R"(<container><field id="f"/><choice id="c"><item name="1"/><item name="2"/><item name="3"/>
</choice></container>)");
    auto* field = layout.root.find_widget("f");
    QLineEdit& edit = layout.edit("f");

    unsigned whole = 4294967295u;
    exchange_widget_uint(false, whole, field);
    EXPECT_EQ(edit.text(), "4294967295");
    edit.setText("-3");
    exchange_widget_uint(true, whole, field);
    EXPECT_EQ(whole, 0u);
    int number = 0;
    exchange_widget_int(true, number, field);
    EXPECT_EQ(number, -3);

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

    auto* choice = layout.root.find_widget("c");
    number = 3;
    exchange_widget_int(false, number, choice);
    EXPECT_EQ(layout.list("c").currentIndex(), 2);
    number = 4;
    exchange_widget_int(false, number, choice);
    EXPECT_EQ(layout.list("c").currentIndex(), -1);
}

}  // namespace
