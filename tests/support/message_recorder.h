// Stands in for the user at every message box, for as long as it lives.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "foundation/errors/message_box.h"

namespace test {

class message_recorder {
public:
    message_recorder();
    ~message_recorder();
    message_recorder(const message_recorder&) = delete;
    message_recorder& operator=(const message_recorder&) = delete;

    // Queues the answer to the next question. A question that finds none fails the test.
    void will_answer(quorin::answer reply) { answers_.push_back(reply); }
    // Takes back the answers that no question has had.
    void forget_answers() { answers_.clear(); }

    const std::vector<quorin::message>& messages() const { return messages_; }
    std::vector<std::string> texts() const;
    void clear() { messages_.clear(); }

private:
    quorin::answer record(const quorin::message& box);

    std::vector<quorin::message> messages_;
    std::deque<quorin::answer> answers_;
    quorin::message_presenter previous_;
};

}  // namespace test
