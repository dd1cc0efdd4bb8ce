/* Modules that a plugins folder must leave out while the scan goes on, written in C++ against the interface header
 * alone, with plain extern "C" exports: nothing stands between what they throw or answer and the host. Each declares
 * two plug-ins, a fine filter "Fine <module>" and, second, the one at fault; which fault is chosen by one define:
 *
 *   FAULTY_THROW_REGISTER  MesaformPlugin_Register throws std::runtime_error("module threw") for the second
 *   FAULTY_THROW_ABOUT     MesaformPlugin_About throws std::runtime_error("module threw") for the second's name
 *   FAULTY_THROW_OTHER     MesaformPlugin_Register throws an int, which is no std::exception
 *   FAULTY_THROW_STRING    MesaformPlugin_Register throws a std::string, which is no std::exception either
 *   FAULTY_THROW_TEXT      MesaformPlugin_Register throws the string literal "module threw"
 *   FAULTY_THROW_CLASS     MesaformPlugin_Register throws a class of its own, derived from nothing
 *   FAULTY_THROW_INIT      MesaformPIDLL_Init throws std::runtime_error("module threw")
 *   FAULTY_THROW_INIT_TEXT MesaformPIDLL_Init throws the string literal "module threw"
 *   FAULTY_LEAK_INIT       MesaformPIDLL_Init allocates a block of 16 bytes tagged "kept" and then throws
 *                          std::runtime_error("module threw"), leaving the block to the host
 *   FAULTY_LEAK_LATER_INIT both are fine and so is registration, but once a test has set
 *                          plugin_calls_value("leaklater", "fail"), MesaformPIDLL_Init allocates a block of 16 bytes
 *                          tagged "later" and throws std::runtime_error("module threw"), leaving the block to the host
 *   FAULTY_KIND            the second registers as kind 999
 *   FAULTY_SETTINGS_SIZE   the second is a filter whose settings size is the define's value
 *   FAULTY_THROW_DEFAULTS  the second is a tool with settings whose MesaformPlugin_InitSettings throws
 *                          std::runtime_error("module threw")
 *   FAULTY_THROW_SHUTDOWN  both are fine, but MesaformPIDLL_Shutdown throws std::runtime_error("module threw")
 *   FAULTY_THROW_USED_SHUTDOWN  both are fine and so is registration, but MesaformPIDLL_Shutdown throws
 *                          std::runtime_error("module threw") after a plug-in of this load was initialised
 *   FAULTY_THROW_USED_SHUTDOWN_TEXT  the same, but what it throws is the string literal "module threw"
 *   FAULTY_NO_ABOUT        the module does not export MesaformPlugin_About at all
 *   FAULTY_THROW_FORMAT    the second is a heightfield format whose MesaformPlugin_About throws
 *                          std::runtime_error("module threw") when asked for its direction
 *   FAULTY_THROW_ICON      the second is a tool whose MesaformPlugin_About throws std::runtime_error("module threw")
 *                          when asked for its toolbar icon
 *   FAULTY_COUNT           as many fine filters as the define's value, the first "Fine <module>" and the others
 *                          "Faulty <module>"
 *   FAULTY_UNJOURNALED     one plain tool "Post Lift", not for a plugins folder to refuse: it does not edit on
 *                          press, yet its press asks begin_modify of slot 1 and, when granted, raises the post by 10;
 *                          it notes the answer as plugin_calls_value("unjournaled", "begin_modify").
 *
 * Each notes "load" and "unload" when the system maps and unmaps it, so that a test sees it unloaded.
 */
#include <cstdint>
#include <stdexcept>
#include <string>

#include "plain_answers.h"
#include "plugin_api.h"
#include "plugin_calls.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

#ifdef FAULTY_THROW_INIT_TEXT
#define FAULTY_THROW_INIT
#endif
#ifdef FAULTY_THROW_USED_SHUTDOWN_TEXT
#define FAULTY_THROW_USED_SHUTDOWN
#endif

namespace {

const MSF_HOST_TABLE* host = nullptr;
[[maybe_unused]] bool used = false;  // in this load

#if defined(FAULTY_UNJOURNALED)
constexpr uint32_t plugin_count = 1;
#elif defined(FAULTY_COUNT)
constexpr uint32_t plugin_count = FAULTY_COUNT;
#else
constexpr uint32_t plugin_count = 2;
#endif

bool is_index(uint32_t index) {
    return index >= 1 && index <= plugin_count;
}

void lift_post(const MSF_TOOL_EVENT& event) {
    if (!event.position.inside) return;
    const MSF_ERRCODE granted = host->begin_modify(MSF_DOCUMENT_SLOT);
    plugin_calls_set_value(MODULE_NAME, "begin_modify", granted);
    if (granted != MSF_OK) return;
    float elevation = 0;
    host->get_elevation(MSF_DOCUMENT_SLOT, event.position.column, event.position.row, &elevation);
    host->set_elevation(MSF_DOCUMENT_SLOT, event.position.column, event.position.row, elevation + 10);
    host->end_modify(MSF_DOCUMENT_SLOT);
}

[[maybe_unused]] void throw_fault() {
#if defined(FAULTY_THROW_OTHER)
    throw 42;
#elif defined(FAULTY_THROW_STRING)
    throw std::string("module threw");
#elif defined(FAULTY_THROW_TEXT) || defined(FAULTY_THROW_INIT_TEXT) || defined(FAULTY_THROW_USED_SHUTDOWN_TEXT)
    throw "module threw";
#elif defined(FAULTY_THROW_CLASS)
    struct own_fault {
        int code;
    };
    throw own_fault{42};
#else
    throw std::runtime_error("module threw");
#endif
}

__attribute__((constructor)) void mapped() {
    plugin_calls_note(MODULE_NAME, "load");
}

__attribute__((destructor)) void unmapped() {
    plugin_calls_note(MODULE_NAME, "unload");
}

}  // namespace

EXPORT MSF_ERRCODE MesaformPIDLL_Init(const MSF_HOST_TABLE* table, int32_t* count) {
#ifdef FAULTY_LEAK_INIT
    table->alloc_block(16, "kept");
#endif
#if defined(FAULTY_THROW_INIT) || defined(FAULTY_LEAK_INIT)
    throw_fault();
#endif
#ifdef FAULTY_LEAK_LATER_INIT
    if (plugin_calls_value(MODULE_NAME, "fail") == 1) {
        table->alloc_block(16, "later");
        throw_fault();
    }
#endif
    host = table;
    *count = static_cast<int32_t>(plugin_count);
    return MSF_OK;
}

EXPORT void MesaformPIDLL_Shutdown() {
#if defined(FAULTY_THROW_SHUTDOWN)
    throw std::runtime_error("module threw");
#elif defined(FAULTY_THROW_USED_SHUTDOWN)
    if (used) throw_fault();
#endif
}

EXPORT MSF_ERRCODE MesaformPlugin_Register(uint32_t index, MSF_REGISTRATION* record) {
    if (!is_index(index)) return MSF_BAD_INDEX;
    record->kind = MSF_KIND_FILTER;
    record->major_version = 1;
    record->minor_version = 0;
#if defined(FAULTY_UNJOURNALED)
    record->kind = MSF_KIND_TOOL;
#elif defined(FAULTY_THROW_REGISTER) || defined(FAULTY_THROW_OTHER) || defined(FAULTY_THROW_STRING) || \
    defined(FAULTY_THROW_TEXT) || defined(FAULTY_THROW_CLASS)
    if (index == 2) throw_fault();
#elif defined(FAULTY_KIND)
    if (index == 2) record->kind = static_cast<MSF_PLUGIN_KIND>(999);
#elif defined(FAULTY_THROW_DEFAULTS)
    if (index == 2) record->kind = MSF_KIND_TOOL;
#elif defined(FAULTY_THROW_FORMAT)
    if (index == 2) record->kind = MSF_KIND_HEIGHTFIELD_FORMAT;
#elif defined(FAULTY_THROW_ICON)
    if (index == 2) record->kind = MSF_KIND_TOOL;
#endif
    return MSF_OK;
}

EXPORT MSF_ERRCODE MesaformPlugin_Init(uint32_t index) {
    used = true;
    return is_index(index) ? MSF_OK : MSF_BAD_INDEX;
}

EXPORT void MesaformPlugin_Shutdown(uint32_t) {}

EXPORT MSF_ERRCODE MesaformPlugin_Run(uint32_t index) {
    return is_index(index) ? MSF_OK : MSF_BAD_INDEX;
}

EXPORT MSF_ERRCODE MesaformPlugin_InitSettings(uint32_t index, void*) {
#ifdef FAULTY_THROW_DEFAULTS
    if (index == 2) throw std::runtime_error("module threw");
#endif
    return is_index(index) ? MSF_OK : MSF_BAD_INDEX;
}

#ifndef FAULTY_NO_ABOUT
EXPORT MSF_ERRCODE MesaformPlugin_About(uint32_t index, int32_t code, void* destination, uint32_t length) {
    if (!is_index(index)) return MSF_BAD_INDEX;
    switch (code) {
        case MSF_ABOUT_NAME:
#ifdef FAULTY_THROW_ABOUT
            if (index == 2) throw std::runtime_error("module threw");
#endif
#ifdef FAULTY_UNJOURNALED
            answer_text(destination, length, "Post Lift");
#else
            answer_text(destination, length, index == 1 ? "Fine " MODULE_NAME : "Faulty " MODULE_NAME);
#endif
            break;
        case MSF_ABOUT_SETTINGS_SIZE:
#if defined(FAULTY_SETTINGS_SIZE)
            answer_integer(destination, index == 2 ? FAULTY_SETTINGS_SIZE : 0);
#elif defined(FAULTY_THROW_DEFAULTS)
            answer_integer(destination, index == 2 ? 4 : 0);
#else
            answer_integer(destination, 0);
#endif
            break;
#ifdef FAULTY_THROW_FORMAT
        case MSF_ABOUT_DIRECTION:
            if (index == 2) throw std::runtime_error("module threw");
            break;
#endif
#ifdef FAULTY_THROW_ICON
        case MSF_ABOUT_TOOLBAR_ICON:
            if (index == 2) throw std::runtime_error("module threw");
            break;
#endif
        case MSF_ABOUT_TOOL_TYPE: answer_integer(destination, MSF_TOOL_TYPE_PLAIN); break;
        case MSF_ABOUT_TOOL_TAKES_RIGHT_BUTTON: answer_integer(destination, 0); break;
        case MSF_ABOUT_TOOL_EDITS_ON_PRESS: answer_integer(destination, 0); break;
        case MSF_ABOUT_REPLAYABLE: answer_integer(destination, 0); break;
        default: answer_text(destination, length, "");
    }
    return MSF_OK;
}
#endif

EXPORT MSF_ERRCODE MesaformPlugin_ToolEvent(MSF_TOOL_EVENT* event) {
    if (event->code == MSF_TOOL_LEFT_DOWN || event->code == MSF_TOOL_LEFT_DRAG) lift_post(*event);
    return MSF_OK;
}
