// The state of the keys and buttons of the pointer.
#include "platform/pointer_state.h"

#include <gtest/gtest.h>

TEST(pointer_state, has_a_bit_for_each_key_and_button) {
    EXPECT_EQ(quorin::translate_mouse_flags(Qt::ShiftModifier, Qt::LeftButton), 9u);
    EXPECT_EQ(quorin::translate_mouse_flags(Qt::ControlModifier | Qt::AltModifier, Qt::RightButton | Qt::MiddleButton),
              50u);
}
