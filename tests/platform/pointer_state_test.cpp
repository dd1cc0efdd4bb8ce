// The state of the keys and buttons of the pointer.
#include "platform/input/pointer_state.h"

#include <gtest/gtest.h>

// Shift is 1, Control 2, the left button 8, the right 16 and the middle 32; Alt has no bit.
TEST(pointer_state, has_a_bit_for_each_key_and_button) {
    EXPECT_EQ(quorin::translate_mouse_flags(Qt::ShiftModifier, Qt::LeftButton), 9u);
    EXPECT_EQ(quorin::translate_mouse_flags(Qt::ControlModifier | Qt::AltModifier, Qt::RightButton | Qt::MiddleButton),
              50u);
}
