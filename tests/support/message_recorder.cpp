/*
 * Puts its own presenter in place of the program's, notes each message box and answers from a
 * queue, first in, first out. The presenter holds a pointer to this object, so the destructor
 * hands the old one back.
 */
#include "support/message_recorder.h"

#include <gtest/gtest.h>

namespace test {

message_recorder::message_recorder()
    : previous_(quorin::set_message_presenter([this](const quorin::message& box) { return record(box); })) {}

message_recorder::~message_recorder() {
    quorin::set_message_presenter(std::move(previous_));
}

std::vector<std::string> message_recorder::texts() const {
    std::vector<std::string> texts;
    for (const quorin::message& box : messages_) texts.push_back(box.text);
    return texts;
}

quorin::answer message_recorder::record(const quorin::message& box) {
    messages_.push_back(box);
    // A box with only an OK button takes no answer from the queue, so tests queue answers for real
    // questions alone.
    if (box.buttons == quorin::question_kind::ok_only) return quorin::answer::yes;
    if (answers_.empty()) {
        ADD_FAILURE() << "unexpected question: " << box.text;
        return quorin::answer::cancel;
    }
    const quorin::answer reply = answers_.front();
    answers_.pop_front();
    return reply;
}

}  // namespace test
