#include "foundation/errors/message_box.h"

#include <cstdio>
#include <optional>
#include <utility>

namespace quorin {
namespace {

message_presenter current_presenter;
std::optional<std::string> program_caption;

answer present(const message& box) {
    if (current_presenter) return current_presenter(box);
    std::fprintf(stderr, "%s: %s\n", box.caption.c_str(), box.text.c_str());
    return answer::cancel;
}

}  // namespace

message_presenter set_message_presenter(message_presenter presenter) {
    return std::exchange(current_presenter, std::move(presenter));
}

void set_message_caption(std::string_view caption) {
    program_caption = caption;
}

void message_box(std::string_view text, message_kind kind) {
    present({program_caption.value_or("Message"), std::string(text), kind, question_kind::ok_only});
}

answer ask_question(std::string_view text, question_kind buttons) {
    return present({program_caption.value_or("Question"), std::string(text), message_kind::question, buttons});
}

}  // namespace quorin
