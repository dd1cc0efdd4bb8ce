/*
 * Keeps a fixed table of counts and values keyed by "module/name". Notes and settings add an entry
 * when there is none, while the reading functions leave the table as it is. A count and a value
 * under the same key share one entry.
 */
#include "plugin_calls.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

enum { max_entries = 512, name_size = 96 };

typedef struct entry {
    char key[name_size];
    int count;
    double value;
} entry;

static entry entries[max_entries];
static int used;

static entry* find(const char* module, const char* name, int create) {
    char key[name_size];
    /* A key is cut to 95 characters, so longer names that agree that far share an entry. */
    snprintf(key, sizeof key, "%s/%s", module ? module : "", name ? name : "");
    for (int i = 0; i < used; ++i)
        if (strcmp(entries[i].key, key) == 0) return &entries[i];
    /* Null means not found or, when creating, that all 512 entries are taken; a note is then
       dropped. */
    if (!create || used == max_entries) return NULL;
    entry* const added = &entries[used++];
    memcpy(added->key, key, sizeof key);
    added->count = 0;
    added->value = NAN;
    return added;
}

void plugin_calls_note(const char* module, const char* event) {
    entry* const found = find(module, event, 1);
    if (found) ++found->count;
}

int plugin_calls_count(const char* module, const char* event) {
    const entry* const found = find(module, event, 0);
    return found ? found->count : 0;
}

void plugin_calls_set_value(const char* module, const char* name, double value) {
    entry* const found = find(module, name, 1);
    if (found) found->value = value;
}

double plugin_calls_value(const char* module, const char* name) {
    const entry* const found = find(module, name, 0);
    return found ? found->value : NAN;
}

void plugin_calls_reset(void) {
    /* Old entries may stay in memory, since find sets count and value afresh when it reuses a
       slot. */
    used = 0;
}
