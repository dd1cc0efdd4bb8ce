// Collects a description for a window with tab stops: the spaces that align a line's columns become one tab.
#pragma once

#include <string>

#include "foundation/text/stream.h"

namespace quorin {

class report_stream : public stream {
public:
    explicit report_stream(std::string& text) : text_(text) {}

    void put(std::string_view line) override;
    void end_line() override { text_ += "\r\n"; }

private:
    std::string& text_;
};

}  // namespace quorin
