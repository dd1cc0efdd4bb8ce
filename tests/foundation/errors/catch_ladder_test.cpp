// The catch ladder, which words each kind of error, and the message box it shows.
#include "foundation/errors/catch_ladder.h"

#include <gmock/gmock.h>

#include <stdexcept>
#include <type_traits>

#include "foundation/errors/exceptions.h"
#include "support/message_recorder.h"

namespace quorin {
namespace {

// Throws errors of many types through run_guarded and refusal_of and compares what reaches the
// user. A message_recorder stands in for the message boxes while it lives, so it has to be made
// before the guarded call and asked afterwards. The static assertions check the inheritance that
// handlers by base class depend on, and the last tests cover the cases without a box and the
// captions.
TEST(catch_ladder, words_each_kind_of_error) {
    // The name with "%s" has to come out unchanged, so the text of an error must not be used as a
    // format. The two types at the end of the table are reported as "unknown" without their
    // contents.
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
        // A new recorder for each row keeps the boxes of earlier rows out of the comparison.
        test::message_recorder boxes;
        EXPECT_FALSE(run_guarded([&] { std::rethrow_exception(expected.thrown); }));
        ASSERT_THAT(boxes.texts(), testing::ElementsAre(expected.text));
        EXPECT_EQ(boxes.messages()[0].kind, expected.kind) << expected.text;
    }
}

// A typed text that does not read is refused with what its reading said, whichever of our kinds of error says it.
TEST(catch_ladder, a_refusal_is_what_the_reading_threw) {
    // No value means that the reading succeeded, which differs from a refusal with an empty text.
    EXPECT_EQ(refusal_of([] {}), std::nullopt);
    EXPECT_EQ(refusal_of([] { throw general_error("text does not resolve to a number"); }),
              "text does not resolve to a number");
    EXPECT_EQ(refusal_of([] { throw text_error("Unknown unit label"); }), "Unknown unit label");
    EXPECT_EQ(refusal_of([] { throw std::out_of_range("too large"); }), "too large");
    // What is not about the text is not a refusal of it.
    EXPECT_THROW(refusal_of([] { throw dialog_cancelled(); }), dialog_cancelled);
}

// Handlers before the ladder catch whole branches of the tree, so each error must sit on its branch.
template <class Error, class Branch>
constexpr bool is_on_branch = std::is_base_of_v<Branch, Error>;

static_assert(is_on_branch<cant_open_file, bad_fid> && is_on_branch<cant_create_file, bad_fid>);
// A missing file is a filesystem_exception but not a bad_fid, so a handler for bad_fid alone lets
// file_not_found pass.
static_assert(is_on_branch<bad_fid, filesystem_exception> && !std::is_base_of_v<bad_fid, file_not_found>);
static_assert(is_on_branch<unexpected_eof, file_exception> && !std::is_base_of_v<file_exception, file_not_found>);
static_assert(is_on_branch<memory_full_exception, memory_exception> && is_on_branch<enum_error, range_error>);
static_assert(is_on_branch<function_not_supported, exception>);
static_assert(is_on_branch<url_invalid, url_exception> && is_on_branch<bad_numeric_argument, bad_argument>);
static_assert(is_on_branch<end_of_context, scene_parser_context_exception>);
static_assert(is_on_branch<script_arg_syntax_error, script_args_exception>);
// It cannot be made without arguments.
static_assert(!std::is_constructible_v<script_args_exception>);
// These two stand outside the tree, so a handler for exception does not catch them and each needs
// a handler of its own.
static_assert(!std::is_base_of_v<exception, dialog_cancelled> && !std::is_base_of_v<exception, text_error>);

TEST(catch_ladder, a_caught_branch_keeps_the_text_of_its_leaf) {
    try {
        throw cant_open_file("/maps/a.ter");
    } catch (const filesystem_exception& error) {
        // Catching by reference keeps the thrown object whole; what() still gives the leaf's text
        // though the handler names only its base.
        EXPECT_STREQ(error.what(), "can't open file \"/maps/a.ter\"");
    }
}

TEST(catch_ladder, is_silent_on_success_and_on_a_cancelled_dialog) {
    test::message_recorder boxes;
    EXPECT_TRUE(run_guarded([] {}));
    // The result is false as for an error, so a caller can tell that the work was not done, but no
    // box appears.
    EXPECT_FALSE(run_guarded([] { throw dialog_cancelled(); }));
    EXPECT_THAT(boxes.texts(), testing::IsEmpty());
}

TEST(message_box, has_default_captions_until_the_program_sets_its_own) {
    test::message_recorder boxes;
    boxes.will_answer(answer::no);
    message_box("a");
    EXPECT_EQ(ask_question("b", question_kind::yes_no), answer::no);
    // The default captions can be seen only in boxes shown before this call; afterwards the
    // program's caption replaces them.
    set_message_caption("Mesaform");
    message_box("c");

    EXPECT_EQ(boxes.messages()[0].caption, "Message");
    EXPECT_EQ(boxes.messages()[1].caption, "Question");
    EXPECT_EQ(boxes.messages()[2].caption, "Mesaform");
}

}  // namespace
}  // namespace quorin
