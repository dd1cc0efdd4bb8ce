// The base of every plug-in object of a module, and the classes of the kinds that have operations of their own.
//
// A plug-in's author derives one class per plug-in, sets its kind and version in the constructor and answers About.
// Whatever an operation throws becomes the export's result: an MSF_ERRCODE as it is, a text (a quorin::string_error or
// a character string) as MSF_FAILED with that text handed to the host, anything else as MSF_FAILED.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "foundation/plugin/plugin_api.h"
#include "sdk/core/heightfield_access.h"

namespace mesaform::sdk {

// Where an About answer goes. A plug-in calls one of the three for a code that it answers and nothing otherwise.
class about_answer {
public:
    about_answer(int32_t code, void* destination, uint32_t length)
        : code_(code), destination_(destination), length_(length) {}

    int32_t code() const { return code_; }

    // At most `length` bytes, never a part of a character, and the terminating zero.
    void text(std::string_view text);
    // One int32_t, whatever the length.
    void integer(int32_t value);
    // The pixels of the toolbar icon.
    void icon(std::span<const uint8_t, MSF_ICON_BYTES> pixels);

    // For a code that was not answered: an integer destination stays as it was, a text one becomes empty.
    void finish();

    // The codes whose answer is an int32_t.
    static bool is_integer_code(int32_t code);

private:
    int32_t code_;
    void* destination_;
    uint32_t length_;
    bool answered_ = false;
};

class plugin {
public:
    plugin(uint32_t index, int32_t kind, int32_t major_version, int32_t minor_version)
        : index_(index), kind_(kind), major_version_(major_version), minor_version_(minor_version) {}
    virtual ~plugin() = default;
    plugin(const plugin&) = delete;
    plugin& operator=(const plugin&) = delete;

    // Writes kind and version.
    virtual void Register(MSF_REGISTRATION& record);
    virtual void Init() {}
    // Fills a zeroed block of the size that About gave with the defaults.
    virtual void InitSettings(void* /*settings*/) {}
    virtual void About(about_answer& answer) = 0;
    virtual void Run() = 0;
    virtual void Shutdown() {}
    // The settings dialog: an MSF_DIALOG_RESULT.
    virtual void UI(int32_t& result) { result = MSF_DIALOG_RUN; }
    // An MSF_HELP_KIND.
    virtual void open_help(int32_t which);
    // Asks the host whether the document has a selection, and refreshes the document's accessor.
    virtual void refresh_selection_state();

    uint32_t index() const { return index_; }
    void set_index(uint32_t index) { index_ = index; }
    int32_t kind() const { return kind_; }
    int32_t major_version() const { return major_version_; }
    int32_t minor_version() const { return minor_version_; }
    bool has_selection() const { return has_selection_ != 0; }
    doc_heightfield& document() { return document_; }

    // The plug-in's settings block. When it has none yet, the host makes one of `size` bytes, which InitSettings
    // fills. Throws
    // MSF_MISSING_HOST_OBJECT when the host has none to give.
    void* settings_block(uint32_t size);
    template <class Settings>
    Settings& settings() {
        return *static_cast<Settings*>(settings_block(sizeof(Settings)));
    }

private:
    uint32_t index_;
    int32_t kind_;
    int32_t major_version_;
    int32_t minor_version_;
    doc_heightfield document_;
    int32_t has_selection_ = 0;
};

// Kind 9. The event's code says what happened; the result is an MSF_ERRCODE or one of MSF_TOOL_RESULT.
class tool_plugin : public plugin {
public:
    using plugin::plugin;
    virtual int32_t ToolEvent(MSF_TOOL_EVENT& event) = 0;
};

// Kinds 4 and 5. The shading itself is done by the module's MesaformPlugin_ShaderProc exports.
class shader_plugin : public plugin {
public:
    using plugin::plugin;
    virtual void ShaderStart(MSF_SHADER_INSTANCE& /*instance*/) {}
    virtual void ShaderStop(MSF_SHADER_INSTANCE& /*instance*/) {}
};

// Kind 10. Every operation succeeds and does nothing unless the format overrides it; the two dialogs answer "run".
class format_plugin : public plugin {
public:
    using plugin::plugin;
    void Run() override {}

    virtual void DescribeReadSettings(void* /*block*/, char* /*text*/, uint32_t /*length*/) {}
    virtual void InitReadSettings(MSF_HF_SESSION* /*session*/, void* /*block*/) {}
    virtual void ByteswapReadSettings(uint32_t /*value*/, void* /*block*/) {}
    virtual void UI_Read(MSF_HF_SESSION* /*session*/, void* /*block*/, int32_t& result) { result = 1; }
    virtual void StartReadSession(const char* /*path*/, void** /*session_word*/) {}
    virtual void StopReadSession(MSF_HF_SESSION* /*session*/) {}
    virtual void ValidateReadSettings(void* /*first*/, void* /*second*/) {}
    virtual void ReadHeader(MSF_HF_SESSION* /*session*/, void* /*block*/) {}
    virtual void DefineNextTileRead(MSF_HF_SESSION* /*session*/, MSF_TILE* /*tile*/, void* /*block*/) {}
    virtual void ReadTile(MSF_HF_SESSION* /*session*/, MSF_TILE* /*tile*/, void* /*block*/) {}

    virtual void DescribeWriteSettings(void* /*block*/, char* /*text*/, uint32_t /*length*/) {}
    virtual void InitWriteSettings(MSF_HF_SESSION* /*session*/, void* /*block*/) {}
    virtual void ByteswapWriteSettings(uint32_t /*value*/, void* /*block*/) {}
    virtual void UI_Write(MSF_HF_SESSION* /*session*/, void* /*block*/, int32_t& result) { result = 1; }
    virtual void StartWriteSession(const char* /*path*/, void** /*session_word*/) {}
    virtual void StopWriteSession(MSF_HF_SESSION* /*session*/) {}
    virtual void ValidateWriteSettings(void* /*first*/, void* /*second*/) {}
    virtual void WriteHeader(MSF_HF_SESSION* /*session*/, void* /*block*/) {}
    virtual void WriteNextTile(MSF_HF_SESSION* /*session*/, MSF_TILE* /*tile*/, void* /*block*/) {}
};

}  // namespace mesaform::sdk
