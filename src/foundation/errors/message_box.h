// Message and question boxes. They all pass through one replaceable presenter: the program installs one that opens a
// window, and tests install one that reads and answers.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quorin {

enum class message_kind { information, error, warning, plain, question };
enum class question_kind { ok_cancel, yes_no, yes_no_cancel, ok_only };

// OK counts as yes, and closing the box as cancel.
enum class answer { no = 0, yes = 1, cancel = 2 };

struct message {
    std::string caption;
    std::string text;
    message_kind kind = message_kind::information;
    question_kind buttons = question_kind::ok_only;
};

using message_presenter = std::function<answer(const message&)>;

// Returns the presenter that was in place. Without one, messages go to standard error and questions are cancelled.
message_presenter set_message_presenter(message_presenter presenter);

// The caption of every box from now on. Until it is set they read "Message" and "Question".
void set_message_caption(std::string_view caption);

void message_box(std::string_view text, message_kind kind = message_kind::information);
answer ask_question(std::string_view text, question_kind buttons);

}  // namespace quorin
