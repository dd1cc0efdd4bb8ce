// One filter that adds one to every post of the selection.
#include <memory>

#include "sdk/core/plugin.h"
#include "sdk/core/plugin_dll.h"
#include "sdk/core/selection_helpers.h"

namespace {

class add_one : public mesaform::sdk::plugin {
public:
    explicit add_one(uint32_t index) : plugin(index, MSF_KIND_FILTER, 1, 0) {}
    void About(mesaform::sdk::about_answer& answer) override {
        // Answers only the name; a request with another code leaves the answer untouched here.
        if (answer.code() == MSF_ABOUT_NAME) answer.text("Add One");
    }
    void Run() override {
        refresh_selection_state();
        mesaform::sdk::doc_heightfield& doc = document();
        const MSF_RECT r = doc.region();
        doc.begin_modify();
        // Right and bottom belong to the region: one from column 3 to 5 takes 3, 4 and 5.
        for (int32_t row = r.top; row <= r.bottom; ++row) {
            for (int32_t column = r.left; column <= r.right; ++column) {
                const float old = doc.elevation(column, row);
                // The helper gets the old elevation and the raised one, 7 and 8 for a post at 7; a
                // nonzero answer leaves Run as a thrown MSF_ERRCODE.
                if (const MSF_ERRCODE e =
                        mesaform::sdk::blend_by_selection(MSF_DOCUMENT_SLOT, old, old + 1, column, row))
                    throw e;
            }
        }
        doc.end_modify();
    }
};

class registry : public mesaform::sdk::plugin_dll {
public:
    int32_t count() const override { return 1; }
    // The index picks nothing, because count() declares a single plug-in.
    std::unique_ptr<mesaform::sdk::plugin> create(uint32_t index) override { return std::make_unique<add_one>(index); }
};

}  // namespace

std::unique_ptr<mesaform::sdk::plugin_dll> mesaform::sdk::make_plugin_dll() {
    return std::make_unique<registry>();
}
