// What the plug-ins of the test kit share: their About answers and a record of their inits and shutdowns.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "plugin_calls.h"
#include "sdk/core/plugin.h"

namespace testkit {

inline constexpr const char* module = "testkit";

inline void note(std::string_view event) {
    plugin_calls_note(module, std::string(event).c_str());
}
inline void set_value(std::string_view name, double value) {
    plugin_calls_set_value(module, std::string(name).c_str(), value);
}
// What a test asked of the module, such as the column where a tool is to fail; NaN when it asked nothing.
inline double wanted(std::string_view name) {
    return plugin_calls_value(module, std::string(name).c_str());
}

struct identity {
    const char* name;
    const char* description;
    const char* folder;  // of the documentation
    int32_t settings_size = 0;
    bool replayable = false;
};

template <class Base>
class kit_plugin : public Base {
public:
    kit_plugin(uint32_t index, int32_t kind, int32_t major, int32_t minor, identity who)
        : Base(index, kind, major, minor), who_(who) {}

    void About(mesaform::sdk::about_answer& answer) override {
        if (answer_more(answer)) return;
        switch (answer.code()) {
            case MSF_ABOUT_NAME: answer.text(who_.name); break;
            case MSF_ABOUT_CATEGORY: answer.text(who_.folder); break;
            case MSF_ABOUT_AUTHOR: answer.text("The Mesaform developers"); break;
            case MSF_ABOUT_DOCUMENTATION: answer.text(std::string(".") + who_.folder + "\\testkit\\index.htm"); break;
            case MSF_ABOUT_COPYRIGHT: answer.text("Copyright the Mesaform developers"); break;
            case MSF_ABOUT_COMPANY: answer.text("Mesaform"); break;
            case MSF_ABOUT_DESCRIPTION: answer.text(who_.description); break;
            case MSF_ABOUT_SETTINGS_SIZE: answer.integer(who_.settings_size); break;
            case MSF_ABOUT_REPLAYABLE: answer.integer(who_.replayable ? 1 : 0); break;
            default: break;
        }
    }

    void Init() override { note(std::string("init ") + who_.name); }
    void Shutdown() override { note(std::string("shutdown ") + who_.name); }

protected:
    // For the codes of a kind; true when answered.
    virtual bool answer_more(mesaform::sdk::about_answer&) { return false; }

private:
    identity who_;
};

// Adds `amount` to every post of the document, writing the elevation array directly.
void add_to_every_post(float amount);

}  // namespace testkit
