// The exports of every module built on the SDK. Each finds the plug-in object of its index and calls one operation;
// nothing thrown leaves the module.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/errors/exceptions.h"
#include "foundation/plugin/plugin_api.h"
#include "foundation/text/encoding.h"
#include "sdk/core/host_table.h"
#include "sdk/core/plugin.h"
#include "sdk/core/plugin_dll.h"

// C linkage keeps the names unmangled, and default visibility exports them even from a build that
// hides its symbols.
#define MSF_SDK_EXPORT extern "C" __attribute__((visibility("default")))

namespace mesaform::sdk {
namespace {

// The host reports this text in place of its own. It takes at most MSF_ERROR_TEXT_LENGTH characters.
void hand_error_text(std::string_view text) noexcept {
    try {
        // A host without this entry is passed over. The cut text is copied into a string because a
        // string_view need not end in the zero that c_str() promises.
        if (const auto set_error_text = find_entry<&MSF_HOST_TABLE::set_error_text>())
            set_error_text(std::string(quorin::cut_utf8(text, MSF_ERROR_TEXT_LENGTH)).c_str());
    } catch (...) {
        // Without room for the copy the host reports its own text.
    }
}

// Runs the work and turns whatever it throws into a result code. Work can therefore refuse by
// throwing an MSF_ERRCODE, which comes back unchanged, while a thrown text goes to the host and
// the code becomes MSF_FAILED.
template <class Work>
MSF_ERRCODE guarded(Work&& work) noexcept {
    try {
        work();
        return MSF_OK;
    } catch (MSF_ERRCODE code) {
        return code;
    } catch (const quorin::string_error& error) {
        hand_error_text(error.text);
    } catch (const char* text) {
        // A null pointer can be thrown as const char* too, and a string_view must not be built
        // from it.
        if (text) hand_error_text(text);
    } catch (...) {
    }
    // Reached after a text was handed over and after an exception of unknown type, which leaves no
    // text.
    return MSF_FAILED;
}

// Indices count from 1. With three usable plug-ins 1 to 3 pass, while 0 and 4 fail. A negative
// count is raised to 0 before the cast, since -1 would become 4294967295 and let nearly every
// index through.
bool is_known_index(uint32_t index) {
    return index != 0 && index <= static_cast<uint32_t>(std::max<int32_t>(module_plugin_dll().usable_count(), 0));
}

// The common path of the per-plug-in exports: check the index, find the object, run the work under
// guarded(). The work is not called for an unknown index.
template <class Work>
MSF_ERRCODE with_plugin(uint32_t index, Work&& work) noexcept {
    try {
        // This check has a try of its own because it runs before guarded(), and an exception
        // leaving a noexcept function ends the process.
        if (!is_known_index(index)) return MSF_BAD_INDEX;
    } catch (...) {
        return MSF_FAILED;
    }
    // The lookup sits inside the guarded work, so that a throw from plugin_at() becomes a code as
    // well.
    return guarded([&] { work(module_plugin_dll().plugin_at(index)); });
}

// A plug-in of another kind runs the format base's defaults: nothing, and "run" from a dialog.
template <class Work>
MSF_ERRCODE with_format(uint32_t index, Work&& work) noexcept {
    return with_plugin(index, [&](plugin& object) {
        // When the cast gives null the work is skipped and the caller still gets MSF_OK, so the
        // host can't tell this from a format that did nothing.
        if (auto* const format = dynamic_cast<format_plugin*>(&object)) work(*format);
    });
}

template <class Work>
MSF_ERRCODE with_format_dialog(uint32_t index, int32_t* result, Work&& work) noexcept {
    // Tested before the index, so a null result together with a bad index answers
    // MSF_NULL_POINTER. With a bad index alone, *result stays as the caller left it.
    if (!result) return MSF_NULL_POINTER;
    return with_plugin(index, [&](plugin& object) {
        if (auto* const format = dynamic_cast<format_plugin*>(&object)) {
            // The format gets *result by reference and writes its answer straight into the host's
            // variable.
            work(*format, *result);
        } else {
            *result = 1;
        }
    });
}

}  // namespace
}  // namespace mesaform::sdk

using namespace mesaform::sdk;

// The module

MSF_SDK_EXPORT MSF_ERRCODE MesaformPIDLL_Init(const MSF_HOST_TABLE* table, int32_t* count) {
    // The table is stored first because the level check is not given it as an argument. It stays
    // stored when the level is refused.
    set_host_table(table);
    if (!check_host_api_level(MSF_API_LEVEL_SDK)) return MSF_NOT_AVAILABLE;
    if (!count) return MSF_NULL_POINTER;
    return guarded([&] {
        plugin_dll& registry = module_plugin_dll();
        // init() must come before the count is taken. If it throws, *count is not written.
        registry.init();
        *count = static_cast<int16_t>(registry.usable_count());
    });
}

MSF_SDK_EXPORT void MesaformPIDLL_Shutdown() {
    // The export has no result, so the code is dropped, but guarded() still keeps exceptions from
    // reaching the host.
    guarded([] { module_plugin_dll().shutdown(); });
}

// Each plug-in

MSF_SDK_EXPORT MSF_ERRCODE MesaformPlugin_Register(uint32_t index, MSF_REGISTRATION* record) {
    return with_plugin(index, [&](plugin& object) {
        // These checks run inside the work, so a bad index is reported ahead of a null record. The
        // thrown codes come back through guarded() as the export's result.
        if (!record) throw MSF_NULL_POINTER;
        // The size must match exactly, and it is compared before the plug-in writes to the record.
        if (record->size != MSF_REGISTRATION_SIZE) throw MSF_RECORD_TOO_SMALL;
        object.Register(*record);
    });
}

MSF_SDK_EXPORT MSF_ERRCODE MesaformPlugin_Init(uint32_t index) {
    return with_plugin(index, [&](plugin& object) {
        // The object learns its index before Init(), so that Init() can already use it.
        object.set_index(index);
        object.Init();
    });
}

MSF_SDK_EXPORT MSF_ERRCODE MesaformPlugin_About(uint32_t index, int32_t code, void* destination, uint32_t length) {
    return with_plugin(index, [&](plugin& object) {
        about_answer answer(code, destination, length);
        object.About(answer);
        // Reached only when About() returns normally. If it throws, the answer is left unfinished
        // and the error code is returned.
        answer.finish();
    });
}

MSF_SDK_EXPORT MSF_ERRCODE MesaformPlugin_UI(uint32_t index, int32_t* result) {
    if (!result) return MSF_NULL_POINTER;
    // Nothing is stored in *result here beforehand, so its value after the call is up to UI().
    return with_plugin(index, [&](plugin& object) { object.UI(*result); });
}

MSF_SDK_EXPORT MSF_ERRCODE MesaformPlugin_Run(uint32_t index) {
    return with_plugin(index, [](plugin& object) { object.Run(); });
}

MSF_SDK_EXPORT void MesaformPlugin_Shutdown(uint32_t index) {
    // As with the module's shutdown, a failure is swallowed because there is no result to carry
    // it.
    with_plugin(index, [](plugin& object) { object.Shutdown(); });
}

MSF_SDK_EXPORT MSF_ERRCODE MesaformPlugin_InitSettings(uint32_t index, void* settings) {
    // Unlike in MesaformPlugin_Register, the pointer is tested first, so null settings win over a
    // bad index.
    if (!settings) return MSF_NULL_POINTER;
    return with_plugin(index, [&](plugin& object) { object.InitSettings(settings); });
}

MSF_SDK_EXPORT MSF_ERRCODE MesaformPlugin_ToolEvent(MSF_TOOL_EVENT* event) {
    // The index is taken from the event itself, so the pointer has to be tested before
    // with_plugin() is called.
    if (!event) return MSF_NULL_POINTER;
    // Stays MSF_OK when the plug-in is not a tool, so such a plug-in accepts the event without
    // acting on it.
    int32_t answer = MSF_OK;
    const MSF_ERRCODE result = with_plugin(event->plugin_index, [&](plugin& object) {
        if (auto* const tool = dynamic_cast<tool_plugin*>(&object)) answer = tool->ToolEvent(*event);
    });
    // Two results meet here. A bad index or an exception wins, and otherwise the tool's own return
    // value is passed on as the code.
    return result != MSF_OK ? result : static_cast<MSF_ERRCODE>(answer);
}

MSF_SDK_EXPORT MSF_ERRCODE MesaformPlugin_ShaderStart(uint32_t index, MSF_SHADER_INSTANCE* instance) {
    if (!instance) return MSF_NULL_POINTER;
    return with_plugin(index, [&](plugin& object) {
        // A plug-in that is not a shader is passed over and the host gets MSF_OK.
        if (auto* const shader = dynamic_cast<shader_plugin*>(&object)) shader->ShaderStart(*instance);
    });
}

MSF_SDK_EXPORT MSF_ERRCODE MesaformPlugin_ShaderStop(uint32_t index, MSF_SHADER_INSTANCE* instance) {
    if (!instance) return MSF_NULL_POINTER;
    return with_plugin(index, [&](plugin& object) {
        if (auto* const shader = dynamic_cast<shader_plugin*>(&object)) shader->ShaderStop(*instance);
    });
}

// Heightfield formats: reading

MSF_SDK_EXPORT MSF_ERRCODE MesaformPlugin_DescribeReadSettings(uint32_t index, void* block, char* text,
                                                               uint32_t length) {
    // The pointers and the length go on as they come, nulls included. The same holds for the other
    // format exports, apart from the dialogs' result pointer.
    return with_format(index, [&](format_plugin& format) { format.DescribeReadSettings(block, text, length); });
}

MSF_SDK_EXPORT MSF_ERRCODE MesaformPlugin_InitReadSettings(uint32_t index, MSF_HF_SESSION* session, void* block) {
    return with_format(index, [&](format_plugin& format) { format.InitReadSettings(session, block); });
}

MSF_SDK_EXPORT MSF_ERRCODE MesaformPlugin_ByteswapReadSettings(uint32_t index, uint32_t value, void* block) {
    return with_format(index, [&](format_plugin& format) { format.ByteswapReadSettings(value, block); });
}

MSF_SDK_EXPORT MSF_ERRCODE MesaformPlugin_UI_Read(uint32_t index, MSF_HF_SESSION* session, void* block,
                                                  int32_t* result) {
    // The lambda only reorders the arguments. with_format_dialog() has already tested result and
    // supplies 1 when the plug-in is not a format.
    return with_format_dialog(index, result,
                              [&](format_plugin& format, int32_t& answer) { format.UI_Read(session, block, answer); });
}

MSF_SDK_EXPORT MSF_ERRCODE MesaformPlugin_StartReadSession(uint32_t index, const char* path, void** session_word) {
    // For a plug-in that is not a format *session_word is left untouched, although the answer is
    // MSF_OK.
    return with_format(index, [&](format_plugin& format) { format.StartReadSession(path, session_word); });
}

MSF_SDK_EXPORT MSF_ERRCODE MesaformPlugin_StopReadSession(uint32_t index, MSF_HF_SESSION* session) {
    return with_format(index, [&](format_plugin& format) { format.StopReadSession(session); });
}

MSF_SDK_EXPORT MSF_ERRCODE MesaformPlugin_ValidateReadSettings(uint32_t index, void* first, void* second) {
    return with_format(index, [&](format_plugin& format) { format.ValidateReadSettings(first, second); });
}

MSF_SDK_EXPORT MSF_ERRCODE MesaformPlugin_ReadHeader(uint32_t index, MSF_HF_SESSION* session, void* block) {
    return with_format(index, [&](format_plugin& format) { format.ReadHeader(session, block); });
}

MSF_SDK_EXPORT MSF_ERRCODE MesaformPlugin_DefineNextTileRead(uint32_t index, MSF_HF_SESSION* session, MSF_TILE* tile,
                                                             void* block) {
    // The tile is passed by pointer, so a format can change the host's own record. If the plug-in
    // is not a format, the tile comes back as it was.
    return with_format(index, [&](format_plugin& format) { format.DefineNextTileRead(session, tile, block); });
}

MSF_SDK_EXPORT MSF_ERRCODE MesaformPlugin_ReadTile(uint32_t index, MSF_HF_SESSION* session, MSF_TILE* tile,
                                                   void* block) {
    return with_format(index, [&](format_plugin& format) { format.ReadTile(session, tile, block); });
}

// Heightfield formats: writing

MSF_SDK_EXPORT MSF_ERRCODE MesaformPlugin_DescribeWriteSettings(uint32_t index, void* block, char* text,
                                                                uint32_t length) {
    return with_format(index, [&](format_plugin& format) { format.DescribeWriteSettings(block, text, length); });
}

MSF_SDK_EXPORT MSF_ERRCODE MesaformPlugin_InitWriteSettings(uint32_t index, MSF_HF_SESSION* session, void* block) {
    return with_format(index, [&](format_plugin& format) { format.InitWriteSettings(session, block); });
}

MSF_SDK_EXPORT MSF_ERRCODE MesaformPlugin_ByteswapWriteSettings(uint32_t index, uint32_t value, void* block) {
    return with_format(index, [&](format_plugin& format) { format.ByteswapWriteSettings(value, block); });
}

MSF_SDK_EXPORT MSF_ERRCODE MesaformPlugin_UI_Write(uint32_t index, MSF_HF_SESSION* session, void* block,
                                                   int32_t* result) {
    // Follows the same path as the read dialog. An exception from UI_Write() leaves *result as the
    // format last set it.
    return with_format_dialog(index, result,
                              [&](format_plugin& format, int32_t& answer) { format.UI_Write(session, block, answer); });
}

MSF_SDK_EXPORT MSF_ERRCODE MesaformPlugin_StartWriteSession(uint32_t index, const char* path, void** session_word) {
    return with_format(index, [&](format_plugin& format) { format.StartWriteSession(path, session_word); });
}

MSF_SDK_EXPORT MSF_ERRCODE MesaformPlugin_StopWriteSession(uint32_t index, MSF_HF_SESSION* session) {
    return with_format(index, [&](format_plugin& format) { format.StopWriteSession(session); });
}

MSF_SDK_EXPORT MSF_ERRCODE MesaformPlugin_ValidateWriteSettings(uint32_t index, void* first, void* second) {
    return with_format(index, [&](format_plugin& format) { format.ValidateWriteSettings(first, second); });
}

MSF_SDK_EXPORT MSF_ERRCODE MesaformPlugin_WriteHeader(uint32_t index, MSF_HF_SESSION* session, void* block) {
    return with_format(index, [&](format_plugin& format) { format.WriteHeader(session, block); });
}

MSF_SDK_EXPORT MSF_ERRCODE MesaformPlugin_WriteNextTile(uint32_t index, MSF_HF_SESSION* session, MSF_TILE* tile,
                                                        void* block) {
    // A refusal thrown while writing a tile becomes this call's result. No session is closed here,
    // so stopping it takes a separate call.
    return with_format(index, [&](format_plugin& format) { format.WriteNextTile(session, tile, block); });
}
