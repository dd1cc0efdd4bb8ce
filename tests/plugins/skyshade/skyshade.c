/* A second shader module in plain C, beside plainshade.mtf: the colorizer "Amber", which tints the base colour and
 * lights it with the light's colour, where the host puts the shadows when they are on; the
 * colorizer "Sky Blend", which shades by the height of the ray from a pale horizon to a deep blue zenith; the
 * backgrounder "Dusk", the same blend in the colours of the evening; and the bumpmapper "Ripple", which ripples the
 * surface along x. Every start of "Ripple" gets an instance number of its own, 1, 2, ..., and the module notes
 * "start N", "stop N", and "stale" for a sample or a stop of an instance that is not running; the value "stop N" is
 * the place of that stop among the stops since the module was loaded. */
#include <math.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "plugin_api.h"
#include "plain_answers.h"
#include "plugin_calls.h"

#define MODULE_NAME "skyshade"
#define EXPORT __attribute__((visibility("default")))

enum { amber_index = 1, sky_index = 2, dusk_index = 3, ripple_index = 4, shader_count = 4 };

/* The instances of "Ripple" that have started and not yet stopped, by number. */
enum { most_instances = 64 };
static uint8_t running[most_instances + 1];
static uintptr_t instances_started;
static int stops_seen;

static int is_index(uint32_t index) {
    return index >= 1 && index <= shader_count;
}

static void note_number(const char* what, uintptr_t number) {
    char text[32];
    snprintf(text, sizeof text, "%s %lu", what, (unsigned long)number);
    plugin_calls_note(MODULE_NAME, text);
}

static const char* name_of(uint32_t index) {
    switch (index) {
        case amber_index: return "Amber";
        case sky_index: return "Sky Blend";
        case dusk_index: return "Dusk";
        default: return "Ripple";
    }
}

EXPORT MSF_ERRCODE MesaformPIDLL_Init(const MSF_HOST_TABLE* table, int32_t* count) {
    if (!table || table->size < 4 * 74 + 4) return MSF_NOT_AVAILABLE;
    if (!count) return MSF_NULL_POINTER;
    *count = shader_count;
    return MSF_OK;
}

EXPORT void MesaformPIDLL_Shutdown(void) {}

EXPORT MSF_ERRCODE MesaformPlugin_Register(uint32_t index, MSF_REGISTRATION* record) {
    if (!is_index(index)) return MSF_BAD_INDEX;
    if (!record) return MSF_NULL_POINTER;
    if (record->size != MSF_REGISTRATION_SIZE) return MSF_RECORD_TOO_SMALL;
    record->kind = index == ripple_index ? MSF_KIND_BUMPMAPPER : MSF_KIND_COLORIZER;
    record->major_version = 1;
    record->minor_version = 0;
    return MSF_OK;
}

EXPORT MSF_ERRCODE MesaformPlugin_Init(uint32_t index) {
    return is_index(index) ? MSF_OK : MSF_BAD_INDEX;
}

EXPORT MSF_ERRCODE MesaformPlugin_Run(uint32_t index) {
    return is_index(index) ? MSF_OK : MSF_BAD_INDEX;
}

EXPORT void MesaformPlugin_Shutdown(uint32_t index) {
    (void)index;
}

EXPORT MSF_ERRCODE MesaformPlugin_About(uint32_t index, int32_t code, void* destination, uint32_t length) {
    if (!is_index(index)) return MSF_BAD_INDEX;
    switch (code) {
        case MSF_ABOUT_NAME: answer_text(destination, length, name_of(index)); break;
        case MSF_ABOUT_CATEGORY: answer_text(destination, length, "shader"); break;
        case MSF_ABOUT_AUTHOR: answer_text(destination, length, "The Mesaform developers"); break;
        case MSF_ABOUT_DESCRIPTION: answer_text(destination, length, name_of(index)); break;
        case MSF_ABOUT_SETTINGS_SIZE: answer_integer(destination, 0); break;
        case MSF_ABOUT_SERVES_BACKGROUND: answer_integer(destination, index == dusk_index ? 1 : 0); break;
        default:
            if (!((code >= 12 && code <= 16) || (code >= 20 && code <= 28) || code == 30 || code == 31))
                answer_text(destination, length, "");
    }
    return MSF_OK;
}

EXPORT MSF_ERRCODE MesaformPlugin_InitSettings(uint32_t index, void* settings) {
    (void)settings;
    return is_index(index) ? MSF_OK : MSF_BAD_INDEX;
}

EXPORT MSF_ERRCODE MesaformPlugin_UI(uint32_t index, int32_t* result) {
    if (!is_index(index)) return MSF_BAD_INDEX;
    if (!result) return MSF_NULL_POINTER;
    *result = MSF_DIALOG_CANCELLED;
    return MSF_OK;
}

EXPORT MSF_ERRCODE MesaformPlugin_ShaderStart(uint32_t index, MSF_SHADER_INSTANCE* instance) {
    if (!is_index(index)) return MSF_BAD_INDEX;
    if (!instance) return MSF_NULL_POINTER;
    instance->wants_light_direction = 0;
    if (index != amber_index) instance->wants_light_color = 0;
    instance->wants_texture_coordinates = 0;
    instance->wants_surface_coordinates = 0;
    instance->wants_surface_coordinates_too = 0;
    if (index != ripple_index) return MSF_OK;
    instance->wants_base_color = 0;
    if (instances_started >= most_instances) return MSF_FAILED;
    instance->instance_data = ++instances_started;
    running[instance->instance_data] = 1;
    note_number("start", instance->instance_data);
    return MSF_OK;
}

EXPORT MSF_ERRCODE MesaformPlugin_ShaderStop(uint32_t index, MSF_SHADER_INSTANCE* instance) {
    if (!is_index(index)) return MSF_BAD_INDEX;
    if (!instance) return MSF_NULL_POINTER;
    if (index != ripple_index) return MSF_OK;
    if (instance->instance_data == 0 || instance->instance_data > most_instances ||
        !running[instance->instance_data]) {
        plugin_calls_note(MODULE_NAME, "stale");
        return MSF_OK;
    }
    running[instance->instance_data] = 0;
    note_number("stop", instance->instance_data);
    {
        char name[32];
        snprintf(name, sizeof name, "stop %lu", (unsigned long)instance->instance_data);
        plugin_calls_set_value(MODULE_NAME, name, ++stops_seen);
    }
    return MSF_OK;
}

static float clamp01(float value) {
    return value < 0 ? 0 : value > 1 ? 1 : value;
}

/* From `low` at the horizon to `high` straight up. */
static void blend(MSF_SHADER_SAMPLE* sample, const float low[3], const float high[3]) {
    const float t = sqrtf(clamp01(sample->ray_direction.y));
    sample->color.red = low[0] + (high[0] - low[0]) * t;
    sample->color.green = low[1] + (high[1] - low[1]) * t;
    sample->color.blue = low[2] + (high[2] - low[2]) * t;
}

EXPORT MSF_ERRCODE MesaformPlugin_ShaderProc1(MSF_SHADER_SAMPLE* sample) {
    if (!sample) return MSF_NULL_POINTER;
    sample->color.red = clamp01(sample->color.red * sample->light_color.red);
    sample->color.green = clamp01(sample->color.green * 0.75f * sample->light_color.green);
    sample->color.blue = clamp01(sample->color.blue * 0.35f * sample->light_color.blue);
    return MSF_OK;
}

EXPORT MSF_ERRCODE MesaformPlugin_ShaderProc2(MSF_SHADER_SAMPLE* sample) {
    static const float horizon[3] = {0.85f, 0.9f, 0.97f};
    static const float zenith[3] = {0.12f, 0.3f, 0.75f};
    if (!sample) return MSF_NULL_POINTER;
    blend(sample, horizon, zenith);
    return MSF_OK;
}

EXPORT MSF_ERRCODE MesaformPlugin_ShaderProc3(MSF_SHADER_SAMPLE* sample) {
    static const float horizon[3] = {0.95f, 0.55f, 0.3f};
    static const float zenith[3] = {0.2f, 0.15f, 0.4f};
    if (!sample) return MSF_NULL_POINTER;
    blend(sample, horizon, zenith);
    return MSF_OK;
}

EXPORT MSF_ERRCODE MesaformPlugin_ShaderProc4(MSF_SHADER_SAMPLE* sample) {
    float x, y, z, length;
    if (!sample) return MSF_NULL_POINTER;
    if (sample->instance_data == 0 || sample->instance_data > most_instances || !running[sample->instance_data]) {
        plugin_calls_note(MODULE_NAME, "stale");
        return MSF_OK;
    }
    x = sample->normal.x + 0.15f * sinf(sample->position.x * 0.7f);
    y = sample->normal.y;
    z = sample->normal.z;
    length = sqrtf(x * x + y * y + z * z);
    if (length > 0) {
        sample->normal.x = x / length;
        sample->normal.y = y / length;
        sample->normal.z = z / length;
    }
    sample->normal_replaced = 0;
    return MSF_OK;
}
