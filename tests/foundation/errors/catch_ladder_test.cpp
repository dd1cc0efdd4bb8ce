#include "foundation/errors/catch_ladder.h"

#include <gmock/gmock.h>

#include <stdexcept>

#include "foundation/errors/exceptions.h"
#include "support/message_recorder.h"

namespace quorin {
namespace {

TEST(catch_ladder, words_each_kind_of_error) {
    const struct {
        std::exception_ptr thrown;
        const char* text;
        message_kind kind = message_kind::error;
    } cases[] = {
        {std::make_exception_ptr(user_cancelled_process()), "Operation stopped.", message_kind::information},
        {std::make_exception_ptr(file_not_found("/maps/a.ter")), "Error occurred: file '/maps/a.ter' not found"},
        {std::make_exception_ptr(cant_open_file("100%s.ter")), "Error occurred: can't open file \"100%s.ter\""},
        {std::make_exception_ptr(bad_color_argument()), "Error occurred: invalid color keyword argument"},
        {std::make_exception_ptr(enum_error(-3)), "Error occurred: bad enum -3"},
        {std::make_exception_ptr(url_invalid()), "Error occurred: unknown error"},
        {std::make_exception_ptr(text_error("no tablet")), "Error occurred: no tablet"},
        {std::make_exception_ptr(std::runtime_error("too long")), "Error occurred: too long"},
        {std::make_exception_ptr(string_error{"private"}), "Error occurred: unknown"},
        {std::make_exception_ptr(code_error{0}), "Error occurred: unknown"},
    };
    for (const auto& expected : cases) {
        test::message_recorder boxes;
        EXPECT_FALSE(run_guarded([&] { std::rethrow_exception(expected.thrown); }));
        ASSERT_THAT(boxes.texts(), testing::ElementsAre(expected.text));
        EXPECT_EQ(boxes.messages()[0].kind, expected.kind) << expected.text;
    }
}

TEST(catch_ladder, is_silent_on_success_and_on_a_cancelled_dialog) {
    test::message_recorder boxes;
    EXPECT_TRUE(run_guarded([] {}));
    EXPECT_FALSE(run_guarded([] { throw dialog_cancelled(); }));
    EXPECT_THAT(boxes.texts(), testing::IsEmpty());
}

TEST(message_box, has_default_captions_until_the_program_sets_its_own) {
    test::message_recorder boxes;
    boxes.will_answer(answer::no);
    message_box("a");
    EXPECT_EQ(ask_question("b", question_kind::yes_no), answer::no);
    set_message_caption("Mesaform");
    message_box("c");

    EXPECT_EQ(boxes.messages()[0].caption, "Message");
    EXPECT_EQ(boxes.messages()[1].caption, "Question");
    EXPECT_EQ(boxes.messages()[2].caption, "Mesaform");
}

}  // namespace
}  // namespace quorin
