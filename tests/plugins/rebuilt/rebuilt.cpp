// rebuilt.mtf, built twice: the second build (REBUILT_BONUS 100) adds 100 more than the first wherever it adds, as a
// new build copied over an installed module does something else. "Add" adds its amount to every post of the
// selection, the tool "Nudge" adds 1 at the post pressed and the brush "Smear" its dab's mask. Beside them, what the
// user sees of a module: the tool "Fling" throws a text at every press, none of the tools has an icon, only Nudge a
// description, and the inputter "Probe Inputter" has a word of the kind inside its name.
#include <memory>

#include "sdk/core/plugin.h"
#include "sdk/core/plugin_dll.h"
#include "sdk/core/selection_helpers.h"

#ifndef REBUILT_BONUS
// Applies only when the build sets no value of its own, so a plain compile gives a bonus of 0.
#define REBUILT_BONUS 0
#endif

namespace {

using mesaform::sdk::about_answer;
using mesaform::sdk::plugin;
using mesaform::sdk::tool_plugin;

constexpr float bonus = REBUILT_BONUS;

// Layout of the settings block: About reports its size, InitSettings fills it and Run reads it
// back, so all three must keep using this one type.
struct add_settings {
    float amount;
};

class add_filter : public plugin {
public:
    explicit add_filter(uint32_t index) : plugin(index, MSF_KIND_FILTER, 1, 0) {}
    void About(about_answer& answer) override {
        switch (answer.code()) {
            case MSF_ABOUT_NAME: answer.text("Add"); break;
            case MSF_ABOUT_SETTINGS_SIZE: answer.integer(sizeof(add_settings)); break;
            case MSF_ABOUT_REPLAYABLE: answer.integer(1); break;
            default: break;
        }
    }
    void InitSettings(void* block) override { static_cast<add_settings*>(block)->amount = 5; }
    void Run() override {
        // The bonus is added here and not in InitSettings, so both builds store the same default
        // of 5, while Run adds 5 in one and 105 in the other.
        const float amount = settings<add_settings>().amount + bonus;
        refresh_selection_state();
        auto& doc = document();
        const MSF_RECT r = doc.region();
        doc.begin_modify();
        // Both bounds are inclusive: top 2 and bottom 4 visit three rows, and a region whose
        // bottom lies above its top visits none.
        for (int32_t row = r.top; row <= r.bottom; ++row)
            for (int32_t column = r.left; column <= r.right; ++column) {
                const float old = doc.elevation(column, row);
                // The helper gets the old height and the fully raised one; any nonzero code it
                // returns is thrown as an MSF_ERRCODE and ends the loop.
                if (MSF_ERRCODE e =
                        mesaform::sdk::blend_by_selection(MSF_DOCUMENT_SLOT, old, old + amount, column, row))
                    throw e;
            }
        doc.end_modify();
    }
};

// A tool without an icon; `description` may be null.
class bare_tool : public tool_plugin {
public:
    // Only the pointers are kept, so both texts must outlive the tool; the derived classes pass
    // string literals, which do.
    bare_tool(uint32_t index, const char* name, const char* description, int32_t type)
        : tool_plugin(index, MSF_KIND_TOOL, 1, 0), name_(name), description_(description), type_(type) {}
    void About(about_answer& answer) override {
        switch (answer.code()) {
            case MSF_ABOUT_NAME: answer.text(name_); break;
            case MSF_ABOUT_DESCRIPTION:
                // With a null description the question is left unanswered, just as an unknown code
                // is.
                if (description_) answer.text(description_);
                break;
            case MSF_ABOUT_TOOL_TYPE: answer.integer(type_); break;
            case MSF_ABOUT_TOOL_EDITS_ON_PRESS: answer.integer(1); break;
            default: break;
        }
    }
    // Nothing to do here, as the derived tools do their work in ToolEvent.
    void Run() override {}

private:
    const char* name_;
    const char* description_;
    int32_t type_;
};

class nudge_tool : public bare_tool {
public:
    explicit nudge_tool(uint32_t index)
        : bare_tool(index, "Nudge", "Raises the post that is pressed", MSF_TOOL_TYPE_PLAIN) {}
    int32_t ToolEvent(MSF_TOOL_EVENT& event) override {
        if (event.code == MSF_TOOL_HOVER) return MSF_TOOL_EVENT_IGNORED;
        // A press outside is still answered with MSF_OK, but no post is read or written.
        if (event.code != MSF_TOOL_LEFT_DOWN || !event.position.inside) return MSF_OK;
        auto& doc = document();
        const MSF_POINTER_POSITION& at = event.position;
        doc.begin_modify();
        // A post at 10 becomes 11, or 111 with a bonus of 100.
        doc.set_elevation(at.column, at.row, doc.elevation(at.column, at.row) + 1 + bonus);
        doc.end_modify();
        return MSF_OK;
    }
};

class smear_tool : public bare_tool {
public:
    explicit smear_tool(uint32_t index) : bare_tool(index, "Smear", nullptr, MSF_TOOL_TYPE_BRUSH) {}
    int32_t ToolEvent(MSF_TOOL_EVENT& event) override {
        if (event.code == MSF_TOOL_HOVER) return MSF_TOOL_EVENT_IGNORED;
        // The dab block arrives through the untyped second argument, so it is cast only after the
        // event code and a null check.
        if (event.code != MSF_TOOL_BRUSH_DAB || !event.second_argument) return MSF_OK;
        const auto& dab = *static_cast<const MSF_DAB_BLOCK*>(event.second_argument);
        // Rows count from 0 relative to the dab, last one included: first 3 and last 5 give rows 0
        // to 2.
        for (int32_t row = 0; row <= dab.last_mask_row - dab.first_mask_row; ++row) {
            // Strides are in bytes, hence the step through a char pointer before the cast back to
            // float. Mask and elevations each have their own stride, so their rows may differ in
            // length.
            const auto* mask =
                reinterpret_cast<const float*>(reinterpret_cast<const char*>(dab.mask_cell) + row * dab.mask_stride);
            auto* posts =
                reinterpret_cast<float*>(reinterpret_cast<char*>(dab.elevations) + row * dab.elevation_stride);
            for (int32_t column = 0; column <= dab.last_mask_column - dab.first_mask_column; ++column) {
                // A mask value of 0.5 raises the post by 0.5, or by 50.5 with a bonus of 100.
                posts[column] += mask[column] * (1 + bonus);
                // The extremes are only ever widened. These are two separate tests because one
                // post can be both the new lowest and the new highest.
                if (posts[column] < *dab.lowest) *dab.lowest = posts[column];
                if (posts[column] > *dab.highest) *dab.highest = posts[column];
            }
        }
        return MSF_OK;
    }
};

class fling_tool : public bare_tool {
public:
    explicit fling_tool(uint32_t index) : bare_tool(index, "Fling", nullptr, MSF_TOOL_TYPE_PLAIN) {}
    int32_t ToolEvent(MSF_TOOL_EVENT& event) override {
        // Throws a const char*, not the MSF_ERRCODE that add_filter and registry throw, so a
        // handler for one type does not catch the other.
        if (event.code == MSF_TOOL_LEFT_DOWN) throw "Fling has nothing to throw.";
        if (event.code == MSF_TOOL_HOVER) return MSF_TOOL_EVENT_IGNORED;
        return MSF_OK;
    }
};

class probe_inputter : public plugin {
public:
    explicit probe_inputter(uint32_t index) : plugin(index, MSF_KIND_INPUTTER, 1, 0) {}
    void About(about_answer& answer) override {
        if (answer.code() == MSF_ABOUT_NAME) answer.text("Probe Inputter");
    }
    void Run() override {}
};

class registry : public mesaform::sdk::plugin_dll {
public:
    // Must match the cases in create, which number the plugins from 1; a new plugin needs both
    // changed.
    int32_t count() const override { return 5; }
    std::unique_ptr<plugin> create(uint32_t index) override {
        switch (index) {
            case 1: return std::make_unique<add_filter>(index);
            case 2: return std::make_unique<nudge_tool>(index);
            case 3: return std::make_unique<smear_tool>(index);
            case 4: return std::make_unique<fling_tool>(index);
            case 5: return std::make_unique<probe_inputter>(index);
            // Index 0 or 6 ends up here.
            default: throw MSF_BAD_INDEX;
        }
    }
};

}  // namespace

// Defined outside the unnamed namespace because the SDK declares it and must be able to link to
// it; registry itself stays local to this file.
std::unique_ptr<mesaform::sdk::plugin_dll> mesaform::sdk::make_plugin_dll() {
    return std::make_unique<registry>();
}
