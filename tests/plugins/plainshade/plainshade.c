/* Two shaders written in C against the interface header alone: the colorizer "Red", which paints everything red (or,
 * when a test asks, traces a ray of its own through the host and takes its colour), and the bumpmapper "Tilt...",
 * which tilts the surface towards +x by its angle (45 degrees unless its settings say otherwise; a start with more
 * than 180 degrees fails). Built with PLAINSHADE_RED_ONLY it holds only "Red", as a second module that declares it
 * again. Once a test has set plugin_calls_value("plainshade", "fail") to 1, its initialisation allocates a block of 16
 * bytes tagged "later" and fails, leaving the block to the host. */
#include <math.h>
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "plugin_api.h"
#include "plain_answers.h"
#include "plugin_calls.h"

#ifdef PLAINSHADE_RED_ONLY
#define MODULE_NAME "redtwin"
#define SHADER_COUNT 1
#else
#define MODULE_NAME "plainshade"
#define SHADER_COUNT 2
#endif

#define EXPORT __attribute__((visibility("default")))

enum { red_index = 1, tilt_index = 2 };

typedef struct tilt_settings {
    float angle; /* degrees from straight up, towards +x */
} tilt_settings;

static const MSF_HOST_TABLE* host;

static int is_index(uint32_t index) {
    return index >= 1 && index <= SHADER_COUNT;
}

__attribute__((constructor)) static void on_load(void) {
    plugin_calls_note(MODULE_NAME, "load");
}

__attribute__((destructor)) static void on_unload(void) {
    plugin_calls_note(MODULE_NAME, "unload");
}

EXPORT MSF_ERRCODE MesaformPIDLL_Init(const MSF_HOST_TABLE* table, int32_t* count) {
    host = table;
    /* Level 12: the table reaches to the entry at byte 296. */
    if (!table || table->size < 4 * 74 + 4) return MSF_NOT_AVAILABLE;
    if (!count) return MSF_NULL_POINTER;
    if (plugin_calls_value(MODULE_NAME, "fail") == 1) {
        table->alloc_block(16, "later");
        return MSF_FAILED;
    }
    *count = SHADER_COUNT;
    plugin_calls_note(MODULE_NAME, "init");
    return MSF_OK;
}

EXPORT void MesaformPIDLL_Shutdown(void) {
    plugin_calls_note(MODULE_NAME, "shutdown");
}

EXPORT MSF_ERRCODE MesaformPlugin_Register(uint32_t index, MSF_REGISTRATION* record) {
    if (!is_index(index)) return MSF_BAD_INDEX;
    if (!record) return MSF_NULL_POINTER;
    if (record->size != MSF_REGISTRATION_SIZE) return MSF_RECORD_TOO_SMALL;
    record->kind = index == red_index ? MSF_KIND_COLORIZER : MSF_KIND_BUMPMAPPER;
    record->major_version = 1;
    record->minor_version = 0;
    return MSF_OK;
}

EXPORT MSF_ERRCODE MesaformPlugin_Init(uint32_t index) {
    if (!is_index(index)) return MSF_BAD_INDEX;
    plugin_calls_note(MODULE_NAME, index == red_index ? "init Red" : "init Tilt");
    return MSF_OK;
}

EXPORT MSF_ERRCODE MesaformPlugin_Run(uint32_t index) {
    return is_index(index) ? MSF_OK : MSF_BAD_INDEX;
}

EXPORT void MesaformPlugin_Shutdown(uint32_t index) {
    if (is_index(index)) plugin_calls_note(MODULE_NAME, index == red_index ? "shutdown Red" : "shutdown Tilt");
}

EXPORT MSF_ERRCODE MesaformPlugin_About(uint32_t index, int32_t code, void* destination, uint32_t length) {
    if (!is_index(index)) return MSF_BAD_INDEX;
    switch (code) {
        case MSF_ABOUT_NAME: answer_text(destination, length, index == red_index ? "Red" : "Tilt..."); break;
        case MSF_ABOUT_CATEGORY: answer_text(destination, length, "shader"); break;
        case MSF_ABOUT_AUTHOR: answer_text(destination, length, "The Mesaform developers"); break;
        case MSF_ABOUT_DESCRIPTION:
            answer_text(destination, length, index == red_index ? "Paints the surface red" : "Tilts the surface");
            break;
        case MSF_ABOUT_SETTINGS_SIZE:
            answer_integer(destination, index == red_index ? 0 : (int32_t)sizeof(tilt_settings));
            break;
        case MSF_ABOUT_SERVES_BACKGROUND: answer_integer(destination, 0); break;
        default:
            if (!(code == MSF_ABOUT_SETTINGS_SIZE || (code >= 12 && code <= 16) || (code >= 20 && code <= 28) ||
                  code == 30 || code == 31))
                answer_text(destination, length, "");
    }
    return MSF_OK;
}

EXPORT MSF_ERRCODE MesaformPlugin_InitSettings(uint32_t index, void* settings) {
    if (!is_index(index)) return MSF_BAD_INDEX;
    if (!settings) return MSF_NULL_POINTER;
    if (index == tilt_index) ((tilt_settings*)settings)->angle = 45.0f;
    return MSF_OK;
}

/* There is no window to show here: each use of the dialog turns the tilt 15 degrees further, back to 0 past 90. */
EXPORT MSF_ERRCODE MesaformPlugin_UI(uint32_t index, int32_t* result) {
    tilt_settings* settings;
    if (!is_index(index)) return MSF_BAD_INDEX;
    if (!result) return MSF_NULL_POINTER;
    if (index != tilt_index) {
        *result = MSF_DIALOG_CANCELLED;
        return MSF_OK;
    }
    settings = host && host->get_settings_block ? (tilt_settings*)host->get_settings_block() : NULL;
    if (!settings) return MSF_MISSING_HOST_OBJECT;
    settings->angle = settings->angle + 15.0f > 90.0f ? 0.0f : settings->angle + 15.0f;
    *result = MSF_DIALOG_RUN;
    return MSF_OK;
}

EXPORT MSF_ERRCODE MesaformPlugin_ShaderStart(uint32_t index, MSF_SHADER_INSTANCE* instance) {
    if (!is_index(index)) return MSF_BAD_INDEX;
    if (!instance) return MSF_NULL_POINTER;
    /* A tilt past straight down cannot be shaded: that start fails. */
    if (index == tilt_index && instance->settings && ((const tilt_settings*)instance->settings)->angle > 180.0f)
        return MSF_FAILED;
    /* Neither needs anything of the host; "Red" leaves request 21 set, which asks for the surface coordinates. */
    instance->wants_light_direction = 0;
    instance->wants_light_color = 0;
    instance->wants_base_color = 0;
    instance->wants_texture_coordinates = 0;
    instance->wants_surface_coordinates = 0;
    if (index == tilt_index) instance->wants_surface_coordinates_too = 0;
    instance->instance_data = (uintptr_t)index;
    plugin_calls_note(MODULE_NAME, "start");
    return MSF_OK;
}

EXPORT MSF_ERRCODE MesaformPlugin_ShaderStop(uint32_t index, MSF_SHADER_INSTANCE* instance) {
    if (!is_index(index)) return MSF_BAD_INDEX;
    if (!instance) return MSF_NULL_POINTER;
    plugin_calls_note(MODULE_NAME, "stop");
    return MSF_OK;
}

EXPORT MSF_ERRCODE MesaformPlugin_ShaderProc1(MSF_SHADER_SAMPLE* sample) {
    double height;
    if (!sample) return MSF_NULL_POINTER;
    /* When a test names a height, the colour is instead that of a ray traced straight down from there over the
     * middle, through the host; its answer is noted. */
    height = plugin_calls_value(MODULE_NAME, "red traces down from");
    if (!isnan(height)) {
        MSF_SHADER_SAMPLE traced = *sample;
        MSF_ERRCODE answer;
        traced.ray_origin.x = 0.0f;
        traced.ray_origin.y = (float)height;
        traced.ray_origin.z = 0.0f;
        traced.ray_direction.x = 0.0f;
        traced.ray_direction.y = -1.0f;
        traced.ray_direction.z = 0.0f;
        answer = host && host->trace_sample ? host->trace_sample(&traced) : MSF_MISSING_HOST_OBJECT;
        plugin_calls_set_value(MODULE_NAME, "red trace answer", (double)answer);
        sample->color = traced.color;
        return MSF_OK;
    }
    sample->color.red = 1.0f;
    sample->color.green = 0.0f;
    sample->color.blue = 0.0f;
    return MSF_OK;
}

#ifndef PLAINSHADE_RED_ONLY
EXPORT MSF_ERRCODE MesaformPlugin_ShaderProc2(MSF_SHADER_SAMPLE* sample) {
    const double degrees_to_radians = 3.14159265358979323846 / 180.0;
    double angle;
    if (!sample) return MSF_NULL_POINTER;
    angle = sample->settings ? ((const tilt_settings*)sample->settings)->angle * degrees_to_radians
                             : 45.0 * degrees_to_radians;
    sample->normal.x = (float)sin(angle);
    sample->normal.y = (float)cos(angle);
    sample->normal.z = 0.0f;
    sample->normal_replaced = 0;
    return MSF_OK;
}
#endif
