// Units: labels, stored codes, factors and promotion.
#include <gmock/gmock.h>

#include <vector>

#include "georef/georef_support.h"
#include "georef/units/unit.h"

using namespace quorin::measurement;
using test::failure_of;

TEST(units, labels_are_exact_apart_from_the_names_of_the_degree) {
    // Case matters, as mm and Mm differ by a factor of 1e9.
    EXPECT_EQ(find_unit("mm").factor, 0.001);
    EXPECT_EQ(find_unit("Mm").factor, 1e6);
    // Addresses are compared: the other names of the degree lead to the same unit object, not to a
    // copy.
    EXPECT_EQ(&find_unit("deg"), &find_unit("°"));
    EXPECT_EQ(&find_unit("d"), &find_unit("°"));
    EXPECT_EQ(unit_factor(""), 1);
    EXPECT_EQ(failure_of([] { find_unit("degrees"); }), "Unknown unit label");
}

TEST(units, keep_the_codes_and_factors_that_documents_rely_on) {
    EXPECT_EQ(pixel().code, 0x70780000u);
    EXPECT_EQ(degree().code, 0x64656700u);
    EXPECT_STREQ(find_unit_by_code_value(0x64416d00).abbreviation, "dam");
    EXPECT_STREQ(find_unit_by_code_value(0x72000000).abbreviation, "rd");
    // The same number is known to one lookup and refused by the other, so the two are not
    // interchangeable.
    EXPECT_EQ(failure_of([] { find_unit_by_code(0x72000000); }), "Unknown unit label");
    EXPECT_EQ(convert_by_label(1, "°", "rad"), double{3.1415925f} / 180);  // the program's own pi, in single precision
    EXPECT_EQ(convert_by_label(1, "nmi", "m"), 1853);
    EXPECT_DOUBLE_EQ(convert_by_label(1, "mi", "km"), 1.609344);
}

TEST(units, label_codes_lead_back_to_their_unit) {
    ASSERT_EQ(length_units().size(), 55u);
    // Every length unit has to come back as the same object, which also proves that no two of them
    // share a code.
    for (const unit& length : length_units()) EXPECT_EQ(&find_unit_by_code(code_value_of(length)), &length);
    // The degree's label code differs from its code field checked above, so code that reads stored
    // units must know which of the two it holds.
    EXPECT_EQ(code_value_of(degree()), 0xb0000000u);
    EXPECT_EQ(&find_unit_by_code(0xb0000000), &degree());
}

TEST(units, are_promoted_by_one_step) {
    // A unit is promoted once a value reaches 1000, as 999 and 1000 together show, and then all
    // values are divided alike. Negative values do not trigger it, and 1.5e6 mm stops at 1500 m
    // rather than going on to km.
    const struct {
        const char* from;
        std::vector<double> values;
        const char* to;
        std::vector<double> promoted;
    } cases[] = {{"m", {999, 1000}, "km", {0.999, 1}},
                 {"m", {-5000}, "m", {-5000}},
                 {"mm", {1.5e6}, "m", {1500}},
                 {"\"", {7200}, "°", {2}},
                 {"km", {1e9}, "km", {1e9}}};
    // Taken by value because promote_unit rewrites the values in place and the table is const.
    for (auto [from, values, to, promoted] : cases) {
        EXPECT_STREQ(promote_unit(find_unit(from), values).abbreviation, to);
        EXPECT_EQ(values, promoted);
    }
}
