// The one test module that links Qt: the filter "Raise...", whose settings dialog has Help, Save... and Load..., and
// which shows its own About box.
#include <QFormLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <memory>

#include "foundation/errors/exceptions.h"
#include "plugin_calls.h"
#include "sdk/core/plugin.h"
#include "sdk/core/plugin_dll.h"
#include "sdk/dialogs/about_box.h"
#include "sdk/dialogs/settings_dialog.h"

namespace dialogs_module {
namespace {

using mesaform::sdk::about_answer;
using mesaform::sdk::plugin;

constexpr const char* module = "dialogs";

struct raise_settings {
    int32_t amount;
};

class raise_dialog : public mesaform::sdk::settings_dialog {
public:
    // The base gets a writable byte view of the caller's settings and not a copy, so they must
    // outlive the dialog.
    explicit raise_dialog(raise_settings& settings)
        : settings_dialog("Raise", "Raise", 1, 0, std::as_writable_bytes(std::span(&settings, 1))),
          amount_(new QLineEdit) {
        amount_->setValidator(new QIntValidator(-1000, 1000, amount_));
        amount_->setObjectName("amount");
        // The form's widget becomes the parent of the edit field and deletes it, so amount_ is a
        // plain pointer that this class does not free.
        form()->addRow("&Amount:", amount_);
    }

protected:
    // toInt gives 0 for text that is no number, so an empty field is taken as an amount of 0.
    void take_values() override { working_copy<raise_settings>().amount = amount_->text().toInt(); }
    void show_values() override { amount_->setText(QString::number(working_copy<raise_settings>().amount)); }

private:
    QLineEdit* amount_;
};

// The settings block links the methods: About tells its size, InitSettings fills it, UI edits it
// and Run reads it.
class raise : public plugin {
public:
    explicit raise(uint32_t index) : plugin(index, MSF_KIND_FILTER, 1, 0) {}

    void InitSettings(void* block) override { static_cast<raise_settings*>(block)->amount = 2; }

    void About(about_answer& answer) override {
        switch (answer.code()) {
            case MSF_ABOUT_NAME: answer.text("Raise..."); break;
            case MSF_ABOUT_DESCRIPTION: answer.text("Raises every post by the amount chosen"); break;
            case MSF_ABOUT_AUTHOR: answer.text("The Mesaform developers"); break;
            case MSF_ABOUT_DOCUMENTATION: answer.text(".filter\\dialogs\\index.htm"); break;
            case MSF_ABOUT_SHOW_ABOUT_BOX: mesaform::sdk::show_about_box(*this); break;
            // Must be the size of the struct that InitSettings casts the block to; a smaller
            // answer would let it write past the end.
            case MSF_ABOUT_SETTINGS_SIZE: answer.integer(sizeof(raise_settings)); break;
            case MSF_ABOUT_REPLAYABLE: answer.integer(1); break;
            // Other codes are left without an answer.
            default: break;
        }
    }

    void UI(int32_t& result) override {
        raise_dialog dialog(settings<raise_settings>());
        result = dialog.run() ? MSF_DIALOG_RUN : MSF_DIALOG_CANCELLED;
        // Noted as well as returned, so that a test can see how the dialog ended.
        plugin_calls_set_value(module, "dialog result", result);
    }

    void Run() override {
        const float amount = static_cast<float>(settings<raise_settings>().amount);
        mesaform::sdk::doc_heightfield& target = document();
        // The elevation writes lie between begin_modify and end_modify. With the default amount of
        // 2, a post at 5 becomes 7.
        target.begin_modify();
        const int32_t width = target.width();
        const int32_t breadth = target.breadth();
        for (int32_t row = 0; row < breadth; ++row)
            for (int32_t column = 0; column < width; ++column)
                target.set_elevation(column, row, target.elevation(column, row) + amount);
        target.end_modify();
    }
};

class dialogs_dll : public mesaform::sdk::plugin_dll {
public:
    void init() override { plugin_calls_note(module, "init"); }
    void shutdown() override {
        // The note comes first, so it is made even if the base's shutdown throws.
        plugin_calls_note(module, "shutdown");
        plugin_dll::shutdown();
    }
    int32_t count() const override { return 1; }
    std::unique_ptr<plugin> create(uint32_t index) override {
        // Indexes start at 1, and with a count of 1 that is the sole valid one; 0 or 2 throws with
        // the index as its code.
        if (index != 1) throw quorin::code_error{static_cast<int>(index)};
        return std::make_unique<raise>(index);
    }
};

// Runs when the system loads the library, before the host can call into it, so a load is counted
// apart from an init.
[[gnu::constructor]] void on_load() {
    plugin_calls_note(module, "load");
}

}  // namespace
}  // namespace dialogs_module

// Defines the function declared in the sdk's namespace, which is why it stands outside this
// module's own namespaces.
std::unique_ptr<mesaform::sdk::plugin_dll> mesaform::sdk::make_plugin_dll() {
    return std::make_unique<dialogs_module::dialogs_dll>();
}
