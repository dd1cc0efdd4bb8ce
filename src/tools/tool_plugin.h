// What the tools ask of a tool plug-in. The plug-in host, which lives higher up, implements it.
#pragma once

#include <memory>
#include <string>

#include "views/input/pointer_tool.h"

namespace mesaform {

class doc_edit;
class doc_state;
class tool;

class tool_plugin {
public:
    // Two of the codes that `send` may return. Neither event is recorded in the stroke.
    static constexpr int event_ignored = 20;
    static constexpr int event_not_for_replay = 22;

    enum class tool_kind { plain = 0, brush = 1 };

    // As the plug-in declared itself.
    struct traits {
        std::string name;
        tool_kind kind = tool_kind::plain;
        bool takes_right_button = true;
        bool refuses_floating = true;
        bool makes_edit_on_press = false;
    };

    virtual ~tool_plugin() = default;

    virtual traits declared() const = 0;
    virtual void set_tool_id(tool_id id) = 0;

    // Its tool becomes the current one, which loads the module if need be; and ceases to be. The first may throw.
    virtual void take_use() = 0;
    virtual void release_use() = 0;

    // Calls the plug-in with the host's services working on `state`, which may be null. Returns 0 for success.
    virtual int send(doc_state* state, tool_event& event) = 0;

    // The edit that records a stroke, and replays it through the plug-in.
    virtual std::unique_ptr<doc_edit> make_edit(tool& maker, const tool_event& press) = 0;
};

// A stroke's edit that keeps the events its plug-in was sent, each with what the plug-in answered, so that a replay
// knows which of them failed the first time.
class plugin_stroke {
public:
    virtual void record_plugin_event(const tool_event& event, int code) = 0;

protected:
    ~plugin_stroke() = default;
};

}  // namespace mesaform
